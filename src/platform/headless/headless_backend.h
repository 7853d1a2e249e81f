// The headless window back end for tests: forms painted in memory, input the test scripts, a
// clock the test moves (it drives timers and the tick count), queued message-box answers,
// settings kept in memory.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/form.h"
#include "platform/message_box.h"
#include "platform/settings_store.h"
#include "platform/window_backend.h"

namespace platform::headless {

// What the test can see of one form's window.
struct FormWindow {
    std::string Caption;  // UTF-8
    bool Visible = false;
    bool Maximized = false;
    Cursor ShownCursor = crDefault;
    int BroughtToFront = 0;  // how often the window was raised
    int MinClientWidth = 0;  // the least client size the form asked for
    int MinClientHeight = 0;
};

// A message box that was asked for, with the title it had and the answer it got.
struct ShownMessage {
    MessageBoxRequest Request;
    std::string Title;
    ModalResult Answer = ModalResult::None;
};

class HeadlessBackend : public WindowBackend {
  public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // --- The clock: starts at 1000 ms; GetTickCount follows it while this back end exists.
    uint32_t Now() const { return now_; }
    // Moves the clock forward, firing every timer that falls due on the way, in time order.
    void AdvanceClock(uint32_t milliseconds);

    // --- Scripted input, in form client coordinates or in a control's own pixels.
    void MouseDown(Form& form, int x, int y, MouseButton button = mbLeft, ShiftState shift = 0);
    void MouseMove(Form& form, int x, int y, ShiftState shift = 0);
    void MouseUp(Form& form, int x, int y, MouseButton button = mbLeft, ShiftState shift = 0);
    void Click(Form& form, int x, int y);
    void MouseDownOn(Control& control, int x, int y, MouseButton button = mbLeft,
                     ShiftState shift = 0);
    void MouseMoveOn(Control& control, int x, int y, ShiftState shift = 0);
    void MouseUpOn(Control& control, int x, int y, MouseButton button = mbLeft,
                   ShiftState shift = 0);
    void ClickOn(Control& control, int x, int y);
    void SetShiftDown(bool down) { shiftDown_ = down; }
    // The window's close button: the system asks the form to close; gives whether it closed.
    bool RequestClose(Form& form);
    // Input that arrives while the program handles its pending events: Events runs at the start
    // of every ProcessMessages (not again while it runs), until it is replaced or cleared.
    void SetPendingEvents(std::function<void()> events) { pendingEvents_ = std::move(events); }
    void SetCapsLock(bool on) { capsLock_ = on; }

    // --- Message boxes: answered from the queue, else Ok for OK boxes and DefaultAnswer for
    // Yes/No boxes (No unless set). Messages lists them in the order they opened.
    void QueueAnswer(ModalResult answer) { answers_.push_back(answer); }
    void SetDefaultAnswer(ModalResult answer) { defaultAnswer_ = answer; }
    const std::vector<ShownMessage>& Messages() const { return messages_; }
    void ClearMessages() {
        messages_.clear();
        ++messageClears_;
    }
    // Input that arrives while a box is up, as its own event loop takes it (timers, a close
    // request): Events runs in each box before it is answered, with that box's request, but not
    // in a box that opens while it runs; until it is replaced or cleared. Then the box handles
    // the pending events (SetPendingEvents) once, as ProcessMessages does.
    void SetEventsInMessageBox(std::function<void(const MessageBoxRequest&)> events) {
        boxEvents_ = std::move(events);
    }

    // --- Windows.
    // The window of a form (made with the form).
    const FormWindow& Window(const Form& form) const;
    // The pixels a form shows after its pending painting.
    RgbImage Capture(Form& form) { return form.Capture(); }
    void SetScreenSize(int width, int height) { workArea_ = TRect{0, 0, width, height}; }
    void SetBitsPerPixel(int bits) { bitsPerPixel_ = bits; }
    const std::string& Title() const { return title_; }
    bool QuitRequested() const { return quit_; }
    Cursor ScreenCursor() const { return screenCursor_; }

    // --- Settings: every store shares this map of "Key/Name" to value.
    std::map<std::string, std::string>& SettingValues() { return settings_; }
    std::set<std::string>& SettingKeys() { return keys_; }

    // --- Cursor resources that exist (3000 to 3021 at start).
    void SetCursorResources(std::set<int> ids) { cursorIds_ = std::move(ids); }

    // --- Single instance: names claimed in this process and their callbacks.
    bool InstanceClaimed(const std::string& name) const { return instances_.count(name) > 0; }

    // WindowBackend:
    std::unique_ptr<FormPeer> CreateFormPeer(Form& form) override;
    void ProcessMessages() override;
    void Run() override;
    void Quit() override { quit_ = true; }
    void StartTimer(Timer& timer, int interval) override;
    void StopTimer(Timer& timer) override;
    ModalResult ShowMessageBox(const MessageBoxRequest& request, const std::string& title) override;
    bool ShiftKeyDown() override { return shiftDown_; }
    bool CapsLockOn() override { return capsLock_; }
    std::unique_ptr<SettingsStorage> OpenSettings() override;
    bool ClaimInstance(const std::string& name, std::function<void()> onSecondStart) override;
    void SetApplicationTitle(const std::string& utf8) override { title_ = utf8; }
    bool CursorResourceExists(int resourceId) override { return cursorIds_.count(resourceId) > 0; }
    void DrawText(const RenderTarget& target, const TRect& rect, const TRect& clip,
                  const std::string& utf8, const FontSpec& font, Alignment alignment) override;
    int ScreenBitsPerPixel() override { return bitsPerPixel_; }
    TRect ScreenWorkArea() override { return workArea_; }
    void SetScreenCursor(Cursor cursor) override { screenCursor_ = cursor; }

  private:
    class Peer;
    struct TimerEntry {
        uint32_t interval = 0;
        uint64_t due = 0;
        uint64_t order = 0;
    };
    friend class Peer;

    uint32_t now_ = 1000;
    std::map<Timer*, TimerEntry> timers_;
    uint64_t timerOrder_ = 0;
    std::vector<Peer*> peers_;
    std::map<const Form*, FormWindow> windows_;
    std::deque<ModalResult> answers_;
    ModalResult defaultAnswer_ = ModalResult::No;
    std::vector<ShownMessage> messages_;
    uint64_t messageClears_ = 0;
    std::map<std::string, std::string> settings_;
    std::set<std::string> keys_;
    std::set<int> cursorIds_;
    std::map<std::string, std::function<void()>> instances_;
    std::string title_;
    TRect workArea_{0, 0, 1024, 768};
    int bitsPerPixel_ = 32;
    bool shiftDown_ = false;
    bool capsLock_ = false;
    bool quit_ = false;
    Cursor screenCursor_ = crDefault;
    std::function<void()> pendingEvents_;
    bool inPendingEvents_ = false;
    std::function<void(const MessageBoxRequest&)> boxEvents_;
    bool inBoxEvents_ = false;
};

// Installs a new headless back end (replacing any other) and gives it to the test.
HeadlessBackend& Install();

}  // namespace platform::headless
