// A top-level window and the mouse road inside it.
#include "platform/form.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/cp1252.h"
#include "platform/key_state.h"
#include "platform/paint_box.h"
#include "platform/screen.h"
#include "platform/window_backend.h"

namespace platform {

namespace {
// mbLeft maps to ssLeft and mbRight to ssRight; any other button counts as the middle one.
ShiftState ButtonFlag(MouseButton button) {
    switch (button) {
        case mbLeft:
            return ssLeft;
        case mbRight:
            return ssRight;
        default:
            return ssMiddle;
    }
}

// Unites what was drawn on this control's canvas, moved into form coordinates, with what its
// visible children report. A paint box's rectangle is united as it comes, with no offset, and
// windowed children recurse. TakeChanged resets each record, so every change is collected once.
void CollectChanges(WinControl& control, TRect& changed) {
    TRect c = control.Canvas().TakeChanged();
    if (!RectIsEmpty(c)) {
        TPoint o = control.FormOrigin();
        changed = UnionRects(changed, OffsetRect(c, o.X, o.Y));
    }
    for (Control* child : control.Controls()) {
        // Hidden children and everything under them are skipped; their changes keep gathering
        // until they are shown.
        if (!child->Visible()) continue;
        if (auto* box = dynamic_cast<PaintBox*>(child)) {
            changed = UnionRects(changed, box->TakeChanged());
        } else if (child->IsWindowed()) {
            CollectChanges(*static_cast<WinControl*>(child), changed);
        }
    }
}
}  // namespace

Form::Form() {
    // The base class call is used because the peer does not exist yet.
    WinControl::SetVisible(false);
    peer_ = GetWindowBackend().CreateFormPeer(*this);
    Screen::AddForm(this);
}

Form::~Form() {
    // Leaves Screen's list before the peer is destroyed.
    Screen::RemoveForm(this);
    peer_.reset();
}

void Form::SetCaption(const std::string& caption) {
    caption_ = caption;
    // The caption stays in Windows-1252; only the peer receives UTF-8.
    if (peer_) peer_->SetCaption(Cp1252ToUtf8(caption));
}

void Form::SetClientSize(int width, int height) {
    SetBounds(Left(), Top(), width, height);
}

void Form::SetMinClientSize(int width, int height) {
    if (peer_) peer_->SetMinClientSize(width, height);
}

void Form::SetBounds(int left, int top, int width, int height) {
    WinControl::SetBounds(left, top, width, height);
    if (peer_) peer_->SetBounds(Left(), Top(), Width(), Height());
}

void Form::BoundsChanged(const TRect& oldBounds) {
    // Only a change of size rebuilds screen_ as opaque black, invalidates the whole client area,
    // runs the base handler and fires Resize. A pure move returns here without calling
    // WinControl::BoundsChanged.
    bool resized =
        oldBounds.Right - oldBounds.Left != Width() || oldBounds.Bottom - oldBounds.Top != Height();
    if (!resized) return;
    screen_.assign(static_cast<size_t>(Width()) * Height(), 0xFF000000u);
    invalid_ = ClientRect();
    WinControl::BoundsChanged(oldBounds);
    Resize();
    RequestUpdate();
}

void Form::Maximize() {
    maximized_ = true;
    TRect area = GetWindowBackend().ScreenWorkArea();
    // The base SetBounds does not reach the peer. A visible form tells the peer through
    // SetVisible(true, true); a hidden one does so when it is next shown, since maximized_ is
    // passed then.
    WinControl::SetBounds(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top);
    if (peer_ && Visible()) peer_->SetVisible(true, true);
}

void Form::SetVisible(bool visible) {
    if (visible == Visible()) return;
    WinControl::SetVisible(visible);
    if (!peer_) return;
    if (visible) {
        peer_->SetBounds(Left(), Top(), Width(), Height());
        // Being shown again repaints everything. updateRequested_ is cleared so a request left
        // from before hiding cannot block the new one.
        invalid_ = ClientRect();
    }
    peer_->SetVisible(visible, maximized_);
    if (visible) {
        updateRequested_ = false;
        RequestUpdate();
    }
}

bool Form::Close() {
    if (!CloseQuery()) return false;
    SetVisible(false);
    if (OnClose) OnClose(*this);
    // Only closing the first form in Screen::Forms ends the message loop.
    if (!Screen::Forms().empty() && Screen::Forms().front() == this) TerminateApplication();
    return true;
}

void Form::BringWindowToFront() {
    if (peer_) peer_->BringToFront();
}

void Form::Paint() {
    if (OnPaint) OnPaint(*this);
}
void Form::Resize() {
    if (OnResize) OnResize(*this);
}
void Form::Activate() {
    if (OnActivate) OnActivate(*this);
}
bool Form::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(*this, canClose);
    return canClose;
}

Control* Form::Target(int x, int y) const {
    return const_cast<Form*>(this)->ControlAt(TPoint{x, y});
}

TPoint Form::ToControl(const Control* control, int x, int y) {
    TPoint o = control->FormOrigin();
    return TPoint{x - o.X, y - o.Y};
}

void Form::DispatchMouseDown(MouseButton button, ShiftState shift, int x, int y) {
    lastMouse_ = TPoint{x, y};
    mouseInside_ = true;
    // The first press picks the target and starts the capture; further presses while buttons are
    // held go to the same control. pressed_ is set only when that first press is the left button.
    Control* target = capture_ ? capture_ : Target(x, y);
    if (!capture_) {
        capture_ = target;
        pressed_ = button == mbLeft ? target : nullptr;
    }
    buttons_ |= ButtonFlag(button);
    TPoint p = ToControl(target, x, y);
    target->MouseDown(button, shift, p.X, p.Y);
    AfterEvent();
}

void Form::DispatchMouseMove(ShiftState shift, int x, int y) {
    lastMouse_ = TPoint{x, y};
    mouseInside_ = true;
    hover_ = Target(x, y);
    Control* target = capture_ ? capture_ : hover_;
    TPoint p = ToControl(target, x, y);
    target->MouseMove(shift, p.X, p.Y);
    UpdateCursor();
    AfterEvent();
}

void Form::DispatchMouseUp(MouseButton button, ShiftState shift, int x, int y) {
    lastMouse_ = TPoint{x, y};
    Control* target = capture_ ? capture_ : Target(x, y);
    buttons_ &= static_cast<ShiftState>(~ButtonFlag(button));
    // The capture is released only when every button is up.
    if (buttons_ == 0) capture_ = nullptr;
    // pressed_ stays set during MouseUp: if a handler frees the control, ForgetControl clears it.
    TPoint p = ToControl(target, x, y);
    target->MouseUp(button, shift, p.X, p.Y);
    Control* clicked = button == mbLeft ? pressed_ : nullptr;
    if (button == mbLeft) pressed_ = nullptr;
    // A click needs the left button pressed and released on the same control, the release point
    // inside it, and the control enabled and showing. Pressing a button and releasing at local
    // (-3, 5) gives MouseUp but no Click.
    if (clicked == target && p.X >= 0 && p.Y >= 0 && p.X < target->Width() &&
        p.Y < target->Height() && target->Enabled() && target->Showing()) {
        target->Click();
    }
    UpdateCursor();
    AfterEvent();
}

void Form::DispatchMouseLeave() {
    mouseInside_ = false;
    hover_ = nullptr;
}

void Form::BackendResized(int width, int height) {
    if (width == Width() && height == Height()) return;
    // The base SetBounds is used so the size is not sent back to the peer that reported it.
    WinControl::SetBounds(Left(), Top(), width, height);
    AfterEvent();
}

bool Form::BackendCloseRequest() {
    bool closed = Close();
    AfterEvent();
    return closed;
}

void Form::BackendActivated() {
    Activate();
    AfterEvent();
}

void Form::ForgetControl(const Control* control) {
    // Dropping the capture also forgets held buttons, so the next press starts a new capture.
    if (capture_ == control) {
        capture_ = nullptr;
        buttons_ = 0;
    }
    if (hover_ == control) hover_ = nullptr;
    if (pressed_ == control) pressed_ = nullptr;
}

Cursor Form::EffectiveCursor() const {
    Cursor screen = Screen::GetCursor();
    // A screen cursor other than crDefault wins; otherwise the capturing control's cursor, then
    // the hovered one's.
    if (screen != crDefault) return screen;
    const Control* over = capture_ ? capture_ : hover_;
    return over ? over->GetCursor() : crDefault;
}

void Form::UpdateCursor() {
    if (peer_) peer_->SetCursor(EffectiveCursor());
}

void Form::RepeatMouseMove() {
    if (!mouseInside_ || !Showing()) return;
    // The held buttons come from buttons_, while Shift is read again from the keyboard; no other
    // modifier is added.
    ShiftState shift = buttons_;
    if (ShiftKeyDown()) shift |= ssShift;
    DispatchMouseMove(shift, lastMouse_.X, lastMouse_.Y);
}

void Form::InvalidateFormRect(const TRect& rect) {
    // Invalid parts are painted again and composed; stale parts (RefreshFormRect) are only
    // composed. Both are cut to the client area first.
    TRect r = IntersectRects(rect, ClientRect());
    if (RectIsEmpty(r)) return;
    invalid_ = UnionRects(invalid_, r);
    RequestUpdate();
}

void Form::RefreshFormRect(const TRect& rect) {
    TRect r = IntersectRects(rect, ClientRect());
    if (RectIsEmpty(r)) return;
    stale_ = UnionRects(stale_, r);
    RequestUpdate();
}

void Form::RequestUpdate() {
    // At most one request goes to the peer until RenderPending clears the flag; hidden forms and
    // forms without a peer ask for nothing.
    if (updateRequested_ || !peer_ || !Visible()) return;
    updateRequested_ = true;
    peer_->RequestUpdate();
}

void Form::CheckChanges() {
    TRect changed;
    CollectChanges(*this, changed);
    if (!RectIsEmpty(changed)) RefreshFormRect(changed);
}

TRect Form::RenderPending() {
    // The flag is cleared first, so an update requested during painting schedules another pass.
    updateRequested_ = false;
    size_t size = static_cast<size_t>(Width()) * Height();
    if (screen_.size() != size) {
        screen_.assign(size, 0xFF000000u);
        invalid_ = ClientRect();
    }
    TRect invalid = IntersectRects(invalid_, ClientRect());
    // invalid_ is emptied before painting, so invalidations raised by paint handlers wait for the
    // next pass instead of being lost.
    invalid_ = TRect{};
    if (!RectIsEmpty(invalid)) {
        {
            // The scope ends before PaintPass, so the children paint with the clip whole again and
            // the origin restored.
            ClipScope scope(Canvas(), invalid);
            Paint();
        }
        WinControl::PaintPass(invalid);
    }

    {
        TRect changed;
        // Drawing done in this paint and outside it is collected, so composing includes it.
        CollectChanges(*this, changed);
        stale_ = UnionRects(stale_, changed);
    }
    // The result is a bounding box: invalid (0,0,10,10) and stale (20,0,30,5) give (0,0,30,10), so
    // the gap between them is composed too.
    TRect all = IntersectRects(UnionRects(invalid, stale_), ClientRect());
    stale_ = TRect{};
    if (!RectIsEmpty(all)) {
        RenderTarget target{screen_.data(), Width(), Height(), &Screen::Colors(),
                            HasWindowBackend() ? &GetWindowBackend() : nullptr};
        WinControl::ComposePass(target, all);
    }
    return all;
}

RgbImage Form::Capture() {
    RenderPending();
    RgbImage image;
    image.Width = Width();
    image.Height = Height();
    image.Pixels = screen_;
    return image;
}

}  // namespace platform
