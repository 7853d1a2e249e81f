/*
 * Walks the reader through the hint book. ShowPage resets the per-page state, and BuildLines turns
 * the current page's lines into view_'s controls and sets GotoTarget, RadioTarget and
 * SelectedRadio; ShowPage then derives the button states from them. GoNext, GoBack and
 * RestartClick change CurrentPage and rebuild the page. They also keep History, whose top entry is
 * the page on screen. GiveawayConfirmed persists across pages for the wizard's lifetime, and all
 * sizes come from THintMetrics, so the layout code needs no widgets.
 */
#include "hint/hint_wizard.h"

#include <utility>
#include <vector>

#include "core/qem_lib.h"
#include "hint/hint_layout.h"
#include "platform/files.h"

THintWizard::THintWizard(const THintBook& book, THintMetrics& metrics, std::string imgDir)
    : book_(book), metrics_(metrics), imgDir_(std::move(imgDir)) {}

void THintWizard::Start() {
    CurrentPage = 1;
    ShowPage();
    PushHistory();
}

void THintWizard::ShowPage() {
    SelectedRadio = 0;
    GotoTarget = 0;
    RadioTarget.fill(0);
    // A fresh view per build; Error stays empty unless BuildLines throws.
    view_ = THintPageView();
    try {
        BuildLines();
    } catch (const platform::Exception& e) {
        // The rest of the page is not built; the buttons still follow what was read.
        view_.Error = e.what();
    }
    if (!view_.Edits.empty()) view_.Focus = THintFocus::Edit1;
    const bool noContinue = book_.NoContinuePages.test(CurrentPage);
    // Continue needs a target, either an option or a '+' line. A '+' naming an unknown page sets
    // GotoTarget to 0, which leaves Continue off.
    view_.ContinueEnabled = (GotoTarget != 0 || SelectedRadio != 0) && !noContinue;
    view_.RestartEnabled = !noContinue && CurrentPage != book_.IntroPage;
    // At this point HintoryCount counts only the pages before the one shown, because Start and
    // GoNext push after ShowPage and GoBack lowers the count around it. So Back is off on the
    // first page.
    view_.BackEnabled = HistoryCount > 0;
}

void THintWizard::BuildLines() {
    if (CurrentPage < 1 || CurrentPage > kHintMaxPages) return;
    const std::vector<std::string>& lines = book_.Lines;
    const int lineCount = static_cast<int>(lines.size());
    // y is where the next control goes; each placed control moves y past itself plus its gap.
    int y = 12;
    const int last = book_.PageLast[CurrentPage];
    for (int i = book_.PageFirst[CurrentPage]; i <= last && i < lineCount; ++i) {
        bool skip;
        std::string line;
        ApplyLineCondition(lines[i], Level, skip, line);
        if (skip || line.empty()) continue;
        const std::string rest = line.substr(1);
        switch (line[0]) {
            case '+':
                GotoTarget = book_.PageIndex(rest);
                break;
            case '?':
            case '&':
                if (!GiveawayConfirmed[CurrentPage]) view_.GiveawayInFront = true;
                break;
            case 'L': {
                if (static_cast<int>(view_.Labels.size()) >= kHintMaxLabels) break;
                std::vector<int> v{0, 0, 380, 9};
                THintLabelView label;
                ParseLayout("LTWD", rest, label.Text, v);
                int left = v[0], top = v[1], width = v[2], gap = v[3];
                if (!label.Text.empty() && label.Text[0] == '*') {
                    label.Bold = true;
                    label.Text.erase(0, 1);
                }
                if (!label.Text.empty() && label.Text[0] == '\xB7') label.Text[0] = '\x95';
                // Labels are clipped to 380 px from the box's inner edge: left 100 with width 380
                // gives width 280.
                if (left + width > 380) width = 380 - left;
                const THintSize size = metrics_.LabelExtent(label.Text, label.Bold, width);
                label.Width = size.Width;
                label.Height = size.Height;
                // With a label 200 px wide, left = (405 - 200) / 2 - 12 = 90, and Left becomes
                // 102, which centres it in the box.
                if (left == -1) left = (kHintGroupWidth - label.Width) / 2 - 12;
                if (top == -1) {
                    // top -1 puts the label 10 px above the box's bottom; y still continues below
                    // it.
                    top = kHintGroupHeight - label.Height - 10;
                } else {
                    top += y;
                }
                if (gap == -1) gap = 25;
                label.Left = left + 12;
                label.Top = top;
                y = label.Top + label.Height + gap;
                view_.Labels.push_back(std::move(label));
                break;
            }
            case 'E': {
                if (static_cast<int>(view_.Edits.size()) >= kHintMaxEdits) break;
                std::vector<int> v{195, 0, 121, 9};
                THintEditView edit;
                ParseLayout("LTWD", rest, edit.Caption.Text, v);
                edit.Left = v[0] + 12;
                edit.Top = v[1] + y;
                edit.Width = v[2];
                edit.Height = kHintEditHeight;
                y = edit.Top + edit.Height + v[3];
                const THintSize size = metrics_.CaptionExtent(edit.Caption.Text);
                edit.Caption.Width = size.Width;
                edit.Caption.Height = size.Height;
                // The caption ends 7 px left of the field and sits 3 px lower. With the default
                // left of 195, the field starts at 207.
                edit.Caption.Left = edit.Left - size.Width - 7;
                edit.Caption.Top = edit.Top + 3;
                view_.Edits.push_back(std::move(edit));
                break;
            }
            case 'P': {
                // Only the first picture that exists is shown; a missing file leaves y unchanged
                // and lets a later 'P' line try.
                if (view_.Picture) break;
                std::vector<int> v{0, 0, 9};
                std::string name;
                ParseLayout("LTD", rest, name, v);
                // A name that would lead out of the picture folder shows no picture.
                if (!platform::IsPlainFileName(name)) break;
                THintPictureView picture;
                picture.Path = imgDir_ + name + ".bmp";
                picture.Left = v[0] + 12;
                picture.Top = v[1] + y;
                if (const auto size = metrics_.PictureExtent(picture.Path)) {
                    picture.Width = size->Width;
                    picture.Height = size->Height;
                    y = picture.Top + picture.Height + v[2];
                    view_.Picture = std::move(picture);
                }
                break;
            }
            case 'R': {
                // Count the option lines below, passing over hidden ones.
                std::vector<int> optionLines;
                // Collects up to 9 visible option lines after the 'R' line. Hidden lines are
                // passed over, and the first visible non-option line ends the list.
                for (int j = i + 1; j < lineCount && optionLines.size() < kHintMaxOptions; ++j) {
                    bool hidden;
                    std::string option;
                    ApplyLineCondition(lines[j], Level, hidden, option);
                    if (hidden) continue;
                    if (!IsOptionLine(option)) break;
                    optionLines.push_back(j);
                }
                std::vector<int> v{20, 10, 360, 24};
                std::string ignored;
                ParseLayout("LTWS", rest, ignored, v);
                const int left = v[0], top = v[1], spacing = v[3];
                const int width = left + v[2] > 380 ? 380 - left : v[2];
                view_.Radios.clear();
                for (size_t n = 0; n < optionLines.size(); ++n) {
                    bool hidden;
                    std::string option;
                    ApplyLineCondition(lines[optionLines[n]], Level, hidden, option);
                    const size_t colon = option.find(':');
                    // Options are numbered from 1. An unknown page name gives 0, which GoNext
                    // replaces with InternalErrorPage.
                    RadioTarget[n + 1] = book_.PageIndex(option.substr(0, colon));
                    THintRadioView radio;
                    radio.Caption = TrimSpaces(option.substr(colon + 1));
                    radio.Left = left + 12;
                    radio.Top = y + top + static_cast<int>(n) * spacing;
                    radio.Width = width;
                    radio.Height = kHintRadioHeight;
                    view_.Radios.push_back(std::move(radio));
                }
                if (!optionLines.empty()) {
                    // With y = 50, the defaults and three options, the tops are 60, 84 and 108,
                    // and y becomes 108 + 17 + 10 = 135.
                    y = view_.Radios.back().Top + kHintRadioHeight + top;
                    SelectedRadio = 1;
                    view_.CheckedRadio = 1;
                    view_.Focus = THintFocus::Radio1;
                    // Jumps past the options so they are not read again as commands.
                    i = optionLines.back();
                }
                break;
            }
            default:
                break;
        }
    }
}

void THintWizard::GoNext() {
    int page = CurrentPage;
    if (SelectedRadio > 0) {
        // A chosen option takes precedence over the '+' target.
        page = RadioTarget[SelectedRadio];
    } else if (GotoTarget > 0) {
        page = GotoTarget;
    }
    if (page == 0) page = book_.InternalErrorPage;
    // Without an internal-error page the wizard stays where it is.
    if (page == 0) return;
    CurrentPage = page;
    ShowPage();
    PushHistory();
}

void THintWizard::GoBack() {
    if (HistoryCount <= 1) return;
    --HistoryCount;
    // E.g. History [1, 5, 9] with count 3 shows page 5 and ends with count 2. Back stays enabled
    // because count is 1 during ShowPage.
    CurrentPage = History[HistoryCount];
    --HistoryCount;
    ShowPage();
    ++HistoryCount;
}

void THintWizard::PushHistory() {
    if (HistoryCount == kHintHistorySize) {
        // A full history drops History[1], shifts the rest down and overwrites entry 100.
        for (int k = 1; k < kHintHistorySize; ++k) History[k] = History[k + 1];
    } else {
        ++HistoryCount;
    }
    History[HistoryCount] = CurrentPage;
}

void THintWizard::RadioClick(int Tag) {
    // Tags outside the radios shown are ignored.
    if (Tag >= 1 && Tag <= static_cast<int>(view_.Radios.size())) {
        SelectedRadio = Tag;
        view_.CheckedRadio = Tag;
    }
}

void THintWizard::RestartClick() {
    CurrentPage = 1;
    ShowPage();
    // The push keeps the earlier pages, so Back returns from page 1 to where Restart was pressed.
    PushHistory();
}

void THintWizard::YesClick() {
    view_.GiveawayInFront = false;
    if (CurrentPage >= 1 && CurrentPage <= kHintMaxPages) GiveawayConfirmed[CurrentPage] = true;
}

void THintWizard::NoClick() {
    // When the history holds only this page, GoBack does nothing and the warning stays.
    GoBack();
}
