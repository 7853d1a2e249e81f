// Each program's message loop ends when its window closes, in every way the window closes, so
// that the program ends and gives up its one-copy lock.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>

#include "engine/world.h"
#include "game_driver.h"
#include "hint/qt/hint_dialogs.h"
#include "hint/qt/hint_program.h"
#include "platform/application.h"

namespace {

// Runs Loop with Close posted into it; true when Loop returned before a watchdog had to end it.
bool EndsAfter(const std::function<void()>& Close, const std::function<void()>& Loop) {
    bool stuck = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [&stuck] {
        stuck = true;
        QCoreApplication::quit();
    });
    watchdog.start(10000);
    QTimer::singleShot(200, Close);
    Loop();
    return !stuck;
}

TEST(ProgramEndE2ETest, GameEndsWhenItsWindowClosesInEveryWay) {
    const std::function<void(e2e::GameDriver&)> ways[] = {
        // The window's close button, and Yes to the quit question.
        [](e2e::GameDriver& game) {
            game.Answers.push_back(platform::ModalResult::Yes);
            game.Window()->close();
        },
        // The game's own quit (the load/save room's Quit, or Yes to an error's quit question).
        [](e2e::GameDriver&) { World->SetFlag(wfQuitRequested); },
    };
    int way = 0;
    for (const auto& close : ways) {
        SCOPED_TRACE(way);
        e2e::GameDriver game("GameEnds" + std::to_string(way++));
        ASSERT_TRUE(game.Start());
        EXPECT_TRUE(EndsAfter([&] { close(game); }, [] { platform::RunApplication(); }));
        EXPECT_FALSE(game.Window());
    }
}

TEST(ProgramEndE2ETest, HintBrowserEndsWhenItsWindowCloses) {
    e2e::GameDriver folder("HintEnds");  // the install folder and a private one-copy lock
    HintModalHook = [](QDialog&) {};     // the about box, shown on opening and on closing
    int result = -1;
    EXPECT_TRUE(EndsAfter(
        [] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window->isVisible()) window->close();
        },
        [&result] { result = RunHintBrowser(); }));
    EXPECT_EQ(result, 0);
    HintModalHook = nullptr;
}

}  // namespace
