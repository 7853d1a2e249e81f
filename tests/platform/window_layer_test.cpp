// The window layer on the headless back end: mouse road, painting through the display palette,
// panels, timers, cursors, message boxes, settings and the single instance.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/application.h"
#include "platform/bevel.h"
#include "platform/exception.h"
#include "platform/form.h"
#include "platform/graphic_control.h"
#include "platform/headless/headless_backend.h"
#include "platform/key_state.h"
#include "platform/message_box.h"
#include "platform/paint_box.h"
#include "platform/palette.h"
#include "platform/panel.h"
#include "platform/screen.h"
#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "platform/tick_count.h"
#include "platform/timer.h"

using namespace platform;

namespace {

// Drives forms and controls on the headless back end, which lets a test press the mouse, advance a
// clock, capture window pixels and queue message-box answers. The fixture installs that back end
// and makes a 200 by 150 form coloured 0x102030 for each test; teardown frees the form and removes
// any responder so no test leaks into the next. MouseLog records each mouse event a control
// receives as text, and Swatch fills its clip with one palette index and counts its paints. The
// tests cover routing, painting, palettes, scopes, panels, timers, cursors, dialogs, settings,
// single instance, closing, maximising and key state.
struct MouseLog {
    std::vector<std::string> events;
    void Hook(Control& c, const std::string& name) {
        c.OnMouseDown = [this, name](Control&, MouseButton b, ShiftState s, int x, int y) {
            events.push_back(name + " down " + std::to_string(b) + " " + std::to_string(s) + " " +
                             std::to_string(x) + "," + std::to_string(y));
        };
        c.OnMouseMove = [this, name](Control&, ShiftState, int x, int y) {
            events.push_back(name + " move " + std::to_string(x) + "," + std::to_string(y));
        };
        c.OnMouseUp = [this, name](Control&, MouseButton, ShiftState, int x, int y) {
            events.push_back(name + " up " + std::to_string(x) + "," + std::to_string(y));
        };
        c.OnClick = [this, name](Control&) { events.push_back(name + " click"); };
    }
};

// A graphic control that fills itself with one colour index.
class Swatch : public GraphicControl {
  public:
    using GraphicControl::GraphicControl;
    // The palette index painted into every pixel; through the starting grey ramp, index 10 shows
    // as 0x0A0A0A.
    uint8_t index = 0;
    // Counts Paint calls so a test can see that the control was painted again.
    int paints = 0;

  protected:
    void Paint() override {
        ++paints;
        // The clip is in the control's own coordinates; adding the canvas origin places each pixel
        // where the control lies on the shared canvas.
        TRect clip = CanvasClipRect();
        for (int y = clip.Top; y < clip.Bottom; ++y)
            for (int x = clip.Left; x < clip.Right; ++x)
                Canvas().SetPixel(x + Canvas().OriginX(), y + Canvas().OriginY(), index);
    }
};

Palette RampPalette() {
    Palette p;
    for (int i = 0; i < 256; ++i) {
        // Entry i becomes red i, green 255 - i, blue 7, so index 3 shows as 0x03FC07, as the
        // palette test expects.
        p.SetEntry(i, PaletteEntry{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), 7, 0});
    }
    return p;
}

class WindowLayer : public ::testing::Test {
  protected:
    void SetUp() override {
        // Install returns the back end by reference; its address is kept so each test can drive
        // it.
        backend = &headless::Install();
        form = std::make_unique<Form>();
        form->SetClientSize(200, 150);
        form->SetColor(0x102030);
    }
    void TearDown() override {
        form.reset();
        // A responder left by one test would otherwise answer the boxes of the next.
        SetMessageBoxResponder(nullptr);
    }
    headless::HeadlessBackend* backend = nullptr;
    std::unique_ptr<Form> form;
};

TEST_F(WindowLayer, MouseRoadReachesTheControlUnderThePointerInItsOwnPixels) {
    Panel panel(form.get());
    panel.SetBounds(20, 10, 100, 80);
    PaintBox box(&panel);
    box.SetBounds(8, 8, 50, 40);
    Swatch tile(form.get());
    tile.SetBounds(0, 0, 200, 150);
    // Disabled, the full-size tile is passed over by the mouse, so the press at 5,5 reaches the
    // form beneath it.
    tile.SetEnabled(false);  // takes no mouse input: the form gets it
    MouseLog log;
    log.Hook(box, "box");
    log.Hook(*form, "form");
    form->Show();

    // Form point 30,20 lies in the panel at 20,10 and in the box at 8,8 within it, so the box sees
    // 30 - 20 - 8 = 2 and 20 - 10 - 8 = 2.
    backend->MouseDown(*form, 30, 20, mbRight, ssRight | ssShift);
    // The box took the capture on the press; the move converts the same way: 150 - 28 = 122 and
    // 140 - 18 = 122.
    backend->MouseMove(*form, 150, 140);  // captured: still the box, outside its area
    backend->MouseUp(*form, 150, 140, mbRight);
    backend->MouseDown(*form, 5, 5);
    backend->MouseUp(*form, 5, 5);
    // Only the left press and release over the form yields a click; the right-button round trip on
    // the box yields none.
    std::vector<std::string> want = {"box down 1 " + std::to_string(ssRight | ssShift) + " 2,2",
                                     "box move 122,122",
                                     "box up 122,122",
                                     "form down 0 0 5,5",
                                     "form up 5,5",
                                     "form click"};
    EXPECT_EQ(log.events, want);
}

TEST_F(WindowLayer, ClickNeedsTheLeftButtonReleasedOverTheSameEnabledControl) {
    PaintBox box(form.get());
    box.SetBounds(10, 10, 20, 20);
    int clicks = 0;
    box.OnClick = [&](Control&) { ++clicks; };
    form->Show();
    // Click presses and releases at the same point.
    backend->Click(*form, 15, 15);
    EXPECT_EQ(clicks, 1);
    backend->MouseDown(*form, 15, 15);
    backend->MouseUp(*form, 50, 50);  // released elsewhere
    EXPECT_EQ(clicks, 1);
    // A right-button round trip over the box gives no click.
    backend->MouseDown(*form, 15, 15, mbRight);
    backend->MouseUp(*form, 15, 15, mbRight);
    EXPECT_EQ(clicks, 1);
    // Disabled, the box takes no mouse input, so its handler is not reached.
    box.SetEnabled(false);
    backend->Click(*form, 15, 15);
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowLayer, ControlFreedDuringItsOwnMouseDownIsForgotten) {
    auto box = std::make_unique<PaintBox>(form.get());
    box->SetBounds(0, 0, 50, 50);
    // The handler frees its own control during the press; the form must drop its capture instead
    // of keeping a pointer to it.
    box->OnMouseDown = [&](Control&, MouseButton, ShiftState, int, int) { box.reset(); };
    form->Show();
    backend->MouseDown(*form, 10, 10);
    EXPECT_EQ(form->MouseCapture(), nullptr);
    backend->MouseUp(*form, 10, 10);  // goes to the form, no crash
}

TEST_F(WindowLayer, PaintBoxShowsItsBufferThroughTheRealisedPalette) {
    PaintBox box(form.get());
    box.SetBounds(10, 20, 30, 10);
    std::vector<TRect> clips;
    box.OnPaint = [&](PaintBox& b) {
        // Each paint records its clip, showing which area it covered.
        clips.push_back(b.Canvas().ClipRect());
        b.Canvas().Fill(3);
    };
    form->Show();
    RgbImage shot = backend->Capture(*form);
    ASSERT_EQ(clips.size(), 1u);
    // The first paint covers the whole box, in its own coordinates from 0,0.
    EXPECT_EQ(clips[0], (TRect{0, 0, 30, 10}));
    EXPECT_EQ(shot.Rgb(10, 20), 0x030303u);  // the start palette is a grey ramp
    EXPECT_EQ(shot.Rgb(9, 20), 0x102030u);   // the form's colour around it

    Palette palette = RampPalette();
    form->Canvas().SelectPalette(&palette);
    // The first realisation maps all 256 entries; an immediate second one finds nothing new and
    // returns 0.
    EXPECT_EQ(Screen::RealizePalette(form->Canvas()), 256);
    EXPECT_EQ(Screen::RealizePalette(form->Canvas()), 0);
    shot = backend->Capture(*form);
    EXPECT_EQ(shot.Rgb(10, 20), 0x03FC07u);
    EXPECT_EQ(clips.size(), 1u);  // a new palette shows the buffer again without painting it

    // Invalidating a small rect and running messages paints only that rect, which arrives as the
    // clip.
    box.InvalidateRect(TRect{5, 5, 8, 7});
    backend->ProcessMessages();
    ASSERT_EQ(clips.size(), 2u);
    EXPECT_EQ(clips[1], (TRect{5, 5, 8, 7}));
}

TEST_F(WindowLayer, DrawingOutsidePaintingShowsAfterTheEvent) {
    PaintBox box(form.get());
    box.SetBounds(0, 0, 40, 40);
    form->Show();
    backend->ProcessMessages();
    Timer timer;
    timer.SetInterval(55);
    // The timer draws on the box canvas outside any paint event; the pixel must reach the screen
    // once the event ends.
    timer.OnTimer = [&](Timer&) { box.Canvas().SetPixel(4, 5, 200); };
    timer.SetEnabled(true);
    // 60 ms passes the 55 ms interval once.
    backend->AdvanceClock(60);
    // ScreenPixels is row by row at the form width of 200, so pixel 4,5 is at 5 * 200 + 4; index
    // 200 through the grey ramp is 0xC8C8C8.
    EXPECT_EQ(form->ScreenPixels()[5 * 200 + 4] & 0xFFFFFF, 0xC8C8C8u);
}

TEST_F(WindowLayer, GraphicControlsPaintOnTheFormCanvasInOrder) {
    // Made in this order, back is painted first and front over it.
    Swatch back(form.get()), front(form.get());
    back.index = 10;
    back.SetBounds(0, 0, 100, 100);
    front.index = 20;
    front.SetBounds(50, 50, 20, 20);
    form->Show();
    RgbImage shot = backend->Capture(*form);
    // 49,49 is back alone, 50,50 is front's index 20 (0x141414), and 150,50 lies outside both and
    // shows the form colour.
    EXPECT_EQ(shot.Rgb(49, 49), 0x0A0A0Au);
    EXPECT_EQ(shot.Rgb(50, 50), 0x141414u);
    EXPECT_EQ(shot.Rgb(150, 50), 0x102030u);
    // SendToBack puts front under back, so back's colour shows at 50,50.
    front.SendToBack();
    shot = backend->Capture(*form);
    EXPECT_EQ(shot.Rgb(50, 50), 0x0A0A0Au);
    int before = back.paints;
    // Hiding front invalidates its area, so back is painted again once messages run.
    front.Hide();
    backend->ProcessMessages();
    EXPECT_GT(back.paints, before);  // what lay under it is painted again
}

TEST(ClipScope, GivesBackTheWholeClipAndTheOriginAlsoWhenPaintingThrows) {
    DeviceContext dc(40, 30);
    dc.SetOrigin(2, 3);
    {
        // The clip is cut to the context, right 50 becoming 40; with no origin given the origin
        // stays 2,3.
        ClipScope scope(dc, TRect{5, 6, 50, 20});
        EXPECT_EQ(dc.ClipRect(), (TRect{5, 6, 40, 20}));
        EXPECT_EQ(dc.OriginX(), 2);
    }
    EXPECT_EQ(dc.ClipRect(), (TRect{0, 0, 40, 30}));
    try {
        // With an origin given, the scope sets it; the throw shows the scope's end restores clip
        // and origin while unwinding.
        ClipScope scope(dc, TRect{1, 1, 4, 4}, TPoint{7, 8});
        EXPECT_EQ(dc.OriginX(), 7);
        EXPECT_EQ(dc.OriginY(), 8);
        throw Exception("paint failed");
    } catch (const Exception&) {
    }
    EXPECT_EQ(dc.ClipRect(), (TRect{0, 0, 40, 30}));
    EXPECT_EQ(dc.OriginX(), 2);
    EXPECT_EQ(dc.OriginY(), 3);
}

TEST(PaletteScope, SelectsThePaletteBeforeAgainAlsoWhenPaintingThrows) {
    DeviceContext dc(4, 4);
    Palette first, second;
    dc.SelectPalette(&first);
    try {
        // The scope selects second and, while the throw unwinds, selects first again.
        PaletteScope selected(dc, &second);
        EXPECT_EQ(dc.SelectedPalette(), &second);
        throw Exception("paint failed");
    } catch (const Exception&) {
    }
    EXPECT_EQ(dc.SelectedPalette(), &first);
}

TEST_F(WindowLayer, PanelBevelsBorderAndClientAlignment) {
    Panel panel(form.get());
    panel.SetBounds(10, 10, 40, 30);
    panel.SetColor(clTeal);
    panel.SetBevelOuter(BevelCut::Raised);
    panel.SetBevelInner(BevelCut::Lowered);
    panel.SetBevelWidth(2);
    panel.SetBorderWidth(4);
    PaintBox inner(&panel);
    inner.SetAlign(Align::Client);
    // Outer bevel 2, border 4 and inner bevel 2 inset each side by 8: right 40 - 8 = 32 and bottom
    // 30 - 8 = 22.
    EXPECT_EQ(inner.BoundsRect(), (TRect{8, 8, 32, 22}));
    panel.SetWidth(50);
    // Widening the panel to 50 realigns the client child at once, giving right 42.
    EXPECT_EQ(inner.BoundsRect(), (TRect{8, 8, 42, 22}));
    // Hidden so the capture shows the panel's own face and bevels.
    inner.Hide();
    form->Show();
    RgbImage shot = backend->Capture(*form);
    EXPECT_EQ(shot.Rgb(10, 10), clBtnHighlight);  // outer raised: light top-left
    EXPECT_EQ(shot.Rgb(59, 39), clBtnShadow);     // dark bottom-right
    // 13 is 3 past the panel's left edge: past the 2-wide outer bevel and inside the 4-wide
    // border.
    EXPECT_EQ(shot.Rgb(13, 13), clTeal);          // the border
    EXPECT_EQ(shot.Rgb(16, 16), clBtnShadow);     // inner lowered: dark top-left
    // 30,25 is inside every edge, on the teal face.
    EXPECT_EQ(shot.Rgb(30, 25), clTeal);
}

TEST_F(WindowLayer, TimersFireOnTheTestClockAndTheTickCountFollows) {
    Timer timer;
    int fired = 0;
    uint32_t lastTick = 0;
    timer.OnTimer = [&](Timer&) {
        ++fired;
        lastTick = GetTickCount();
    };
    timer.SetInterval(55);
    backend->AdvanceClock(200);
    EXPECT_EQ(fired, 0);  // not enabled
    timer.SetEnabled(true);
    uint32_t start = backend->Now();
    // At a 55 ms interval, 170 ms fires at 55, 110 and 165: three times, the last reading start +
    // 165.
    backend->AdvanceClock(170);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(lastTick, start + 165);
    // GetTickCount follows the back end's test clock rather than real time.
    EXPECT_EQ(GetTickCount(), start + 170);
    timer.SetEnabled(false);
    backend->AdvanceClock(500);
    EXPECT_EQ(fired, 3);
}

TEST_F(WindowLayer, CursorsPerControlAndTheScreenCursorAboveThem) {
    PaintBox box(form.get());
    box.SetBounds(0, 0, 50, 50);
    // The shown cursor follows the control under the pointer: 5 over the box, crDefault over the
    // bare form.
    box.SetCursor(5);
    form->Show();
    backend->MouseMove(*form, 10, 10);
    EXPECT_EQ(backend->Window(*form).ShownCursor, 5);
    backend->MouseMove(*form, 100, 100);
    EXPECT_EQ(backend->Window(*form).ShownCursor, crDefault);
    // A screen cursor other than crDefault shows above every control's; setting crDefault hands
    // the choice back to the controls.
    Screen::SetCursor(crHourGlass);
    EXPECT_EQ(backend->Window(*form).ShownCursor, crHourGlass);
    Screen::SetCursor(crDefault);

    int moves = 0;
    box.OnMouseMove = [&](Control& c, ShiftState, int, int) {
        ++moves;
        c.SetCursor(7);
    };
    backend->MouseMove(*form, 20, 20);
    // RefreshCursor runs the move handler again, so moves reaches 2 and the cursor 7 set inside
    // the handler is shown.
    Screen::RefreshCursor();
    EXPECT_EQ(moves, 2);
    EXPECT_EQ(backend->Window(*form).ShownCursor, 7);

    // 3000 comes back as given, while 2999 yields 0.
    EXPECT_EQ(LoadCursorResource(3000), 3000);
    EXPECT_EQ(LoadCursorResource(2999), 0);
}

TEST_F(WindowLayer, MessageBoxesAreAnsweredByTheResponderOrTheBackEnd) {
    // Bytes 0x93 and 0x94 in the title reach the back end as the UTF-8 quotes checked below.
    SetApplicationTitle("Title \x93quoted\x94");
    // One queued answer serves the first box; with the queue empty, the second YesNo box gets No
    // and the Ok-only box gets Ok.
    backend->QueueAnswer(ModalResult::Yes);
    EXPECT_EQ(MessageDlg("Quit?", MsgDlgType::Confirmation, MsgDlgButtons::YesNo),
              ModalResult::Yes);
    EXPECT_EQ(MessageDlg("Quit?", MsgDlgType::Confirmation, MsgDlgButtons::YesNo), ModalResult::No);
    EXPECT_EQ(MessageDlg("Oops", MsgDlgType::Error, MsgDlgButtons::Ok), ModalResult::Ok);
    ASSERT_EQ(backend->Messages().size(), 3u);
    EXPECT_EQ(backend->Messages()[2].Request.Text, "Oops");
    EXPECT_EQ(backend->Messages()[2].Title, "Title \xE2\x80\x9Cquoted\xE2\x80\x9D");

    std::vector<std::string> asked;
    // With a responder set, it answers instead of the back end, so the back end's list stays at
    // three.
    SetMessageBoxResponder([&](const MessageBoxRequest& r) {
        asked.push_back(r.Text);
        return ModalResult::Yes;
    });
    EXPECT_EQ(MessageDlg("Sure?", MsgDlgType::Warning, MsgDlgButtons::YesNo), ModalResult::Yes);
    EXPECT_EQ(asked, std::vector<std::string>{"Sure?"});
    EXPECT_EQ(backend->Messages().size(), 3u);
}

// A box is up from the call until it answers, also when the answer fails; events that arrive
// while it is up may open another box, which is listed after it with its own answer.
TEST_F(WindowLayer, WhileABoxIsUpEventsArriveAndTheBoxIsKnownToBeShown) {
    EXPECT_FALSE(MessageBoxShown());
    std::vector<bool> shownInside;
    // The handler runs while a box is up and opens a second box from inside the first.
    backend->SetEventsInMessageBox([&](const MessageBoxRequest& r) {
        shownInside.push_back(MessageBoxShown());
        if (r.Text == "Saving failed") {
            EXPECT_EQ(MessageDlg("Quit?", MsgDlgType::Confirmation, MsgDlgButtons::YesNo),
                      ModalResult::Yes);
        }
    });
    // The nested box is answered while the outer one is still up, so it takes the queued Yes and
    // the Ok-only outer box gets Ok.
    backend->QueueAnswer(ModalResult::Yes);
    EXPECT_EQ(MessageDlg("Saving failed", MsgDlgType::Error, MsgDlgButtons::Ok), ModalResult::Ok);
    EXPECT_EQ(shownInside, std::vector<bool>{true});  // not again in the box it opened
    EXPECT_FALSE(MessageBoxShown());
    // The outer box is listed first even though it answered last.
    ASSERT_EQ(backend->Messages().size(), 2u);
    EXPECT_EQ(backend->Messages()[0].Request.Text, "Saving failed");
    EXPECT_EQ(backend->Messages()[0].Answer, ModalResult::Ok);
    EXPECT_EQ(backend->Messages()[1].Request.Text, "Quit?");
    EXPECT_EQ(backend->Messages()[1].Answer, ModalResult::Yes);
    backend->SetEventsInMessageBox(nullptr);

    SetMessageBoxResponder([&](const MessageBoxRequest&) -> ModalResult {
        EXPECT_TRUE(MessageBoxShown());
        // Even when the responder throws, MessageBoxShown must be false again afterwards.
        throw Exception("no answer");
    });
    EXPECT_THROW(MessageDlg("Sure?", MsgDlgType::Warning, MsgDlgButtons::YesNo), Exception);
    EXPECT_FALSE(MessageBoxShown());
}

TEST_F(WindowLayer, SettingsStoreKeysAndBooleanValues) {
    SettingsStore store;
    // Opening without create fails while the key does not exist yet.
    EXPECT_FALSE(store.OpenKey("Software\\Qem! Software\\TLM", false));
    ASSERT_TRUE(store.OpenKey("Software\\Qem! Software\\TLM", true));
    // Reading a value never written raises rather than giving false.
    EXPECT_THROW(store.ReadBool("Enable sound"), Exception);
    store.WriteBool("Enable sound", false);
    store.WriteBool("Enable music", true);
    store.CloseKey();
    // After CloseKey no key is open, so writing raises.
    EXPECT_THROW(store.WriteBool("x", true), Exception);

    SettingsStore other;
    // A leading backslash names the same key.
    ASSERT_TRUE(other.OpenKey("\\Software\\Qem! Software\\TLM", false));
    EXPECT_FALSE(other.ReadBool("Enable sound"));
    EXPECT_TRUE(other.ReadBool("Enable music"));
    // false is stored as the string 0.
    EXPECT_EQ(backend->SettingValues().at("Enable sound"), "0");
    other.WriteString("Enable sound", "maybe");
    // A stored text that is no boolean raises on ReadBool.
    EXPECT_THROW(other.ReadBool("Enable sound"), Exception);
}

TEST_F(WindowLayer, SecondStartTellsTheFirstCopy) {
    int told = 0;
    // The first claim wins; the second, under the same name, fails and makes the first claimant's
    // callback run once.
    EXPECT_TRUE(ClaimSingleInstance("Check for TLM instance", [&] { ++told; }));
    EXPECT_FALSE(ClaimSingleInstance("Check for TLM instance", [] {}));
    EXPECT_EQ(told, 1);
}

TEST_F(WindowLayer, CloseAsksTheFormAndTheFirstFormEndsTheLoop) {
    bool allow = false;
    int closed = 0;
    // OnCloseQuery can refuse: with allow false, Close returns false and the form stays shown.
    form->OnCloseQuery = [&](Form&, bool& canClose) { canClose = allow; };
    form->OnClose = [&](Form&) { ++closed; };
    form->Show();
    EXPECT_FALSE(form->Close());
    EXPECT_TRUE(form->Visible());
    EXPECT_FALSE(backend->QuitRequested());
    allow = true;
    // The back end's own close request goes through the same query; now allowed, the form hides,
    // OnClose runs once and, as the first form, it asks the loop to quit.
    EXPECT_TRUE(form->BackendCloseRequest());
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(backend->QuitRequested());
}

TEST_F(WindowLayer, MaximiseTakesTheScreenAndSendsResize) {
    backend->SetScreenSize(800, 600);
    int resizes = 0;
    // Resize must fire once, with the screen width already in place.
    form->OnResize = [&](Form& f) {
        ++resizes;
        EXPECT_EQ(f.ClientWidth(), 800);
    };
    // The caption's byte 0xE9 reaches the back end as UTF-8, as checked below.
    form->SetCaption("Caf\xE9");
    form->Maximize();
    form->Show();
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(form->ClientHeight(), 600);
    EXPECT_TRUE(backend->Window(*form).Maximized);
    EXPECT_EQ(backend->Window(*form).Caption, "Caf\xC3\xA9");
}

TEST_F(WindowLayer, KeyState) {
    EXPECT_FALSE(ShiftKeyDown());
    // The back end supplies the key state that ShiftKeyDown and CapsLockOn read.
    backend->SetShiftDown(true);
    backend->SetCapsLock(true);
    EXPECT_TRUE(ShiftKeyDown());
    EXPECT_TRUE(CapsLockOn());
}

}  // namespace
