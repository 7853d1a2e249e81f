// The headless window back end.
#include "platform/headless/headless_backend.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/exception.h"
#include "platform/screen.h"
#include "platform/tick_count.h"
#include "platform/timer.h"

namespace platform::headless {

namespace {
// The back end that HeadlessTicks reads. Each constructor sets it, and only that same instance's
// destructor clears it.
HeadlessBackend* current = nullptr;

// Marks a handler of scripted input as running, until it returns or throws.
class Running {
  public:
    // Sets the flag now and clears it in the destructor, so a handler that throws still leaves it
    // false.
    explicit Running(bool& Flag) : flag_(Flag) { flag_ = true; }
    ~Running() { flag_ = false; }
    Running(const Running&) = delete;
    Running& operator=(const Running&) = delete;

  private:
    bool& flag_;
};

// The tick count source; 0 when no back end is current.
uint32_t HeadlessTicks() {
    return current ? current->Now() : 0;
}

// Holds the back end's maps by reference, so every store opened shares one set of values and keys.
// A store must not outlive its back end.
class MemoryStorage : public SettingsStorage {
  public:
    MemoryStorage(std::map<std::string, std::string>& values, std::set<std::string>& keys)
        : values_(values), keys_(keys) {}
    std::optional<std::string> Read(const std::string& path) override {
        auto it = values_.find(path);
        if (it == values_.end()) return std::nullopt;
        return it->second;
    }
    void Write(const std::string& path, const std::string& value) override {
        values_[path] = value;
    }
    bool KeyExists(const std::string& key) override { return keys_.count(key) > 0; }
    void CreateKey(const std::string& key) override { keys_.insert(key); }

  private:
    std::map<std::string, std::string>& values_;
    std::set<std::string>& keys_;
};
}  // namespace

class HeadlessBackend::Peer : public FormPeer {
  public:
    // Registers the peer. operator[] creates a default FormWindow for the form.
    Peer(HeadlessBackend& backend, Form& form) : backend_(backend), form_(form) {
        backend_.peers_.push_back(this);
        backend_.windows_[&form_];
    }
    // After the entry is erased, Window(form) returns the shared default window.
    ~Peer() override {
        auto& peers = backend_.peers_;
        peers.erase(std::remove(peers.begin(), peers.end(), this), peers.end());
        backend_.windows_.erase(&form_);
    }
    void SetCaption(const std::string& utf8) override { Window().Caption = utf8; }
    void SetBounds(int, int, int, int) override {}
    void SetMinClientSize(int width, int height) override {
        Window().MinClientWidth = width;
        Window().MinClientHeight = height;
    }
    // Maximized is recorded only while visible, so hiding clears it.
    void SetVisible(bool visible, bool maximized) override {
        Window().Visible = visible;
        Window().Maximized = visible && maximized;
    }
    // Only marks the form; ProcessMessages paints it later if the form is visible.
    void RequestUpdate() override { pending = true; }
    void UpdateNow() override {
        pending = false;
        form_.RenderPending();
    }
    void SetCursor(Cursor cursor) override { Window().ShownCursor = cursor; }
    void BringToFront() override { ++Window().BroughtToFront; }
    RgbImage Grab() override { return form_.Capture(); }

    // operator[] recreates an entry that is missing.
    FormWindow& Window() { return backend_.windows_[&form_]; }
    Form& form() { return form_; }
    bool pending = false;

  private:
    HeadlessBackend& backend_;
    Form& form_;
};

HeadlessBackend::HeadlessBackend() {
    // Ids 3000 to 3021 inclusive: 22 resources.
    for (int id = 3000; id <= 3021; ++id) cursorIds_.insert(id);
    current = this;
    SetTickCountSource(&HeadlessTicks);
}

HeadlessBackend::~HeadlessBackend() {
    // Only the current instance resets the global and the tick source, so destroying an older back
    // end after a newer one leaves the newer one's clock in use.
    if (current == this) {
        current = nullptr;
        SetTickCountSource(nullptr);
    }
}

std::unique_ptr<FormPeer> HeadlessBackend::CreateFormPeer(Form& form) {
    return std::make_unique<Peer>(*this, form);
}

// Order of steps: scripted pending events (skipped while they already run), AfterEvent, painting
// of pending visible forms, then idle.
void HeadlessBackend::ProcessMessages() {
    if (pendingEvents_ && !inPendingEvents_) {
        const Running running(inPendingEvents_);
        // Runs a copy, so the handler may replace or clear pendingEvents_ while it runs.
        const std::function<void()> events = pendingEvents_;
        events();
    }
    AfterEvent();
    // Iterates a copy because painting may create or destroy forms; peers removed meanwhile are
    // skipped.
    std::vector<Peer*> peers = peers_;
    for (Peer* peer : peers) {
        if (std::find(peers_.begin(), peers_.end(), peer) == peers_.end()) continue;
        if (peer->pending && peer->form().Visible()) peer->UpdateNow();
    }
    NotifyIdle();
}

// Makes one pass and does not loop. quit_ is reset so QuitRequested shows only quits from this run
// on.
void HeadlessBackend::Run() {
    quit_ = false;
    ProcessMessages();
}

void HeadlessBackend::StartTimer(Timer& timer, int interval) {
    TimerEntry entry;
    // An interval of at least 1 keeps a zero or negative interval from firing endlessly inside one
    // AdvanceClock. Due is kept in 64 bits so now_ plus interval does not wrap.
    entry.interval = static_cast<uint32_t>(std::max(interval, 1));
    entry.due = static_cast<uint64_t>(now_) + entry.interval;
    // Breaks ties between timers due at once. Restarting a timer gives it a new, later order.
    entry.order = timerOrder_++;
    timers_[&timer] = entry;
}

void HeadlessBackend::StopTimer(Timer& timer) {
    timers_.erase(&timer);
}

void HeadlessBackend::AdvanceClock(uint32_t milliseconds) {
    // Example: at now_ 1000, a timer with interval 300 started then is due at 1300.
    // AdvanceClock(700) gives end 1700, fires it at 1300 and 1600, then leaves now_ at 1700 with
    // the timer next due at 1900. Each pass rescans, so timers started by handlers that fall due
    // by end also fire.
    uint64_t end = static_cast<uint64_t>(now_) + milliseconds;
    for (;;) {
        // The earliest due timer (the one started first among equals).
        Timer* next = nullptr;
        TimerEntry best;
        for (auto& [timer, entry] : timers_) {
            if (entry.due > end) continue;
            if (!next || entry.due < best.due ||
                (entry.due == best.due && entry.order < best.order)) {
                next = timer;
                best = entry;
            }
        }
        if (!next) break;
        // The clock reaches the due time before Fire, so the handler sees it.
        now_ = static_cast<uint32_t>(best.due);
        // Rescheduled before firing, so a StopTimer or StartTimer inside Fire wins over this
        // entry.
        timers_[next].due = best.due + best.interval;
        next->Fire();
        ProcessMessages();
    }
    // Truncated to 32 bits, so the clock wraps like a tick count.
    now_ = static_cast<uint32_t>(end);
    ProcessMessages();
}

void HeadlessBackend::MouseDown(Form& form, int x, int y, MouseButton button, ShiftState shift) {
    // Each scripted input is followed by a message pass, so the painting and pending events it
    // causes happen at once.
    form.DispatchMouseDown(button, shift, x, y);
    ProcessMessages();
}

void HeadlessBackend::MouseMove(Form& form, int x, int y, ShiftState shift) {
    form.DispatchMouseMove(shift, x, y);
    ProcessMessages();
}

void HeadlessBackend::MouseUp(Form& form, int x, int y, MouseButton button, ShiftState shift) {
    form.DispatchMouseUp(button, shift, x, y);
    ProcessMessages();
}

bool HeadlessBackend::RequestClose(Form& form) {
    const bool closed = form.BackendCloseRequest();
    ProcessMessages();
    return closed;
}

void HeadlessBackend::Click(Form& form, int x, int y) {
    // The press carries ssLeft; the release carries no shift state.
    MouseDown(form, x, y, mbLeft, ssLeft);
    MouseUp(form, x, y, mbLeft, 0);
}

namespace {
// Adds the control's form origin to the control-local point, giving form client coordinates.
// Throws when the control is on no form.
Form& FormOf(Control& control, int& x, int& y) {
    Form* form = control.OwnerForm();
    if (!form) throw Exception("The control is not on a form");
    TPoint o = control.FormOrigin();
    x += o.X;
    y += o.Y;
    return *form;
}
}  // namespace

void HeadlessBackend::MouseDownOn(Control& control, int x, int y, MouseButton button,
                                  ShiftState shift) {
    Form& form = FormOf(control, x, y);
    MouseDown(form, x, y, button, shift);
}

void HeadlessBackend::MouseMoveOn(Control& control, int x, int y, ShiftState shift) {
    Form& form = FormOf(control, x, y);
    MouseMove(form, x, y, shift);
}

void HeadlessBackend::MouseUpOn(Control& control, int x, int y, MouseButton button,
                                ShiftState shift) {
    Form& form = FormOf(control, x, y);
    MouseUp(form, x, y, button, shift);
}

void HeadlessBackend::ClickOn(Control& control, int x, int y) {
    Form& form = FormOf(control, x, y);
    Click(form, x, y);
}

ModalResult HeadlessBackend::ShowMessageBox(const MessageBoxRequest& request,
                                            const std::string& title) {
    // Remembers this box's index and the clear count, because handlers may open more boxes or
    // clear the list.
    const size_t shown = messages_.size();
    const uint64_t clears = messageClears_;
    messages_.push_back(ShownMessage{request, title, ModalResult::None});
    // A box opened inside the handler does not run the handler again.
    if (boxEvents_ && !inBoxEvents_) {
        const Running running(inBoxEvents_);
        const std::function<void(const MessageBoxRequest&)> events = boxEvents_;
        events(request);
    }
    // A box's own event loop takes the pending events too.
    ProcessMessages();
    ModalResult answer;
    if (!answers_.empty()) {
        answer = answers_.front();
        answers_.pop_front();
    } else {
        // The queue comes first; with the queue empty, OK-only boxes get Ok and all others get the
        // default answer.
        answer = request.Buttons == MsgDlgButtons::Ok ? ModalResult::Ok : defaultAnswer_;
    }
    // After a ClearMessages the stored index no longer refers to this box, so the answer is not
    // recorded.
    if (clears == messageClears_) messages_[shown].Answer = answer;  // unless the test cleared it
    return answer;
}

std::unique_ptr<SettingsStorage> HeadlessBackend::OpenSettings() {
    return std::make_unique<MemoryStorage>(settings_, keys_);
}

// The first claim stores its callback and returns true. A later claim of the same name runs the
// stored callback, if any, keeps it, and returns false.
bool HeadlessBackend::ClaimInstance(const std::string& name, std::function<void()> onSecondStart) {
    auto it = instances_.find(name);
    if (it != instances_.end()) {
        if (it->second) it->second();
        return false;
    }
    instances_[name] = std::move(onSecondStart);
    return true;
}

void HeadlessBackend::DrawText(const RenderTarget&, const TRect&, const TRect&, const std::string&,
                               const FontSpec&, Alignment) {
    // No fonts here: labels show their background only.
}

// A form without a window gets one shared default FormWindow.
const FormWindow& HeadlessBackend::Window(const Form& form) const {
    static const FormWindow none;
    auto it = windows_.find(&form);
    return it == windows_.end() ? none : it->second;
}

HeadlessBackend& Install() {
    // Resets the screen before the new back end is installed. The returned reference stays valid
    // while the installed back end owns the object.
    Screen::Reset();
    auto backend = std::make_unique<HeadlessBackend>();
    HeadlessBackend& ref = *backend;
    InstallWindowBackend(std::move(backend));
    return ref;
}

}  // namespace platform::headless
