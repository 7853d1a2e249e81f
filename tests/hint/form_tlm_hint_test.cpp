// The hint browser's windows on the offscreen platform: page controls, buttons, the giveaway
// warning, start-up messages, the about box and the single running copy.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "hint/hint_dirs.h"
#include "hint/qt/dlg_about.h"
#include "hint/qt/form_tlm_hint.h"
#include "hint/qt/hint_dialogs.h"
#include "hint/qt/hint_picture.h"
#include "hint/qt/hint_qt_metrics.h"
#include "hint/qt/hint_shape.h"
#include "platform/exception.h"
#include "platform/qt/qt_backend.h"
#include "platform/single_instance.h"

namespace fs = std::filesystem;

namespace {

// Creates one QApplication on first use and keeps it for the whole process; argc and argv are
// static because Qt keeps references to them for the application's life.
QApplication& App() {
    static int argc = 1;
    static char name[] = "tlm_hint_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* created = new QApplication(argc, argv);
        QApplication::setStyle("Fusion");
        return created;
    }();
    return *app;
}

// Saves what a window shows when TLM_HINT_SCREENSHOTS names a folder.
void Screenshot(QWidget& widget, const char* name) {
    // Does nothing unless the variable is set; the folder must already exist.
    if (const char* folder = std::getenv("TLM_HINT_SCREENSHOTS")) {
        widget.grab().save(QString(folder) + "/" + name + ".png");
    }
}

// Whether a is drawn above b (later siblings are in front).
bool InFront(QWidget* a, QWidget* b) {
    // Stacking follows the shared parent's child order; a widget missing from that list gives
    // index -1 and counts as behind.
    const QObjectList& order = a->parentWidget()->children();
    return order.indexOf(a) > order.indexOf(b);
}

class FormTLMHintTest : public ::testing::Test {
  protected:
    // Each test gets a fresh folder named after the process id; the empty start.xb7 makes the form
    // take it as its install folder, and the hooks record messages, modal dialogs and opened
    // addresses for the checks.
    void SetUp() override {
        App();
        dir = fs::temp_directory_path() / ("tlm_hint_form_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "dat");
        fs::create_directories(dir / "img");
        std::ofstream(dir / "start.xb7") << "";
        HintMessageHook = [this](THintMessageKind kind, const QString& text) {
            messages.push_back({kind, text.toStdString()});
        };
        HintModalHook = [this](QDialog& dialog) { modals.push_back(&dialog); };
        HintOpenUrlHook = [this](const QString& url) { opened.push_back(url.toStdString()); };
    }
    // The form goes first, while the hooks still point at this fixture; the hooks are then cleared
    // because they capture this fixture, which is about to be destroyed.
    void TearDown() override {
        form.reset();
        HintMessageHook = nullptr;
        HintModalHook = nullptr;
        HintOpenUrlHook = nullptr;
        fs::remove_all(dir);
    }
    // Binary mode writes the text byte for byte, with no newline conversion.
    void Write(const std::string& text) {
        std::ofstream(dir / "dat" / "wizard.txt", std::ios::binary) << text;
    }
    // The second folder does not exist; processing events lets work queued during start-up run
    // before the checks.
    void Open() {
        form = std::make_unique<TFormTLMHint>(dir.string(), "/nonexistent");
        form->show();
        QCoreApplication::processEvents();
    }

    struct Message {
        THintMessageKind kind;
        std::string text;
    };
    fs::path dir;
    std::vector<Message> messages;
    std::vector<QDialog*> modals;
    std::vector<std::string> opened;
    std::unique_ptr<TFormTLMHint> form;
};

// The introduction has a bold title, a question and, below a bare R, options to HOME, CAVE and
// SOLVE; HOME has a captioned field, and SOLVE, marked with ?, sits behind the giveaway warning.
const char kHints[] =
    "; test hints\n"
    "#INTRODUCTION\n"
    "L L=-1 *Welcome\n"
    "L Where are you stuck?\n"
    "R\n"
    "HOME:   At home\n"
    "CAVE: In the cave\n"
    "SOLVE: The lever code\n"
    "@\n"
    "#HOME\n"
    "L Look around the living room.\n"
    "E Code:\n"
    "+EOH\n"
    "@\n"
    "#CAVE\n"
    "L The cave is dark.\n"
    "+EOH\n"
    "@\n"
    "#SOLVE - the full answer\n"
    "?\n"
    "L The code is 773556.\n"
    "+EOH\n"
    "@\n"
    "#EOH\n"
    "L That is all.\n"
    "@\n";

TEST_F(FormTLMHintTest, FindsItsFoldersAndShowsTheFirstPageWithTheAboutBox) {
    Write(kHints);
    Open();
    EXPECT_EQ(HintBaseDir, dir.string() + "/");
    EXPECT_EQ(HintDataDir, dir.string() + "/dat/");
    EXPECT_EQ(HintImgDir, dir.string() + "/img/");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(form->windowTitle().toStdString(), "Santa's Tillowmere Hint Utility");
    EXPECT_EQ(form->size(), QSize(430, 338));
    EXPECT_EQ(form->GroupBox1->geometry(), QRect(12, 4, 405, 293));
    EXPECT_EQ(form->btnContinue->geometry(), QRect(300, 304, 117, 25));
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0], form->About.get());

    QLabel* title = form->Labels[0];
    EXPECT_TRUE(title->isVisible());
    EXPECT_TRUE(title->font().bold());
    EXPECT_EQ(title->text().toStdString(), "Welcome");
    // Checks the title is centred in the 405-pixel group box, rounding down: a title 100 wide
    // leaves 305, so x is 152 and 2 × 152 + 100 = 404 = 405 - 1.
    EXPECT_EQ(title->x() * 2 + title->width(), 405 - (405 - title->width()) % 2);
    QLabel* question = form->Labels[1];
    EXPECT_EQ(question->x(), 12);
    // Lines follow each other 9 pixels apart; the option block starts 10 pixels further down.
    EXPECT_EQ(question->y(), title->y() + title->height() + 9);
    EXPECT_FALSE(form->Labels[2]->isVisible());

    QRadioButton* const* r = form->Radios.data();
    EXPECT_TRUE(r[0]->isVisible() && r[1]->isVisible() && r[2]->isVisible());
    EXPECT_FALSE(r[3]->isVisible());
    EXPECT_EQ(r[0]->text().toStdString(), "At home");
    EXPECT_EQ(r[0]->x(), 32);
    EXPECT_EQ(r[0]->y(), question->y() + question->height() + 9 + 10);
    // Options stand 24 pixels apart and are 17 high.
    EXPECT_EQ(r[1]->y() - r[0]->y(), 24);
    EXPECT_EQ(r[0]->height(), 17);
    EXPECT_TRUE(r[0]->isChecked());
    EXPECT_TRUE(form->btnContinue->isEnabled());
    EXPECT_FALSE(form->btnRestart->isEnabled());
    EXPECT_FALSE(form->btnBack->isEnabled());
    // The giveaway box lies behind the page's group box until a giveaway page is asked for.
    EXPECT_TRUE(InFront(form->GroupBox1, form->gbxGiveaway));
    Screenshot(*form, "question_page");

    // Closing shows the about box once more.
    form->close();
    EXPECT_EQ(modals.size(), 2u);
}

TEST_F(FormTLMHintTest, ClicksThroughPagesWithContinueBackRestartAndEnter) {
    Write(kHints);
    Open();
    QTest::mouseClick(form->Radios[1], Qt::LeftButton, {}, QPoint(6, 8));
    EXPECT_TRUE(form->Radios[1]->isChecked());
    QTest::mouseClick(form->btnContinue, Qt::LeftButton);
    EXPECT_EQ(form->Wizard->CurrentPage, form->Book.PageIndex("CAVE"));
    EXPECT_EQ(form->Labels[0]->text().toStdString(), "The cave is dark.");
    EXPECT_FALSE(form->Radios[0]->isVisible());
    EXPECT_TRUE(form->btnBack->isEnabled());
    EXPECT_TRUE(form->btnRestart->isEnabled());

    QTest::mouseClick(form->btnBack, Qt::LeftButton);
    EXPECT_EQ(form->Wizard->CurrentPage, 1);
    EXPECT_TRUE(form->Radios[0]->isChecked());  // a rebuilt page checks its first option
    // Return acts as Continue: with the first option checked again it goes to HOME.
    QTest::keyClick(form.get(), Qt::Key_Return);
    EXPECT_EQ(form->Wizard->CurrentPage, form->Book.PageIndex("HOME"));
    QLineEdit* edit = form->Edits[0];
    EXPECT_TRUE(edit->isVisible());
    // The field is 121 by 23 at x 207; its caption ends 7 pixels left of it and sits 3 pixels
    // lower.
    EXPECT_EQ(edit->geometry(), QRect(207, edit->y(), 121, 23));
    EXPECT_EQ(form->Captions[0]->x() + form->Captions[0]->width(), 207 - 7);
    EXPECT_EQ(form->Captions[0]->y(), edit->y() + 3);
    EXPECT_TRUE(form->btnContinue->isEnabled());

    QTest::mouseClick(form->btnRestart, Qt::LeftButton);
    EXPECT_EQ(form->Wizard->CurrentPage, 1);
    // Restart adds page 1 as a new history entry instead of clearing the history: introduction,
    // HOME, introduction makes 3, which is why Back then returns to HOME.
    EXPECT_EQ(form->Wizard->HistoryCount, 3);
    QTest::mouseClick(form->btnBack, Qt::LeftButton);
    EXPECT_EQ(form->Wizard->CurrentPage, form->Book.PageIndex("HOME"));
}

TEST_F(FormTLMHintTest, GiveawayWarningCoversThePageUntilYes) {
    Write(kHints);
    Open();
    QTest::mouseClick(form->Radios[2], Qt::LeftButton, {}, QPoint(6, 8));
    QTest::mouseClick(form->btnContinue, Qt::LeftButton);
    // Continuing to the page marked with ? raises the warning box over the page.
    EXPECT_TRUE(InFront(form->gbxGiveaway, form->GroupBox1));
    EXPECT_EQ(form->lblWarning->pos(), QPoint(144, 52));
    EXPECT_EQ(form->cmdYes->geometry(), QRect(80, 220, 89, 25));
    Screenshot(*form, "giveaway_warning");
    QTest::mouseClick(form->cmdNoe, Qt::LeftButton);
    // No leaves the user on the introduction and puts the page back in front.
    EXPECT_EQ(form->Wizard->CurrentPage, 1);
    EXPECT_TRUE(InFront(form->GroupBox1, form->gbxGiveaway));

    QTest::mouseClick(form->Radios[2], Qt::LeftButton, {}, QPoint(6, 8));
    QTest::mouseClick(form->btnContinue, Qt::LeftButton);
    // Yes lowers the warning and shows the SOLVE page's text.
    QTest::mouseClick(form->cmdYes, Qt::LeftButton);
    EXPECT_TRUE(InFront(form->GroupBox1, form->gbxGiveaway));
    EXPECT_EQ(form->Labels[0]->text().toStdString(), "The code is 773556.");
    Screenshot(*form, "giveaway_page");
}

// Every page of the shipped hint file, built in the window: each label shows all its text inside
// its box (wrapped within its width, its lines within its height), each field caption on its one
// line, and every box inside the page's group box.
TEST_F(FormTLMHintTest, EveryPageOfTheShippedHintsShowsAllItsTextInsideItsBoxes) {
    // Uses the hint file from the source tree and every picture from the game folder, both folders
    // given at build time.
    fs::copy_file(fs::path(TLM_SOURCE_DIR) / "data" / "wizard.txt", dir / "dat" / "wizard.txt");
    for (const auto& picture : fs::directory_iterator(fs::path(TLM_GAME_DIR) / "img"))
        fs::copy_file(picture.path(), dir / "img" / picture.path().filename());
    Open();
    // The text after << is only evaluated when the assertion fails, that is when a message exists,
    // so front() is never called on an empty vector.
    ASSERT_TRUE(messages.empty()) << messages.front().text;
    const int end = form->Book.PageIndex("EOH");
    ASSERT_GT(end, 1);
    // The group box's rect at the origin, the coordinates in which widgets placed inside it report
    // their geometry.
    const QRect group(QPoint(0, 0), form->GroupBox1->size());
    for (int page = 1; page <= end; ++page) {
        const std::string name = form->Book.PageName[page];
        SCOPED_TRACE("page " + name);
        // Setting the page directly and calling ShowPage builds pages no option leads to as well.
        form->Wizard->CurrentPage = page;
        form->ShowPage();
        ASSERT_TRUE(messages.empty()) << messages.front().text;
        for (QLabel* label : form->Labels) {
            if (label->isHidden()) continue;
            const std::string text = label->text().toStdString();
            // heightForWidth gives the height the label's wrapped text needs at its present width,
            // so a smaller or equal value means no line is cut off.
            EXPECT_LE(label->heightForWidth(label->width()), label->height()) << text;
            EXPECT_TRUE(group.contains(label->geometry())) << text;
        }
        for (QLabel* caption : form->Captions) {
            if (caption->isHidden()) continue;
            const std::string text = caption->text().toStdString();
            EXPECT_LE(caption->sizeHint().width(), caption->width()) << text;
            EXPECT_LE(caption->sizeHint().height(), caption->height()) << text;
            EXPECT_TRUE(group.contains(caption->geometry())) << text;
        }
        if (name == "THINGFILE") Screenshot(*form, "thingfile_page");
    }
}

TEST_F(FormTLMHintTest, WarnsWhenTheEndOfHintsIsMissing) {
    // With no EOH page the book still loads, gives one warning naming the last page read, and the
    // introduction is still shown.
    Write("#INTRODUCTION\nL only\n@\n");
    Open();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].kind, THintMessageKind::Warning);
    EXPECT_EQ(messages[0].text, "Load incomplete. Last page loaded: INTRODUCTION");
    EXPECT_TRUE(form->Labels[0]->isVisible());
}

TEST_F(FormTLMHintTest, ReadsAPlainFileThatCannotBeConvertedFromMemory) {
    Write(kHints);
    // The scrambled file cannot be written: its name is taken by a folder.
    fs::create_directories(dir / "dat" / "wizard.dat");
    Open();
    QCoreApplication::processEvents();
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(form->isVisible());
}

TEST_F(FormTLMHintTest, ReportsAnInvalidInstallationAndCloses) {
    // No plain file, and a folder in the place of the scrambled one.
    fs::create_directories(dir / "dat" / "wizard.dat");
    Open();
    QCoreApplication::processEvents();
    // With nothing to read, the form reports at least one earlier message and ends with an error,
    // hides, and never shows the about box.
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages.back().kind, THintMessageKind::Error);
    EXPECT_NE(messages.back().text.find("install the program again"), std::string::npos);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(modals.empty());
}

TEST_F(FormTLMHintTest, ReportsALayoutValueThatIsNoNumber) {
    Write("#INTRODUCTION\nL first\nL T=zz second\n+EOH\n@\n#EOH\n@\n");
    Open();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "'zz' is not a valid integer value");
    // Building stops at the bad line: the first label shows, the second does not.
    EXPECT_TRUE(form->Labels[0]->isVisible());
    EXPECT_FALSE(form->Labels[1]->isVisible());
}

TEST_F(FormTLMHintTest, AboutBoxLinkAndPromotionalLines) {
    Write(kHints);
    Open();
    TDlgAbout& about = *form->About;
    about.show();
    EXPECT_EQ(about.size(), QSize(427, 295));
    EXPECT_EQ(about.windowTitle().toStdString(), "Santa's Tillowmere Hint Utility: About");
    EXPECT_EQ(about.Label1->text().toStdString(), "Santa's Tillowmere Hint Utility");
    EXPECT_EQ(about.lblURL->geometry(), QRect(101, 132, 224, 19));
    EXPECT_EQ(about.cmdOK->geometry(), QRect(169, 256, 89, 33));
    // The promotional line is driven by a 4000 ms timer that is already running.
    EXPECT_EQ(about.tmrFlash.interval(), 4000);
    EXPECT_TRUE(about.tmrFlash.isActive());
    EXPECT_EQ(about.lblURL->cursor().shape(), Qt::BitmapCursor);

    // Sends a button-less mouse move at (5, 5) straight to the widget, without moving the real
    // pointer.
    auto move = [](QWidget* widget) {
        QMouseEvent event(QEvent::MouseMove, QPointF(5, 5), widget->mapToGlobal(QPointF(5, 5)),
                          Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    };
    EXPECT_FALSE(about.LinkHot);
    move(about.lblURL);
    EXPECT_TRUE(about.LinkHot);
    EXPECT_TRUE(about.lblURL->font().underline());
    EXPECT_EQ(about.lblURL->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    // Moving over Shape3 keeps the link hot, while the dialog itself and Label2 turn it off and
    // restore black, not-underlined text.
    move(about.Shape3);
    EXPECT_TRUE(about.LinkHot);
    move(&about);
    EXPECT_FALSE(about.LinkHot);
    EXPECT_FALSE(about.lblURL->font().underline());
    EXPECT_EQ(about.lblURL->palette().color(QPalette::WindowText), QColor(0, 0, 0));
    move(about.Label2);
    EXPECT_FALSE(about.LinkHot);

    // A click opens the link's address through the open-url hook, once.
    QTest::mouseClick(about.lblURL, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "http://www.example.com");

    EXPECT_TRUE(about.lblHomeOf->text().isEmpty());
    const THintAboutTexts texts;
    // Each tick shows Promotions[n % 3]: ticks 1, 2, 3 give entries 1, 2, 0, and the cycle
    // repeats; each colour comes from kFlashColours.
    for (int n = 1; n <= 6; ++n) {
        about.tmrFlashTimer();
        EXPECT_EQ(about.lblHomeOf->text().toStdString(), texts.Promotions[n % 3]);
        const QColor colour = about.lblHomeOf->palette().color(QPalette::WindowText);
        EXPECT_NE(std::find(std::begin(TDlgAbout::kFlashColours),
                            std::end(TDlgAbout::kFlashColours), colour),
                  std::end(TDlgAbout::kFlashColours));
    }
    Screenshot(about, "about_box");
    about.hide();
}

// A page picture is read only from a regular file of sane size: a pipe in its place is no
// picture (and not waited on), a file far too large (a sparse one) is one that cannot be
// loaded, as a file that is no picture is.
TEST(HintPictures, AreReadOnlyFromRegularFilesUnderTheCap) {
    App();
    const fs::path dir =
        fs::temp_directory_path() / ("tlm_hint_pictures_" + std::to_string(getpid()));
    fs::create_directories(dir);
    const std::string picture = (dir / "elf.bmp").string();
    ASSERT_TRUE(QImage(7, 5, QImage::Format_RGB32).save(QString::fromStdString(picture), "BMP"));
    const std::string pipe = (dir / "pipe.bmp").string();
    // A named pipe; opening it for reading would wait for a writer, so the test would hang if the
    // code opened it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string large = (dir / "large.bmp").string();
    fs::copy_file(picture, large);
    // Growing the copy past the cap with resize_file adds zeros without writing data, giving a
    // file one byte too large.
    fs::resize_file(large, kMaxHintPictureSize + 1);

    THintQtMetrics metrics{QFont()};
    const auto size = metrics.PictureExtent(picture);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->Width, 7);
    EXPECT_EQ(size->Height, 5);
    EXPECT_FALSE(LoadHintPicture(picture).isNull());
    EXPECT_FALSE(metrics.PictureExtent(pipe));
    EXPECT_TRUE(LoadHintPicture(pipe).isNull());
    EXPECT_THROW(metrics.PictureExtent(large), platform::Exception);
    EXPECT_TRUE(LoadHintPicture(large).isNull());
    fs::remove_all(dir);
}

TEST(HintOpenUrl, RefusesAddressesThatAreNoWebPages) {
    std::vector<std::string> opened;
    HintOpenUrlHook = [&](const QString& url) { opened.push_back(url.toStdString()); };
    EXPECT_FALSE(HintOpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(HintOpenUrl("javascript:alert(1)"));
    EXPECT_TRUE(HintOpenUrl("https://www.example.com/x"));
    HintOpenUrlHook = nullptr;
    EXPECT_EQ(opened, std::vector<std::string>{"https://www.example.com/x"});
}

TEST(HintInstance, ASecondCopyTellsTheFirstAndEnds) {
    App();
    platform::qt::InstallForTests();
    const std::string name = "tlm_hint_test_" + std::to_string(getpid());
    int calls = 0;
    ASSERT_TRUE(platform::ClaimSingleInstance(name, [&]() { ++calls; }));
    // The second copy lives in another process; its probe is the same client code.
    bool claimed = true;
    // The client's claim runs on another thread so the main thread can keep processing events,
    // which is where the first copy's callback is counted.
    std::thread client([&]() { claimed = platform::ClaimSingleInstance(name, nullptr); });
    // Waits at most 200 × 10 ms, two seconds, running events each time, and stops as soon as the
    // callback has run.
    for (int n = 0; n < 200 && calls == 0; ++n) QTest::qWait(10);
    client.join();
    EXPECT_FALSE(claimed);
    EXPECT_EQ(calls, 1);
}

TEST_F(FormTLMHintTest, SecondStartRestoresTheMinimisedWindow) {
    Write(kHints);
    Open();
    form->showMinimized();
    QCoreApplication::processEvents();
    // Called as a second start would, it restores the minimised window and leaves it visible.
    form->AppMessage();
    QCoreApplication::processEvents();
    EXPECT_FALSE(form->isMinimized());
    EXPECT_TRUE(form->isVisible());
}

}  // namespace
