// The hint browser's navigation: building a page from its lines, Continue, Back, Restart, the
// history of 100 pages and the giveaway warning.
#pragma once

#include <array>
#include <string>

#include "hint/hint_book.h"
#include "hint/hint_metrics.h"
#include "hint/hint_page_view.h"

constexpr int kHintHistorySize = 100;
constexpr int kHintMaxLabels = 9;
constexpr int kHintMaxEdits = 2;
constexpr int kHintMaxOptions = 9;
// The page's group box and the fixed heights of its controls.
constexpr int kHintGroupWidth = 405;
constexpr int kHintGroupHeight = 293;
constexpr int kHintEditHeight = 23;
constexpr int kHintRadioHeight = 17;

class THintWizard {
  public:
    // Book and Metrics must outlive the wizard; pictures are read from imgDir (trailing '/').
    THintWizard(const THintBook& book, THintMetrics& metrics, std::string imgDir);

    int CurrentPage = 1;
    int SelectedRadio = 0;  // 1..9; 0 when the page has no options
    std::array<int, kHintMaxOptions + 1> RadioTarget{};
    int GotoTarget = 0;
    std::array<int, kHintHistorySize + 1> History{};  // 1..HistoryCount, oldest first
    int HistoryCount = 0;
    std::array<bool, kHintMaxPages + 1> GiveawayConfirmed{};
    int Level = 0;

    // The page on the screen, as the last ShowPage built it.
    const THintPageView& View() const { return view_; }

    // Shows page 1 and records it: the window's first showing.
    void Start();
    // Builds the page CurrentPage into View().
    void ShowPage();
    // Continue: to the chosen option's page, else the go-to page.
    void GoNext();
    // Back: to the previous page of the history.
    void GoBack();
    // Records CurrentPage in the history (the oldest entry drops out of a full history).
    void PushHistory();
    // Selects option Tag (1..9).
    void RadioClick(int Tag);
    // Restart: page 1, keeping the history.
    void RestartClick();
    // Yes of the giveaway warning: the page is shown and is not guarded again.
    void YesClick();
    // No of the giveaway warning: back to the previous page.
    void NoClick();

  private:
    void BuildLines();

    const THintBook& book_;
    THintMetrics& metrics_;
    std::string imgDir_;
    THintPageView view_;
};
