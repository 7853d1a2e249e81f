// The main window: its layout, FormCreate's results, the tick, closing, the sound settings, the
// cursors, the piggy bank and the labels.
#include "engine/form_tlm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/file_size_limit.h"
#include "core/util.h"
#include "engine/image_access.h"
#include "engine/pack.h"
#include "engine/save_game.h"
#include "engine/thing.h"
#include "form_tlm_fixture.h"
#include "media/midi_player.h"
#include "media/text_area.h"
#include "media/wave_man.h"
#include "media/xb7_button.h"
#include "media/xb7_library.h"
#include "platform/bevel.h"
#include "platform/label.h"
#include "platform/paint_box.h"
#include "platform/panel.h"

namespace {

using formtest::FormTest;

class FormTLMTest : public FormTest {
  protected:
    std::map<std::string, std::string>& Settings() { return backend->SettingValues(); }
    static std::string Key(const std::string& name) {
        return name;  // the program's own key is the top of its settings
    }
};

TEST_F(FormTLMTest, FormCreateBuildsTheWindowAndEntersTheStartRoom) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(exitCode, 0);
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(backend->Title(), "Santa's Tillowmere");
    EXPECT_EQ(RoomID(), "LIVINGROOM");
    EXPECT_EQ(form->Caption(), "Dirudo's Cosy Hall");
    EXPECT_TRUE(backend->Window(*form).Visible);
    EXPECT_TRUE(backend->Window(*form).Maximized);
    EXPECT_TRUE(form->tmrTick.Enabled());
    EXPECT_EQ(form->tmrTick.Interval(), 55);
    EXPECT_EQ(ImageLibrary, form->Library.get());
    EXPECT_EQ(form->lblDucats->Caption(), "0 ducats");
    EXPECT_EQ(form->lblDucats->Font().Name, "Arial");
    EXPECT_FALSE(form->lblVersion->Visible());
    EXPECT_FALSE(form->taE->Visible());
    EXPECT_TRUE(form->taI->Visible());
    EXPECT_EQ(form->taI->GetText(), World->InfoText);
    ASSERT_NE(MidiPlayer, nullptr);
    ASSERT_NE(WaveMan, nullptr);
}

TEST_F(FormTLMTest, FormResizeCentresThePlayAreaOnTheMaximisedWindow) {
    backend->SetScreenSize(1024, 768);
    ASSERT_TRUE(Start());
    const int dx = (1024 - (528 + 105)) / 2;  // 195
    const int top = (768 - (336 + 117)) / 2;  // 157
    EXPECT_EQ(form->pnlFrame->Left(), dx);
    EXPECT_EQ(form->pnlFrame->Top(), top);
    EXPECT_EQ(form->pbxPack->Left(), 532 + dx);
    EXPECT_EQ(form->pbxPack->Top(), top);
    EXPECT_EQ(form->taI->Left(), 56 + dx);
    EXPECT_EQ(form->taI->Top(), 336 + top);
    EXPECT_EQ(form->taE->Left(), 63 + dx);
    EXPECT_EQ(form->pbxPig->Left(), 535 + dx);
    EXPECT_EQ(form->pbxPig->Top(), 387 + top);
    EXPECT_EQ(form->lblDucats->Left(), 552 + dx);
    EXPECT_EQ(form->btnRing->Left(), 8 + dx);
    EXPECT_EQ(form->btnDisk->Top(), 400 + top);
    EXPECT_EQ(form->lblVersion->Left(), 11 + dx);
    const TRect border = form->bvlBorder->BoundsRect();
    EXPECT_EQ(border.Left, dx - 32);
    EXPECT_EQ(border.Top, top - 32);
    EXPECT_EQ(border.Right - border.Left, 528 + 105 + 64);
    EXPECT_EQ(border.Bottom - border.Top, 336 + 117 + 64);
    // A second resize to the same size moves nothing.
    form->FormResize();
    EXPECT_EQ(form->pnlFrame->Left(), dx);
    EXPECT_EQ(form->pbxPack->Left(), 532 + dx);
}

TEST_F(FormTLMTest, AtItsLeastSizeTheWindowHoldsTheWholeLayout) {
    ASSERT_TRUE(Start());
    const auto& window = backend->Window(*form);
    const int width = window.MinClientWidth, height = window.MinClientHeight;
    ASSERT_GT(width, 0);
    form->SetClientSize(width, height);
    form->FormResize();
    const TRect client{0, 0, width, height};
    for (platform::Control* c : std::initializer_list<platform::Control*>{
             form->pnlFrame.get(), form->pbxPack.get(), form->taI.get(), form->taE.get(),
             form->pbxPig.get(), form->lblDucats.get(), form->btnRing.get(), form->btnDisk.get()}) {
        const TRect r = c->BoundsRect();
        EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= client.Right &&
                    r.Bottom <= client.Bottom)
            << c->Name() << " at (" << r.Left << ", " << r.Top << ")-(" << r.Right << ", "
            << r.Bottom << ") in a client area of " << width << " x " << height;
    }
}

TEST_F(FormTLMTest, TheTimerDrivesTheWorldClockInWholeIntervals) {
    ASSERT_TRUE(Start());
    const int32_t clock = World->Clock;
    Ticks(1);  // the first event only starts the count
    EXPECT_EQ(World->Clock, clock);
    Ticks(10);
    EXPECT_EQ(World->Clock, clock + 10);
    EXPECT_EQ(form->TickCounter.LastTick, backend->Now());
}

TEST_F(FormTLMTest, CapsLockShowsTheVersionLabel) {
    ASSERT_TRUE(Start());
    backend->SetCapsLock(true);
    Ticks(1);
    EXPECT_TRUE(form->lblVersion->Visible());
    EXPECT_EQ(form->lblVersion->Caption(), "V1.0");
    backend->SetCapsLock(false);
    Ticks(1);
    EXPECT_FALSE(form->lblVersion->Visible());
}

TEST_F(FormTLMTest, ClosingAsksUnlessTheGameAskedToQuit) {
    ASSERT_TRUE(Start());
    backend->QueueAnswer(platform::ModalResult::No);
    EXPECT_FALSE(form->Close());
    EXPECT_EQ(Messages(), std::vector<std::string>{"Do you really want to quit the game?"});
    EXPECT_NE(World->Pack, nullptr);
    backend->QueueAnswer(platform::ModalResult::Yes);
    EXPECT_TRUE(form->Close());
    EXPECT_EQ(World->Pack, nullptr);  // freed while the world still exists
    EXPECT_TRUE(backend->QuitRequested());
}

TEST_F(FormTLMTest, AQuitRequestedByTheGameClosesAtTheNextTickWithoutAsking) {
    ASSERT_TRUE(Start());
    World->SetFlag(wfQuitRequested);
    Ticks(1);
    EXPECT_TRUE(Messages().empty());
    EXPECT_FALSE(backend->Window(*form).Visible);
    EXPECT_TRUE(backend->QuitRequested());
}

// The flags that tell what the game was doing when it was saved stay in the file: a game saved
// while the quit was requested loads, and play goes on in the window.
TEST_F(FormTLMTest, AGameSavedWithTheQuitRequestedLoadsAndPlayGoesOn) {
    ASSERT_TRUE(Start());
    form->DiskButtonClick();
    ASSERT_EQ(RoomID(), "DISK");
    World->SetFlag(wfQuitRequested);
    World->SaveGameSlot('1');
    World->ClearFlag(wfQuitRequested);
    World->LoadGameSlot('1');
    Ticks(2);
    EXPECT_FALSE(World->HasFlag(wfQuitRequested));
    EXPECT_TRUE(backend->Window(*form).Visible);
    EXPECT_FALSE(backend->QuitRequested());
    form->DiskButtonClick();
    EXPECT_EQ(RoomID(), "LIVINGROOM");
}

// While a game is written or read, the window's close button, the disk and hint buttons and a
// click on a thing in the pack reach nothing: the game is written and read whole, with its
// ducats and things, and the first tick after asks the quit question as usual.
TEST_F(FormTLMTest, WhileAGameIsWrittenOrReadNoInputReachesItAndACloseWaits) {
    ASSERT_TRUE(Start());
    form->DiskButtonClick();
    ASSERT_EQ(RoomID(), "DISK");
    auto* gift = new TInvThing("LIVINGROOM", "GIFT", "present", TRect{0, 0, 48, 48});
    gift->SetLocation("*");  // carried
    World->Pack->AddAndLayout(gift);
    World->Pack->SetDucats(42);
    const TPoint giftAt{gift->Bounds.Left + 5, gift->Bounds.Top + 5};
    backend->ClickOn(*form->pbxPack, giftAt.X, giftAt.Y);  // at other times it is examined
    ASSERT_TRUE(World->MessageVisible);
    World->Say("");
    bool arrived = false;
    backend->SetPendingEvents([&] {
        if (arrived || !World->HasFlag(wfDiskBusy)) return;
        arrived = true;
        EXPECT_FALSE(backend->RequestClose(*form));
        backend->ClickOn(*form->pbxPack, giftAt.X, giftAt.Y);
        form->DiskButtonClick();
        form->HintButtonClick();
    });
    // The input arrives during the button's release.
    auto press = [&](int X, int Y) {
        arrived = false;
        backend->ClearMessages();
        backend->ClickOn(*World->View, X, Y);
        EXPECT_TRUE(arrived);
        EXPECT_EQ(Messages(), std::vector<std::string>{});
        EXPECT_EQ(RoomID(), "DISK");
        EXPECT_FALSE(World->MessageVisible);
        EXPECT_TRUE(backend->Window(*form).Visible);
    };
    const std::vector<std::string> question{"Do you really want to quit the game?"};

    backend->QueueAnswer(platform::ModalResult::No);
    press(50, 256);  // Save
    Ticks(1);
    EXPECT_EQ(Messages(), question);
    EXPECT_TRUE(backend->Window(*form).Visible);

    World->Pack->SetDucats(5);
    World->Pack->AddAndLayout(new TInvThing("LIVINGROOM", "LATER", "present", TRect{0, 0, 48, 48}));
    backend->QueueAnswer(platform::ModalResult::Yes);
    press(50, 62);  // slot 1
    ASSERT_NE(World->Pack, nullptr);
    EXPECT_EQ(World->Pack->Ducats, 42);
    EXPECT_NE(World->Pack->Find("GIFT"), nullptr);
    EXPECT_EQ(World->Pack->Find("LATER"), nullptr);
    Ticks(1);
    EXPECT_EQ(Messages(), question);
    EXPECT_FALSE(backend->Window(*form).Visible);
    EXPECT_TRUE(backend->QuitRequested());
    backend->SetPendingEvents(nullptr);

    // What the save wrote.
    World->Pack = std::make_unique<TPack>();
    World->LoadGameSlot('1');
    EXPECT_EQ(World->Pack->Ducats, 42);
    EXPECT_NE(World->Pack->Find("GIFT"), nullptr);
}

// A close that waits for a save or a load, and a close or a quit that arrives while a box is up,
// wait for the box as well: ticks run while it is up, but its text is read before the quit
// question comes, and the window stays until the box is closed.
TEST_F(FormTLMTest, ACloseWaitsForEveryMessageBoxOpenAtTheTime) {
    ASSERT_TRUE(Start());
    form->DiskButtonClick();
    ASSERT_EQ(RoomID(), "DISK");
    const std::string question = "Do you really want to quit the game?";
    struct Case {
        const char* name;
        std::string box;       // the text the box begins with
        bool closeInDiskWork;  // the close arrives while the game is written or read
        bool closeInBox;       // the close arrives while the box is up
        bool quitInBox;        // the game asks to quit while the box is up
        std::function<void()> act;
    };
    auto press = [&](int X, int Y) { backend->ClickOn(*World->View, X, Y); };
    const std::vector<Case> cases = {
        {"failed save", LoadStr(kSaveFailed), true, false, false,
         [&] {
             FileSizeLimit full(1);
             press(50, 256);  // Save
         }},
        {"failed load", LoadStr(kLoadFailed), true, false, false,
         [&] {
             press(50, 256);  // saved into slot 1, then damaged
             std::filesystem::resize_file("TLM_sg1.dat", 100);
             press(50, 62);
         }},
        {"close during a data error", "Quit game?", false, true, false,
         [&] { World->QuitPrompt("Image \"livroomZ\" does not exist"); }},
        {"quit during a box", "Quit game?", false, false, true,
         [&] { World->QuitPrompt("Image \"livroomZ\" does not exist"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->ClearMessages();
        bool closed = false, boxUp = false;
        backend->SetPendingEvents([&] {
            const bool now = c.closeInDiskWork ? World->HasFlag(wfDiskBusy)
                                               : c.closeInBox && platform::MessageBoxShown();
            if (closed || !now) return;
            closed = true;
            EXPECT_FALSE(backend->RequestClose(*form));
        });
        backend->SetEventsInMessageBox([&](const platform::MessageBoxRequest& Box) {
            if (Box.Text.rfind(c.box, 0) != 0) return;
            boxUp = true;
            if (c.quitInBox) World->SetFlag(wfQuitRequested);
            Ticks(3);
            ASSERT_FALSE(Messages().empty());
            EXPECT_EQ(Messages().back().rfind(c.box, 0), 0u) << Messages().back();
            EXPECT_TRUE(backend->Window(*form).Visible);
        });
        c.act();
        EXPECT_TRUE(boxUp);
        EXPECT_EQ(closed, c.closeInDiskWork || c.closeInBox);
        backend->SetPendingEvents(nullptr);
        backend->SetEventsInMessageBox(nullptr);
        ASSERT_FALSE(Messages().empty());
        EXPECT_EQ(Messages().back().rfind(c.box, 0), 0u) << Messages().back();
        EXPECT_TRUE(backend->Window(*form).Visible);

        // The first tick after the box: the question (answered No), or the close the game asked
        // for; once only.
        const size_t shown = Messages().size();
        Ticks(2);
        if (c.quitInBox) {
            EXPECT_EQ(Messages().size(), shown);
            EXPECT_FALSE(backend->Window(*form).Visible);
        } else {
            EXPECT_EQ(Messages().size(), shown + 1);
            EXPECT_EQ(Messages().back(), question);
            EXPECT_TRUE(backend->Window(*form).Visible);
        }
    }
}

TEST_F(FormTLMTest, WithoutSettingsBothSwitchesAreOnAndTheKeyIsMade) {
    ASSERT_TRUE(Start());
    EXPECT_TRUE(SoundOn);
    EXPECT_TRUE(MusicOn);
    platform::SettingsStore store;
    EXPECT_TRUE(store.OpenKey(platform::SettingsStore::kProgramKey, false));
}

TEST_F(FormTLMTest, TheSwitchesComeFromTheSettingsThenTheCommandLine) {
    struct Case {
        std::vector<std::string> params;
        const char* sound;  // stored values before the start; nullptr: none
        const char* music;
        bool soundOn, musicOn;
    };
    const Case cases[] = {
        {{}, "false", "true", false, true},
        {{}, "true", "false", true, false},
        {{"nosound"}, "true", "true", false, false},
        {{"NoMidi"}, nullptr, nullptr, true, false},
        {{"x", "NOWAVE"}, nullptr, nullptr, false, true},
        {{}, "garbage", "false", true, true},  // an unreadable value ends the reading
    };
    for (const Case& c : cases) {
        backend = &platform::headless::Install();
        if (c.sound) Settings()[Key("Enable sound")] = c.sound;
        if (c.music) Settings()[Key("Enable music")] = c.music;
        ASSERT_TRUE(Start(c.params));
        EXPECT_EQ(SoundOn, c.soundOn) << testing::PrintToString(c.params) << c.sound;
        EXPECT_EQ(MusicOn, c.musicOn) << testing::PrintToString(c.params);
        EXPECT_EQ(form->Midi->Enabled, c.musicOn && midi.DevicePresent());
        EXPECT_EQ(form->Waves->Enabled, c.soundOn && wave.DevicePresent());
        form.reset();
    }
}

TEST_F(FormTLMTest, AtExitTheSwitchesAreSavedFromThePlayersState) {
    ASSERT_TRUE(Start({"NOSOUND"}));
    form.reset();
    EXPECT_EQ(Settings()[Key("Enable sound")], "0");
    EXPECT_EQ(Settings()[Key("Enable music")], "0");
}

TEST_F(FormTLMTest, CursorsAreInstalledWithTheGoAndTakeResourcesSwapped) {
    ASSERT_TRUE(Start());
    EXPECT_EQ(platform::Screen::CursorShape(1), 3000);
    EXPECT_EQ(platform::Screen::CursorShape(3), 3003);
    EXPECT_EQ(platform::Screen::CursorShape(4), 3002);
    EXPECT_EQ(platform::Screen::CursorShape(22), 3021);
}

TEST_F(FormTLMTest, AMissingCursorResourceSkipsTheRest) {
    std::set<int> ids;
    for (int id = 3000; id <= 3021; ++id)
        if (id != 3005) ids.insert(id);
    backend->SetCursorResources(ids);
    ASSERT_TRUE(Start());
    EXPECT_EQ(platform::Screen::CursorShape(5), 3004);
    EXPECT_EQ(platform::Screen::CursorShape(6), 0);
    EXPECT_EQ(platform::Screen::CursorShape(7), 0);
    EXPECT_TRUE(Messages().empty());
}

TEST_F(FormTLMTest, ThePiggyBankIsComposedOverTheTileAndMadeAgainAfterAMove) {
    ASSERT_TRUE(Start());
    backend->Capture(*form);
    ASSERT_NE(form->PigImage, nullptr);
    uint16_t w = 0, h = 0;
    form->Library->GetImageSize(form->PigImage, w, h);
    EXPECT_EQ(w, 89);
    EXPECT_EQ(h, 50);
    form->FormResize();
    EXPECT_EQ(form->PigImage, nullptr);
    backend->Capture(*form);
    EXPECT_NE(form->PigImage, nullptr);
}

TEST_F(FormTLMTest, TheHintButtonFollowsTheWorld) {
    ASSERT_TRUE(Start());
    World->EnableHintButton(false);
    EXPECT_FALSE(form->btnRing->Enabled());
    World->EnableHintButton(true);
    EXPECT_TRUE(form->btnRing->Enabled());
}

TEST_F(FormTLMTest, TheMessageAreaShowsWhatTheWorldSays) {
    ASSERT_TRUE(Start());
    World->Say("Hello there");
    EXPECT_TRUE(form->taE->Visible());
    EXPECT_EQ(form->taE->GetText(), "Hello there");
    World->Say("");
    EXPECT_FALSE(form->taE->Visible());
}

}  // namespace
