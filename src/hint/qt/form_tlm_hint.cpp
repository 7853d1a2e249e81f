/*
 * Builds the hint browser's main window and keeps it in step with the wizard. The constructor
 * loads and indexes the hint file into Book and creates the wizard with Qt metrics. It then builds
 * fixed pools of hidden controls in GroupBox1, plus a giveaway warning box that sits in the same
 * rectangle. Each button calls the wizard and then ApplyView, which hides every control and shows
 * only those in the wizard's current page view. FormShow runs on the first show: it either starts
 * the wizard or reports an unreadable file and closes the window.
 */
#include "hint/qt/form_tlm_hint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include "hint/hint_dirs.h"
#include "hint/qt/dlg_about.h"
#include "hint/qt/hint_cursor.h"
#include "hint/qt/hint_dialogs.h"
#include "hint/qt/hint_picture.h"
#include "hint/qt/hint_qt_text.h"
#include "hint/qt/hint_shape.h"
#include "platform/exception.h"

namespace {

// One 12-pixel font serves the window, the metrics_ that measure labels, and each label in
// ApplyView, so measured sizes match drawn text.
QFont FormFont() {
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    return font;
}

QFont BoldFont(int pixels) {
    QFont font("Liberation Sans");
    font.setPixelSize(pixels);
    font.setBold(true);
    return font;
}

// Setting both roles lets one call colour labels and push buttons alike.
void SetTextColour(QWidget* widget, const QColor& colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// Labels start hidden; only ApplyView shows them. Plain text format keeps hint text from being
// read as markup.
QLabel* MakeLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->hide();
    return label;
}

}  // namespace

TFormTLMHint::TFormTLMHint(const std::string& curDir, const std::string& programDir)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      metrics_(FormFont()) {
    setWindowTitle(kHintTitle);
    setFont(FormFont());
    SetTextColour(this, Qt::black);
    setFixedSize(430, 338);

    // This must run first: the load reads HintDataDir, and the wizard and about box take
    // HintImgDir.
    SetHintDirs(curDir, programDir);
    try {
        // A thrown platform::Exception is reported here and leaves LinesLoaded false; FormShow
        // then closes the window.
        LinesLoaded = Book.LoadHintFile(HintDataDir);
    } catch (const platform::Exception& e) {
        HintMessage(this, THintMessageKind::Error, QString::fromStdString(e.what()));
        LinesLoaded = false;
    }
    LoadHintCursors();
    if (LinesLoaded) {
        Book.IndexPages();
        // Missing special pages only warn; browsing goes on.
        if (!Book.FindSpecialPages()) {
            HintMessage(this, THintMessageKind::Warning, HintQt(Book.LoadIncompleteText()));
        }
    }
    // The wizard is created even when the file did not load, so the handlers below always have
    // one.
    Wizard = std::make_unique<THintWizard>(Book, metrics_, HintImgDir);

    GroupBox1 = new QGroupBox(this);
    GroupBox1->setGeometry(12, 4, kHintGroupWidth, kHintGroupHeight);
    GroupBox1->setAutoFillBackground(true);
    // ApplyView fills these pools by index from the view's lists, so each list must be no longer
    // than its pool.
    for (int n = 0; n < kHintMaxLabels; ++n) {
        Labels[n] = MakeLabel(GroupBox1);
        Labels[n]->setWordWrap(true);
    }
    for (int n = 0; n < kHintMaxEdits; ++n) {
        Captions[n] = MakeLabel(GroupBox1);
        Captions[n]->setAlignment(Qt::AlignRight | Qt::AlignTop);
        Edits[n] = new QLineEdit(GroupBox1);
        Edits[n]->hide();
    }
    for (int n = 0; n < kHintMaxOptions; ++n) {
        Radios[n] = new QRadioButton(GroupBox1);
        Radios[n]->hide();
        // Only the checking transition is forwarded, 1-based: Radios[0] reports 1. The
        // toggled(false) of the button being unchecked is ignored.
        connect(Radios[n], &QRadioButton::toggled, this, [this, n](bool checked) {
            if (checked) Wizard->RadioClick(n + 1);
        });
    }
    Image1 = new QLabel(GroupBox1);
    Image1->hide();

    // The giveaway box covers the same rectangle as GroupBox1; whichever is raised is the one
    // seen.
    gbxGiveaway = new QGroupBox(this);
    gbxGiveaway->setGeometry(12, 4, kHintGroupWidth, kHintGroupHeight);
    gbxGiveaway->setAutoFillBackground(true);
    lblWarning = new QLabel("Warning!", gbxGiveaway);
    lblWarning->setFont(BoldFont(27));
    SetTextColour(lblWarning, QColor(255, 0, 0));
    lblWarning->adjustSize();
    lblWarning->move(144, 52);
    lblGiveaway = new QLabel(
        "You are about to be shown a giveaway solution for the puzzle you have selected.",
        gbxGiveaway);
    lblGiveaway->setFont(BoldFont(16));
    lblGiveaway->setWordWrap(true);
    lblGiveaway->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lblGiveaway->setGeometry(45, 108, 316, 38);
    // This runs after setGeometry because the fit is measured against the label's size.
    FitLabelFont(lblGiveaway);
    Label10 = new QLabel("Are you sure you wish to see it?", gbxGiveaway);
    Label10->setFont(BoldFont(16));
    Label10->adjustSize();
    Label10->move(81, 164);
    cmdYes = new QPushButton("&Yes", gbxGiveaway);
    cmdYes->setFont(BoldFont(12));
    SetTextColour(cmdYes, QColor(255, 0, 0));
    cmdYes->setGeometry(80, 220, 89, 25);
    cmdNoe = new QPushButton("&No", gbxGiveaway);
    cmdNoe->setFont(BoldFont(12));
    SetTextColour(cmdNoe, Qt::black);
    cmdNoe->setGeometry(236, 220, 89, 25);
    // The page box starts in front of the warning.
    GroupBox1->raise();

    btnRestart = new QPushButton("&Restart", this);
    btnRestart->setGeometry(12, 304, 117, 25);
    btnBack = new QPushButton("&Back", this);
    btnBack->setGeometry(156, 304, 117, 25);
    btnContinue = new QPushButton("&Continue", this);
    btnContinue->setGeometry(300, 304, 117, 25);
    btnContinue->setDefault(true);

    connect(btnContinue, &QPushButton::clicked, this, [this]() {
        Wizard->GoNext();
        ApplyView();
    });
    connect(btnBack, &QPushButton::clicked, this, [this]() {
        Wizard->GoBack();
        ApplyView();
    });
    connect(btnRestart, &QPushButton::clicked, this, [this]() {
        Wizard->RestartClick();
        ApplyView();
    });
    // With false, the page is not rebuilt, so its layout error, if any, is not reported a second
    // time.
    connect(cmdYes, &QPushButton::clicked, this, [this]() {
        Wizard->YesClick();
        ApplyView(false);
    });
    connect(cmdNoe, &QPushButton::clicked, this, [this]() {
        Wizard->NoClick();
        ApplyView();
    });

    // Centred on the primary screen; the window stays where it is when there is none.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    About = std::make_unique<TDlgAbout>(this, QString::fromStdString(HintImgDir));
}

TFormTLMHint::~TFormTLMHint() = default;

void TFormTLMHint::ShowPage() {
    Wizard->ShowPage();
    ApplyView();
}

// Every control is reset before the view is applied, so nothing from the previous page stays
// visible.
void TFormTLMHint::ApplyView(bool rebuilt) {
    const THintPageView& view = Wizard->View();
    for (QLabel* label : Labels) label->hide();
    for (QLabel* caption : Captions) caption->hide();
    for (QLineEdit* edit : Edits) edit->hide();
    for (QRadioButton* radio : Radios) {
        radio->hide();
        // An auto-exclusive radio cannot be unchecked directly, so exclusivity is lifted around
        // setChecked(false). Signals are blocked so the clearing never reaches RadioClick.
        radio->setAutoExclusive(false);
        radio->blockSignals(true);
        radio->setChecked(false);
        radio->blockSignals(false);
        radio->setAutoExclusive(true);
    }
    Image1->hide();

    for (size_t n = 0; n < view.Labels.size(); ++n) {
        const THintLabelView& v = view.Labels[n];
        QLabel* label = Labels[n];
        // A fresh font per label keeps a bold label from the last page from staying bold.
        QFont font = FormFont();
        font.setBold(v.Bold);
        label->setFont(font);
        label->setText(HintQt(v.Text));
        label->setGeometry(v.Left, v.Top, v.Width, v.Height);
        label->show();
    }
    for (size_t n = 0; n < view.Edits.size(); ++n) {
        const THintEditView& v = view.Edits[n];
        // Edits are emptied on every apply, including after Yes.
        Edits[n]->clear();
        Edits[n]->setGeometry(v.Left, v.Top, v.Width, v.Height);
        Edits[n]->show();
        Captions[n]->setText(HintQt(v.Caption.Text));
        Captions[n]->setGeometry(v.Caption.Left, v.Caption.Top, v.Caption.Width, v.Caption.Height);
        Captions[n]->show();
    }
    if (view.Picture) {
        // An unreadable picture gives a null pixmap: the label shows nothing.
        Image1->setPixmap(LoadHintPicture(view.Picture->Path));
        Image1->setGeometry(view.Picture->Left, view.Picture->Top, view.Picture->Width,
                            view.Picture->Height);
        Image1->show();
    }
    for (size_t n = 0; n < view.Radios.size(); ++n) {
        const THintRadioView& v = view.Radios[n];
        // A literal & is doubled so that Qt does not take it as a mnemonic marker.
        Radios[n]->setText(HintQt(v.Caption).replace('&', "&&"));
        Radios[n]->setGeometry(v.Left, v.Top, v.Width, v.Height);
        Radios[n]->show();
    }
    // CheckedRadio is 1-based and 0 means none; 3 checks Radios[2]. Signals are blocked so that
    // restoring the choice does not call RadioClick.
    if (view.CheckedRadio > 0) {
        QRadioButton* radio = Radios[view.CheckedRadio - 1];
        radio->blockSignals(true);
        radio->setChecked(true);
        radio->blockSignals(false);
    }
    if (view.GiveawayInFront) {
        gbxGiveaway->raise();
    } else {
        GroupBox1->raise();
    }
    if (view.Focus == THintFocus::Edit1) {
        Edits[0]->setFocus();
    } else if (view.Focus == THintFocus::Radio1) {
        Radios[0]->setFocus();
    }
    btnContinue->setEnabled(view.ContinueEnabled);
    btnRestart->setEnabled(view.RestartEnabled);
    btnBack->setEnabled(view.BackEnabled);
    // Only a freshly built page reports its error.
    if (rebuilt && !view.Error.empty()) {
        HintMessage(this, THintMessageKind::Error, QString::fromStdString(view.Error));
    }
}

void TFormTLMHint::AppMessage() {
    // The window is restored before raise and activateWindow, which act on a visible window.
    if (isMinimized()) showNormal();
    raise();
    activateWindow();
}

void TFormTLMHint::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // showEvent comes again, for example after a minimised window is restored; shown_ lets
    // FormShow run once.
    if (shown_) return;
    shown_ = true;
    FormShow();
}

void TFormTLMHint::FormShow() {
    if (!LinesLoaded) {
        HintMessage(this, THintMessageKind::Error,
                    "The hint utility is not installed correctly: its hint file could not be "
                    "read. Please install the program again.");
        // The close is queued until control is back in the event loop. closeEvent then skips the
        // about box because LinesLoaded is false.
        QTimer::singleShot(0, this, &QWidget::close);
        return;
    }
    Wizard->Start();
    ApplyView();
    // The about box is queued so the main window finishes showing before the modal loop starts.
    QTimer::singleShot(0, this, [this]() { HintExecModal(*About); });
}

void TFormTLMHint::closeEvent(QCloseEvent* event) {
    // The about box shows again on closing, but only when the file loaded.
    if (LinesLoaded && About) HintExecModal(*About);
    event->accept();
}

void TFormTLMHint::keyPressEvent(QKeyEvent* event) {
    // Return or Enter clicks the focused push button when it is enabled and visible; otherwise it
    // clicks Continue if that is enabled. The key is accepted either way, so it goes no further.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
            if (button->isEnabled() && button->isVisible()) button->click();
        } else if (btnContinue->isEnabled()) {
            btnContinue->click();
        }
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
