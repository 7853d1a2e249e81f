// The shipped hint file: every page builds and fits its group box, every target exists, and every
// page can be reached from the first one.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "hint/hint_book.h"
#include "hint/hint_layout.h"
#include "hint/hint_wizard.h"
#include "hint/qt/hint_qt_metrics.h"

namespace fs = std::filesystem;

namespace {

// An existing QApplication is reused, since another test in the same process may have made one.
// Otherwise one is made once and kept for the process's life. argc and argv are static because the
// application keeps referring to them.
QApplication& DataApp() {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) return *app;
    static int argc = 1;
    static char name[] = "tlm_hint_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

class WizardData : public ::testing::Test {
  protected:
    // The data file is copied into a folder named with the process id, so test processes running
    // at once don't share it. The folder is passed with a trailing '/' as LoadHintFile's prefix.
    void SetUp() override {
        DataApp();
        dir = fs::temp_directory_path() / ("tlm_hint_data_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        fs::copy_file(fs::path(TLM_SOURCE_DIR) / "data" / "wizard.txt", dir / "wizard.txt");
        ASSERT_TRUE(book.LoadHintFile(dir.string() + "/"));
        book.IndexPages();
    }
    void TearDown() override { fs::remove_all(dir); }

    fs::path dir;
    THintBook book;
};

// The introduction must be page 1, each error page must exist, and a page named EOH marks the end
// of the hints.
TEST_F(WizardData, HasTheSpecialPagesAndTheEnd) {
    EXPECT_TRUE(book.FindSpecialPages());
    EXPECT_EQ(book.IntroPage, 1);
    EXPECT_NE(book.BadCodePage, 0);
    EXPECT_NE(book.BadLocationPage, 0);
    EXPECT_NE(book.InternalErrorPage, 0);
    EXPECT_GT(book.PageIndex("EOH"), 0);
}

// Each page from 1 to EOH is checked in turn: its name is non-empty and unique, it builds without
// an error, and its lowest control ends at least 6 pixels above the group box's bottom. Its
// pictures exist and its targets name existing pages. Continue is on unless the page is a
// no-continue page or the end.
TEST_F(WizardData, EveryPageBuildsFitsAndLeadsSomewhereThatExists) {
    book.FindSpecialPages();
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    THintQtMetrics metrics(font);
    THintWizard wizard(book, metrics, std::string(TLM_GAME_DIR) + "/img/");
    std::set<std::string> names;
    const int end = book.PageIndex("EOH");
    for (int page = 1; page <= end; ++page) {
        const std::string& name = book.PageName[page];
        SCOPED_TRACE("page " + name);
        ASSERT_FALSE(name.empty()) << "page " << page;
        EXPECT_TRUE(names.insert(name).second) << "two pages named " << name;
        wizard.CurrentPage = page;
        wizard.ShowPage();
        const THintPageView& view = wizard.View();
        EXPECT_EQ(view.Error, "");
        int bottom = 0;
        for (const auto& label : view.Labels) bottom = std::max(bottom, label.Top + label.Height);
        for (const auto& radio : view.Radios) bottom = std::max(bottom, radio.Top + radio.Height);
        if (view.Picture) bottom = std::max(bottom, view.Picture->Top + view.Picture->Height);
        EXPECT_LE(bottom, kHintGroupHeight - 6);
        // Pictures named by the page exist.
        for (int i = book.PageFirst[page]; i <= book.PageLast[page]; ++i) {
            // Option lines can begin with 'P' too, and only non-option 'P' lines name a picture.
            if (book.Lines[i][0] == 'P' && !IsOptionLine(book.Lines[i])) {
                EXPECT_TRUE(view.Picture) << book.Lines[i];
            }
        }
        const bool special = book.NoContinuePages.test(page) || page == end;
        if (!special) {
            EXPECT_TRUE(view.ContinueEnabled);
        }
        // RadioTarget is indexed from 1, one entry per shown option, and 0 means the target page
        // was not found.
        for (size_t n = 1; n <= view.Radios.size(); ++n) EXPECT_NE(wizard.RadioTarget[n], 0);
        // A go-to line names an existing page.
        for (int i = book.PageFirst[page]; i <= book.PageLast[page]; ++i) {
            if (book.Lines[i][0] == '+') {
                EXPECT_NE(book.PageIndex(book.Lines[i].substr(1)), 0) << book.Lines[i];
            }
        }
    }
}

// Pages reachable from page 1 are collected depth-first, following each page's go-to target and
// every option's target. Only targets matter here, so the metrics give fixed sizes and no
// pictures.
TEST_F(WizardData, EveryHintCanBeReachedFromTheFirstPage) {
    book.FindSpecialPages();
    struct TNoMetrics : THintMetrics {
        THintSize LabelExtent(const std::string&, bool, int) override { return {10, 10}; }
        THintSize CaptionExtent(const std::string&) override { return {10, 10}; }
        std::optional<THintSize> PictureExtent(const std::string&) override { return {}; }
    } metrics;
    THintWizard wizard(book, metrics, "");
    std::set<int> seen{1};
    std::vector<int> todo{1};
    while (!todo.empty()) {
        wizard.CurrentPage = todo.back();
        todo.pop_back();
        wizard.ShowPage();
        // A GotoTarget of 0 means the page has no go-to. It, like a missing option target, is
        // dropped at the insert below.
        std::vector<int> next{wizard.GotoTarget};
        for (size_t n = 1; n <= wizard.View().Radios.size(); ++n) {
            next.push_back(wizard.RadioTarget[n]);
        }
        for (int page : next) {
            if (page != 0 && seen.insert(page).second) todo.push_back(page);
        }
    }
    const int end = book.PageIndex("EOH");
    // The end page and the no-continue pages are exempt. Every other page must have been reached.
    for (int page = 1; page < end; ++page) {
        if (book.NoContinuePages.test(page)) continue;
        EXPECT_TRUE(seen.count(page)) << book.PageName[page] << " cannot be reached";
    }
}

}  // namespace
