// The Qt window back end on the offscreen platform: what a form shows, mouse input, timers,
// cursors, labels, message boxes, settings and the single instance.
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <memory>

#include "platform/application.h"
#include "platform/form.h"
#include "platform/key_state.h"
#include "platform/label.h"
#include "platform/message_box.h"
#include "platform/paint_box.h"
#include "platform/palette.h"
#include "platform/qt/qt_backend.h"
#include "platform/qt_form_fixture.h"
#include "platform/screen.h"
#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "platform/timer.h"
#include "platform/window_backend.h"

using namespace platform;

// The system's font library keeps a cache it never frees; it is not ours to find.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}

namespace {

// Polls the condition, runs pending messages and sleeps 5 ms between checks, for at most ms
// milliseconds; it returns quietly on timeout, so each caller checks its own condition afterwards.
void WaitUntil(const std::function<bool()>& done, int ms = 2000) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        ProcessMessages();
        QTest::qWait(5);
    }
}

using QtWindows = QtFormTest;

// Puts back an environment variable as qgetenv gave it (null: it was not set).
void RestoreEnv(const char* name, const QByteArray& old) {
    if (old.isNull()) {
        qunsetenv(name);
    } else {
        qputenv(name, old);
    }
}

TEST_F(QtWindows, FormShowsItsPaintBoxThroughThePaletteAndTakesClicks) {
    PaintBox box(form.get());
    // The box covers form pixels 20..59 across and 30..49 down, so 59,49 is its last pixel and
    // 60,49 is just outside it.
    box.SetBounds(20, 30, 40, 20);
    box.OnPaint = [](PaintBox& b) { b.Canvas().Fill(9); };
    Palette palette;
    // Entry 9 as red 250, green 10, blue 20 reads back as 0xFA0A14 in the grab, which proves the
    // fill went through the selected palette.
    palette.SetEntry(9, PaletteEntry{250, 10, 20, 0});
    form->Canvas().SelectPalette(&palette);
    Screen::RealizePalette(form->Canvas());
    std::vector<TPoint> downs;
    box.OnMouseDown = [&](Control&, MouseButton b, ShiftState, int x, int y) {
        EXPECT_EQ(b, mbLeft);
        downs.push_back(TPoint{x, y});
    };
    form->Show();
    QWidget* window = WindowOf("Qt test form");
    ASSERT_NE(window, nullptr);
    ProcessMessages();

    // The grab reads the form's client pixels, so coordinates here are form coordinates with no
    // window frame.
    RgbImage shot = form->Peer()->Grab();
    EXPECT_EQ(shot.Rgb(20, 30), 0xFA0A14u);
    EXPECT_EQ(shot.Rgb(59, 49), 0xFA0A14u);
    // One pixel to the right of the box, the form's own colour shows.
    EXPECT_EQ(shot.Rgb(60, 49), 0x204060u);

    // The event carries window coordinates; the handler gets them relative to the box, 25-20 and
    // 33-30.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(25, 33));
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], (TPoint{5, 3}));
}

TEST_F(QtWindows, AWindowThatHoldsThePlayAreaTwiceShowsTheFormScaledByTwo) {
    PressedBox pressed(form.get());
    PaintBox& box = pressed.box;
    std::vector<TPoint>& downs = pressed.downs;
    // With a minimum client area of 160 by 120, the factor is the whole number of times that area
    // fits the window on both axes.
    form->SetMinClientSize(160, 120);
    form->Show();
    QWidget* window = WindowOf("Qt test form");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->minimumSize(), QSize(160, 120));
    // 335/160 and 250/120 both round down to 2, so the form is drawn at twice its size.
    window->resize(335, 250);  // the play area fits twice, not three times
    ProcessMessages();
    // The client size is the window size divided by the factor and rounded up: 335/2 gives 168 and
    // 250/2 gives 125.
    EXPECT_EQ(form->ClientWidth(), 168);  // rounded up: the form covers the whole window
    EXPECT_EQ(form->ClientHeight(), 125);
    const QImage shot = window->grab().toImage();
    // At factor 2 the box's form pixels 20..59 by 30..49 become window pixels 40..119 by 60..99,
    // which the four checks test from both sides.
    EXPECT_EQ(shot.pixel(40, 60) & 0xFFFFFF, 0xFFFFFFu);  // the box's corner at 20, 30
    EXPECT_EQ(shot.pixel(119, 99) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(shot.pixel(39, 60) & 0xFFFFFF, 0x204060u);
    EXPECT_EQ(shot.pixel(120, 99) & 0xFFFFFF, 0x204060u);
    // Window 51,67 divided by 2 is form 25,33, which is box-local 5,3.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(51, 67));
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0], (TPoint{5, 3}));

    // Released just left of the window, the mouse is off the box: no click.
    int clicks = 0;
    box.OnClick = [&](Control&) { ++clicks; };
    // The box now starts at the form's left edge, so window x 1 is on it.
    box.SetBounds(0, 30, 40, 20);
    QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, QPoint(1, 67));
    // The press lands on the box but the release at x -1 is outside the window, so OnClick must
    // not fire.
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, QPoint(-1, 67));
    EXPECT_EQ(clicks, 0);
    // A press and release both at x 1 count as one click.
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, QPoint(1, 67));
    EXPECT_EQ(clicks, 1);

    // 300/160 rounds down to 1, so the form fills the window unscaled and its client width equals
    // the window's.
    window->resize(300, 250);  // less than twice as wide: no scaling
    ProcessMessages();
    EXPECT_EQ(form->ClientWidth(), 300);
}

TEST_F(QtWindows, DrawingOutsidePaintShowsAfterTheTimerEvent) {
    PaintBox box(form.get());
    box.SetBounds(0, 0, 50, 50);
    form->Show();
    ProcessMessages();
    Timer timer;
    int fired = 0;
    timer.SetInterval(10);
    timer.OnTimer = [&](Timer& t) {
        ++fired;
        // The pixel is set from a timer event, not from a paint handler, so the grab only shows it
        // once the following messages have been handled.
        box.Canvas().SetPixel(3, 4, 255);
        t.SetEnabled(false);  // stopping from inside its own event
    };
    timer.SetEnabled(true);
    WaitUntil([&] { return fired > 0; });
    ASSERT_EQ(fired, 1);
    ProcessMessages();
    EXPECT_EQ(form->Peer()->Grab().Rgb(3, 4), 0xFFFFFFu);
}

TEST_F(QtWindows, LabelDrawsItsCaptionInTheSystemFont) {
    Label label(form.get());
    label.SetBounds(10, 10, 120, 20);
    // A transparent label leaves the form's colour around its glyphs, so only the text adds white
    // pixels.
    label.SetTransparent(true);
    label.SetCaption("0 ducats");
    label.SetFont(FontSpec{"Arial", 15, clWhite, true});
    form->Show();
    ProcessMessages();
    RgbImage shot = form->Peer()->Grab();
    int white = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 130; ++x) white += shot.Rgb(x, y) == 0xFFFFFF;
    EXPECT_GT(white, 20);
    EXPECT_EQ(shot.Rgb(5, 5), 0x204060u);
}

TEST_F(QtWindows, TheTwentyTwoCursorPicturesAreCompiledIn) {
    // Ids 3000 through 3021 are the 22 pictures; each must load as a 32 by 32 image whose hot spot
    // lies inside it.
    for (int id = 3000; id <= 3021; ++id) {
        SCOPED_TRACE(id);
        RgbImage picture;
        TPoint hot;
        ASSERT_TRUE(qt::CursorPicture(id, picture, hot));
        EXPECT_EQ(picture.Width, 32);
        EXPECT_EQ(picture.Height, 32);
        EXPECT_TRUE(hot.X >= 0 && hot.X < 32 && hot.Y >= 0 && hot.Y < 32);
        int black = 0, white = 0;
        for (uint32_t p : picture.Pixels) {
            black += p == 0xFF000000u;
            white += p == 0xFFFFFFFFu;
        }
        // More than 20 opaque black and more than 20 opaque white pixels rule out a blank or
        // one-colour picture.
        EXPECT_GT(black, 20);
        EXPECT_GT(white, 20);
        // A known id loads as itself, and the first id past the set, 3022, loads as 0.
        EXPECT_EQ(LoadCursorResource(id), id);
    }
    EXPECT_EQ(LoadCursorResource(3022), 0);
    // Cursor shape 1 is registered with the first picture, and the box asks for shape 1, so
    // hovering over it must show a bitmap cursor.
    Screen::SetCursorShape(1, LoadCursorResource(3000));
    PaintBox box(form.get());
    box.SetBounds(0, 0, 80, 80);
    box.SetCursor(1);
    form->Show();
    QWidget* window = WindowOf("Qt test form");
    ASSERT_NE(window, nullptr);
    QTest::mouseMove(window, QPoint(10, 10));
    ProcessMessages();
    EXPECT_EQ(window->cursor().shape(), Qt::BitmapCursor);
    // A screen-wide cursor overrides the box's own, and it is set back to crDefault so that later
    // tests see the box cursors again.
    Screen::SetCursor(crHourGlass);
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    Screen::SetCursor(crDefault);
}

TEST_F(QtWindows, OnAFormScaledByTwoTheCursorIsTwiceTheSizeWithItsHotSpotDoubled) {
    CursorBox cursor(form.get());
    const RgbImage& picture = cursor.picture;
    const TPoint hot = cursor.hot;
    form->SetMinClientSize(160, 120);
    form->Show();
    QWidget* window = WindowOf("Qt test form");
    ASSERT_NE(window, nullptr);
    QTest::mouseMove(window, QPoint(13, 17));
    ProcessMessages();
    // At factor 1 the cursor keeps the picture's size and hot spot.
    EXPECT_EQ(window->cursor().pixmap().size(), QSize(picture.Width, picture.Height));
    EXPECT_EQ(window->cursor().hotSpot(), QPoint(hot.X, hot.Y));

    for (int scale : {2, 3, 1}) {
        SCOPED_TRACE(scale);
        // Adding 5 pixels keeps each size just above a whole multiple of 160 by 120: 325 by 245
        // gives 2, 485 by 365 gives 3, and 165 by 125 gives 1 again.
        window->resize(160 * scale + 5, 120 * scale + 5);
        ProcessMessages();
        const QCursor shown = window->cursor();
        ASSERT_EQ(shown.shape(), Qt::BitmapCursor);
        EXPECT_EQ(shown.pixmap().size(), QSize(picture.Width * scale, picture.Height * scale));
        EXPECT_EQ(shown.hotSpot(), QPoint(hot.X * scale, hot.Y * scale));
        // Each pixel of the picture is a square of Scale pixels.
        const QImage image = shown.pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
        // Samples every 5th column and every 7th row and reads the bottom-right pixel of each
        // scale-by-scale square; at scale 3, picture pixel 5,7 is checked at 17,23.
        for (int y = 0; y < picture.Height; y += 7)
            for (int x = 0; x < picture.Width; x += 5)
                ASSERT_EQ(image.pixel(x * scale + scale - 1, y * scale + scale - 1),
                          picture.Pixels[y * picture.Width + x])
                    << x << "," << y;
    }
}

TEST_F(QtWindows, AMessageBoxStandsOverTheFormAndIsDrawnAtItsFactor) {
    const MessageBoxRequest quit{"Quit?", MsgDlgType::Confirmation, MsgDlgButtons::YesNo};
    form->SetMinClientSize(160, 120);
    form->Show();
    QWidget* window = WindowOf("Qt test form");
    ASSERT_NE(window, nullptr);
    ProcessMessages();
    // Built with the window at factor 1, the box gives the font size to compare against.
    const std::unique_ptr<QMessageBox> plain = qt::MakeMessageBox(quit, "Test");
    EXPECT_EQ(plain->parentWidget(), window);
    const QFontInfo plainFont(plain->font());

    // 330/160 and 250/120 both round down to 2, so a box made now must use twice the font pixel
    // size and an icon twice the style's icon side.
    window->resize(330, 250);
    ProcessMessages();
    const std::unique_ptr<QMessageBox> scaled = qt::MakeMessageBox(quit, "Test");
    EXPECT_EQ(scaled->parentWidget(), window);
    EXPECT_EQ(QFontInfo(scaled->font()).pixelSize(), 2 * plainFont.pixelSize());
    const int side = scaled->style()->pixelMetric(QStyle::PM_MessageBoxIconSize);
    // The pixmap width is divided by its device pixel ratio, so the check is in logical pixels and
    // holds on high-density screens.
    EXPECT_EQ(scaled->iconPixmap().width() / scaled->iconPixmap().devicePixelRatio(), 2 * side);
    EXPECT_EQ(scaled->text(), "Quit?");
    EXPECT_EQ(scaled->standardButtons(), QMessageBox::Yes | QMessageBox::No);
}

TEST_F(QtWindows, AMinimisedMaximisedWindowBroughtToTheFrontIsMaximisedAgain) {
    form->SetMinClientSize(160, 120);
    form->Maximize();
    form->Show();
    QWidget* window = WindowOf(kCaption);
    ASSERT_NE(window, nullptr);
    ProcessMessages();
    ASSERT_TRUE(window->isMaximized());
    window->showMinimized();
    ProcessMessages();
    // Bringing the form to the front has to restore the maximised state, not just show the window
    // at its normal size.
    form->BringWindowToFront();
    ProcessMessages();
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isMaximized());
}

TEST_F(QtWindows, OffscreenMessageBoxesAnswerAtOnce) {
    // With no responder set, the offscreen back end answers without waiting: No when there is a
    // Yes/No choice, Ok for a box with only Ok.
    EXPECT_EQ(MessageDlg("Quit?", MsgDlgType::Confirmation, MsgDlgButtons::YesNo), ModalResult::No);
    EXPECT_EQ(MessageDlg("Oops", MsgDlgType::Error, MsgDlgButtons::Ok), ModalResult::Ok);
    // A responder replaces the built-in answers; resetting it to null brings them back for later
    // tests.
    SetMessageBoxResponder([](const MessageBoxRequest&) { return ModalResult::Yes; });
    EXPECT_EQ(MessageDlg("Quit?", MsgDlgType::Confirmation, MsgDlgButtons::YesNo),
              ModalResult::Yes);
    SetMessageBoxResponder(nullptr);
}

TEST_F(QtWindows, SettingsLiveInTheProgramsStore) {
    {
        SettingsStore store;
        // The key path names the organisation and the program that the QSettings below opens.
        ASSERT_TRUE(store.OpenKey("Software\\Qem! Software\\TLM", true));
        store.WriteBool("Enable sound", false);
        store.WriteBool("Enable music", true);
    }
    SettingsStore again;
    ASSERT_TRUE(again.OpenKey("Software\\Qem! Software\\TLM", false));
    EXPECT_FALSE(again.ReadBool("Enable sound"));
    EXPECT_TRUE(again.ReadBool("Enable music"));
    EXPECT_FALSE(again.ValueExists("Nothing"));
    // The file is the one QSettings keeps for the organisation and the program, in its form.
    QSettings qt("Qem! Software", "TLM");
    // Booleans are written as the strings 0 and 1.
    EXPECT_EQ(qt.value("Enable sound").toString(), "0");
    EXPECT_EQ(qt.value("Enable music").toString(), "1");
}

// The program's settings file as a pipe is not waited on, and as a folder it starts with no
// values and cannot be saved: the program is told on the error output.
TEST_F(QtWindows, SettingsThatCannotBeReadStartEmptyAndAFailedSaveIsReported) {
    // Uses the same file QSettings would use for this organisation and program, then replaces it
    // with a named pipe.
    const std::string path = QSettings("Qem! Software", "TLM").fileName().toStdString();
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // Opening a pipe with no writer would normally block; the store must go on with no values
    // instead.
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    {
        SettingsStore store;
        ASSERT_TRUE(store.OpenKey("Software\\Qem! Software\\TLM", true));
        EXPECT_FALSE(store.ValueExists("Enable sound"));
    }
    std::filesystem::remove(path);
    // A folder with an entry inside stands where the file should be, so it can be neither read nor
    // replaced.
    std::filesystem::create_directories(std::filesystem::path(path) / "inside");
    testing::internal::CaptureStderr();
    {
        SettingsStore store;
        ASSERT_TRUE(store.OpenKey("Software\\Qem! Software\\TLM", true));
        EXPECT_FALSE(store.ValueExists("Enable sound"));
        // The write goes to the store, and the failure only shows when the store is destroyed at
        // the end of the block, which is why stderr is captured around the whole block.
        store.WriteBool("Enable sound", false);
    }
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_NE(told.find("The settings could not be saved"), std::string::npos) << told;
    // The failed save must leave the folder and its contents alone.
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(path) / "inside"));
    std::filesystem::remove_all(path);
}

TEST_F(QtWindows, ASecondStartReachesTheFirstCopy) {
    int told = 0;
    // The process id in the name keeps runs that happen at the same time from meeting each other's
    // guard.
    std::string name = "TLM window test " + std::to_string(QCoreApplication::applicationPid());
    // The first claim wins and keeps listening; the second claim fails and makes the first copy's
    // callback run, which arrives through the message loop, so the test waits for it.
    ASSERT_TRUE(ClaimSingleInstance(name, [&] { ++told; }));
    EXPECT_FALSE(ClaimSingleInstance(name, [] {}));
    WaitUntil([&] { return told > 0; });
    EXPECT_EQ(told, 1);
}

TEST_F(QtWindows, TheInstanceSocketIsPrivateAndAnotherUsersSocketIsNoRunningCopy) {
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const std::string runtime = QDir::tempPath().toStdString() + "/tlm_runtime_" +
                                std::to_string(QCoreApplication::applicationPid());
    QDir().mkpath(QString::fromStdString(runtime));
    ::chmod(runtime.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime));
    const std::string name = "TLM other user " + std::to_string(QCoreApplication::applicationPid());
    const std::string path = platform::qt::InstanceSocketPath(name);
    // rfind with start 0 only matches at the front, so this checks that the path begins with the
    // runtime folder.
    EXPECT_EQ(path.rfind(runtime + "/", 0), 0u) << path;

    // Another user listens under the name: this copy still starts.
    QLocalServer other;
    ASSERT_TRUE(other.listen(QString::fromStdString(path)));
    // Only a privileged run can give the socket to another user.
    const bool handedOver = ::chown(path.c_str(), 65534, 65534) == 0;
    if (handedOver) {
        EXPECT_TRUE(ClaimSingleInstance(name, [] {}));
    }
    other.close();
    QDir(QString::fromStdString(runtime)).removeRecursively();
    // GTEST_SKIP comes last so the environment and folders are restored first.
    qputenv("XDG_RUNTIME_DIR", oldRuntime);
    if (!handedOver) GTEST_SKIP() << "cannot give the socket to another user: not run as root";
}

// Without a runtime folder, another user who takes the guard's names in the shared temporary
// folder (the folder of this user's copies, and a socket under the copy's name) leaves the
// guard working: the second copy still reaches the first.
TEST_F(QtWindows, AnotherUserInTheTemporaryFolderCannotTakeTheGuard) {
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    const std::string root = QDir::tempPath().toStdString() + "/tlm_guard_" +
                             std::to_string(QCoreApplication::applicationPid());
    const std::string temp = root + "/tmp";
    const std::string uid = std::to_string(getuid());
    QDir().mkpath(QString::fromStdString(temp));
    QDir().mkpath(QString::fromStdString(root + "/home"));
    // Without XDG_RUNTIME_DIR or XDG_CACHE_HOME, the guard's names come from TMPDIR, with
    // HOME/.cache as the other place.
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_CACHE_HOME");
    qputenv("TMPDIR", QByteArray::fromStdString(temp));
    qputenv("HOME", QByteArray::fromStdString(root + "/home"));
    const std::string name =
        "TLM taken guard " + std::to_string(QCoreApplication::applicationPid());
    // The socket file is tlm-, the user id, a dash and the first 16 hex digits of the SHA-1 of the
    // name.
    const std::string socketFile =
        "tlm-" + uid + "-" +
        QCryptographicHash::hash(QByteArray::fromStdString(name), QCryptographicHash::Sha1)
            .toHex()
            .left(16)
            .toStdString();

    // The other user's folder under the name of this user's, and a socket of theirs under the
    // name a copy listens under, straight in the temporary folder.
    const std::string taken = temp + "/tlm-" + uid;
    QDir().mkpath(QString::fromStdString(taken));
    QLocalServer other;
    ASSERT_TRUE(other.listen(QString::fromStdString(temp + "/" + socketFile)));
    // Both the folder with this user's name and the socket under the copy's name are handed to
    // another user, so neither can be trusted as this user's guard.
    const bool handedOver = ::chown(taken.c_str(), 65534, 65534) == 0 &&
                            ::chown((temp + "/" + socketFile).c_str(), 65534, 65534) == 0;
    int told = 0;
    if (handedOver) {
        const std::string path = platform::qt::InstanceSocketPath(name);
        // With the temporary folder's names taken, the guard moves to HOME/.cache/tlm-uid under
        // the same socket file name.
        EXPECT_EQ(path, root + "/home/.cache/tlm-" + uid + "/" + socketFile);
        EXPECT_TRUE(ClaimSingleInstance(name, [&] { ++told; }));
        EXPECT_FALSE(ClaimSingleInstance(name, [] {}));
        WaitUntil([&] { return told > 0; });
        EXPECT_EQ(told, 1);
    }
    other.close();
    QDir(QString::fromStdString(root)).removeRecursively();
    RestoreEnv("XDG_RUNTIME_DIR", oldRuntime);
    RestoreEnv("TMPDIR", oldTemp);
    RestoreEnv("HOME", oldHome);
    RestoreEnv("XDG_CACHE_HOME", oldCache);
    if (!handedOver) GTEST_SKIP() << "cannot give the names to another user: not run as root";
}

// Without a runtime folder and without HOME, with the name in the temporary folder unusable
// (this user's, but open to others), a second copy still reaches the first: the guard lives in
// the home the user database gives.
TEST_F(QtWindows, WithoutRuntimeFolderAndHomeTheGuardStillWorks) {
    const QByteArray oldRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray oldTemp = qgetenv("TMPDIR");
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldCache = qgetenv("XDG_CACHE_HOME");
    const std::string root = QDir::tempPath().toStdString() + "/tlm_nohome_" +
                             std::to_string(QCoreApplication::applicationPid());
    const std::string uid = std::to_string(getuid());
    QDir().mkpath(QString::fromStdString(root + "/tmp/tlm-" + uid));
    ::chmod((root + "/tmp/tlm-" + uid).c_str(), 0750);
    qunsetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_CACHE_HOME");
    // With HOME unset, the home comes from the user database entry for this uid.
    qunsetenv("HOME");
    qputenv("TMPDIR", QByteArray::fromStdString(root + "/tmp"));
    const passwd* user = getpwuid(getuid());
    ASSERT_NE(user, nullptr);
    const std::string cache = std::string(user->pw_dir) + "/.cache/tlm-" + uid;
    // The cache folder is removed afterwards only if this test made it; std::filesystem::remove
    // takes away only an empty folder.
    const bool hadCache = std::filesystem::exists(cache);
    const std::string name = "TLM no home " + std::to_string(QCoreApplication::applicationPid());
    const std::string path = platform::qt::InstanceSocketPath(name);
    EXPECT_EQ(path.rfind(cache + "/", 0), 0u) << path;
    int told = 0;
    EXPECT_TRUE(ClaimSingleInstance(name, [&] { ++told; }));
    EXPECT_FALSE(ClaimSingleInstance(name, [] {}));
    WaitUntil([&] { return told > 0; });
    EXPECT_EQ(told, 1);
    std::filesystem::remove(path);
    if (!hadCache) std::filesystem::remove(cache);
    QDir(QString::fromStdString(root)).removeRecursively();
    RestoreEnv("XDG_RUNTIME_DIR", oldRuntime);
    RestoreEnv("TMPDIR", oldTemp);
    RestoreEnv("HOME", oldHome);
    RestoreEnv("XDG_CACHE_HOME", oldCache);
}

}  // namespace

namespace {

TEST_F(QtWindows, CapsLockFollowsTheKey) {
    form->Show();
    QWidget* window = WindowOf("Qt test form");
    ASSERT_NE(window, nullptr);
    const bool before = CapsLockOn();
    // Each key click toggles the lock, so one click flips the state and a second brings back the
    // state from before.
    QTest::keyClick(window, Qt::Key_CapsLock);
    EXPECT_NE(CapsLockOn(), before);
    QTest::keyClick(window, Qt::Key_CapsLock);
    EXPECT_EQ(CapsLockOn(), before);
}

}  // namespace

namespace {

// The message loop ends when its program says so, not when the last window closes, and leaves
// Qt's rule as it found it for a program with Qt windows of its own that runs after it.
TEST_F(QtWindows, TheMessageLoopLeavesTheLastWindowRuleAsItFoundIt) {
    for (bool rule : {true, false}) {
        QApplication::setQuitOnLastWindowClosed(rule);
        // A zero-delay timer runs once the loop has started, so RunApplication returns only
        // because TerminateApplication was called.
        QTimer::singleShot(0, [] { TerminateApplication(); });
        RunApplication();
        // Both settings of the rule are tried, so that the loop can neither leave a fixed value
        // behind nor just flip the rule.
        EXPECT_EQ(QApplication::quitOnLastWindowClosed(), rule);
    }
    // Sets the rule back to true, Qt's default, for the tests that follow.
    QApplication::setQuitOnLastWindowClosed(true);
}

}  // namespace
