// Every text of every page of the shipped hint file fits the control the page puts it in, as the
// window's own controls measure it in the window's font: option captions on one line of their
// radio button, labels within their width and the group box, field captions left of their field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QRadioButton>
#include <filesystem>
#include <string>

#include "hint/hint_book.h"
#include "hint/hint_wizard.h"
#include "hint/qt/hint_qt_metrics.h"
#include "hint/qt/hint_qt_text.h"

namespace fs = std::filesystem;

namespace {

void EnsureApp() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "tlm_hint_tests";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
}

// The form font of the hint window.
QFont FormFont() {
    QFont font("Liberation Sans");
    font.setPixelSize(12);
    return font;
}

TEST(WizardFit, EveryTextOfEveryPageFitsItsControl) {
    EnsureApp();
    const fs::path dir = fs::temp_directory_path() / ("tlm_hint_fit_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    fs::copy_file(fs::path(TLM_SOURCE_DIR) / "data" / "wizard.txt", dir / "wizard.txt");
    THintBook book;
    ASSERT_TRUE(book.LoadHintFile(dir.string() + "/"));
    fs::remove_all(dir);
    book.IndexPages();
    book.FindSpecialPages();
    THintQtMetrics metrics(FormFont());
    THintWizard wizard(book, metrics, std::string(TLM_GAME_DIR) + "/img/");
    QRadioButton radio;
    radio.setFont(FormFont());
    const int end = book.PageIndex("EOH");
    ASSERT_GT(end, 1);
    for (int page = 1; page <= end; ++page) {
        SCOPED_TRACE("page " + book.PageName[page]);
        wizard.CurrentPage = page;
        wizard.ShowPage();
        const THintPageView& view = wizard.View();
        for (const auto& option : view.Radios) {
            radio.setText(HintQt(option.Caption).replace('&', "&&"));
            EXPECT_LE(radio.sizeHint().width(), option.Width)
                << "option \"" << option.Caption << "\" is cut";
        }
        for (const auto& label : view.Labels) {
            EXPECT_GE(label.Left, 0) << label.Text;
            EXPECT_LE(label.Left + label.Width, kHintGroupWidth) << label.Text;
            // A word longer than the width a label wraps in sticks out of it.
            EXPECT_LE(label.Width, 380) << label.Text;
        }
        for (const auto& edit : view.Edits) {
            EXPECT_GE(edit.Caption.Left, 0) << "caption \"" << edit.Caption.Text << "\"";
            EXPECT_LE(edit.Left + edit.Width, kHintGroupWidth);
        }
    }
}

}  // namespace
