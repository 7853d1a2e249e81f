// The base of every window-layer control and of the controls that hold others.
#include "platform/control.h"

#include <algorithm>

#include "platform/form.h"
#include "platform/window_backend.h"

namespace platform {

// Rect is clipped by Clip and by the target's own area, so no pixel outside Pixels is written. The
// alpha byte is forced to 0xFF, and any bits of Color above RGB are dropped.
void RenderTarget::FillRect(const TRect& rect, const TRect& clip, Color color) const {
    TRect r = IntersectRects(IntersectRects(rect, clip), TRect{0, 0, Width, Height});
    uint32_t argb = 0xFF000000u | (color & 0xFFFFFFu);
    for (int y = r.Top; y < r.Bottom; ++y) {
        std::fill(Pixels + y * Width + r.Left, Pixels + y * Width + r.Right, argb);
    }
}

void RenderTarget::ShowIndexed(const DeviceContext& dc, TPoint origin, const TRect& rect,
                               const TRect& clip) const {
    TRect r = IntersectRects(IntersectRects(rect, clip), TRect{0, 0, Width, Height});
    // Clipping also to the context's extent placed at Origin keeps every read inside dc.
    r = IntersectRects(r, TRect{origin.X, origin.Y, origin.X + dc.Width(), origin.Y + dc.Height()});
    const uint8_t* src = dc.Pixels();
    for (int y = r.Top; y < r.Bottom; ++y) {
        // The row pointer is offset by -origin.X so that row[x] reads source column x - origin.X.
        // Example: origin (10, 5) and form pixel (12, 7) read dc pixel (2, 2).
        const uint8_t* row = src + (y - origin.Y) * dc.Width() - origin.X;
        uint32_t* out = Pixels + y * Width;
        for (int x = r.Left; x < r.Right; ++x) out[x] = (*Colors)[row[x]];
    }
}

// --- Control ---

Control::Control(WinControl* parent) {
    SetParent(parent);
}

Control::~Control() {
    // The control is dropped from its form before it is unlinked from the parent, since OwnerForm
    // is found through parent_.
    if (Form* form = OwnerForm(); form && form != this) form->ForgetControl(this);
    SetParent(nullptr);
}

void Control::SetParent(WinControl* parent) {
    if (parent == parent_) return;
    if (parent_) {
        // The old area is invalidated while still under the old parent, and the form forgets the
        // control before the link that finds the form is cut.
        Invalidate();
        if (Form* form = OwnerForm()) form->ForgetControl(this);
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    parent_ = parent;
    if (parent_) {
        // Appended last, the control is painted above its siblings and is hit first. A
        // client-aligned control is sized by the new parent's Realign.
        parent_->children_.push_back(this);
        if (align_ == Align::Client) parent_->Realign();
        Invalidate();
    }
}

Form* Control::OwnerForm() const {
    return parent_ ? parent_->OwnerForm() : nullptr;
}

void Control::SetBounds(int left, int top, int width, int height) {
    // Example: SetBounds(5, 5, -3, 10) stores {5, 5, 5, 15}. The old area is invalidated before
    // the change and the new one after it.
    width = std::max(width, 0);
    height = std::max(height, 0);
    TRect next{left, top, left + width, top + height};
    if (next == bounds_) return;
    TRect old = bounds_;
    Invalidate();
    bounds_ = next;
    BoundsChanged(old);
    Invalidate();
}

void Control::BoundsChanged(const TRect&) {}

TPoint Control::FormOrigin() const {
    TPoint p;
    // The root control, having no parent, adds nothing. Example: a button at (4, 6) in a panel at
    // (10, 20) on a form gives (14, 26).
    for (const Control* c = this; c && c->parent_; c = c->parent_) {
        p.X += c->bounds_.Left;
        p.Y += c->bounds_.Top;
    }
    return p;
}

TRect Control::FormRect() const {
    const TPoint o = FormOrigin();
    return OffsetRect(ClientRect(), o.X, o.Y);
}

TRect Control::VisibleFormRect() const {
    TRect r = FormRect();
    // Each ancestor except the root clips the rectangle.
    for (const Control* c = parent_; c && c->parent_; c = c->parent_) {
        r = IntersectRects(r, c->FormRect());
    }
    return r;
}

void Control::SetVisible(bool visible) {
    if (visible == visible_) return;
    // Invalidation is needed before hiding, because afterwards Showing is false and InvalidateRect
    // does nothing.
    if (!visible) Invalidate();
    visible_ = visible;
    if (visible) Invalidate();
    if (!visible) {
        if (Form* form = OwnerForm(); form && form != this) form->ForgetControl(this);
    }
}

bool Control::Showing() const {
    for (const Control* c = this; c; c = c->parent_) {
        if (!c->visible_) return false;
    }
    return true;
}

void Control::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) {
        if (Form* form = OwnerForm(); form && form != this) form->ForgetControl(this);
    }
    Invalidate();
}

void Control::SetCursor(Cursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    if (Form* form = OwnerForm()) form->UpdateCursor();
}

void Control::SetAlign(Align align) {
    if (align == align_) return;
    align_ = align;
    if (parent_) parent_->Realign();
}

void Control::Invalidate() {
    InvalidateRect(ClientRect());
}

void Control::InvalidateRect(const TRect& rect) {
    Form* form = OwnerForm();
    // Nothing is queued for a control that is off a form or hidden, itself or through a parent.
    if (!form || !Showing()) return;
    TPoint o = FormOrigin();
    TRect r = IntersectRects(OffsetRect(rect, o.X, o.Y), VisibleFormRect());
    // For the form itself, its own coordinates are its form coordinates, so only its client area
    // clips.
    if (form == this) r = IntersectRects(rect, ClientRect());
    form->InvalidateFormRect(r);
}

void Control::Repaint() {
    Invalidate();
    // Without a peer or while the form is hidden, the invalidation simply waits for a later paint.
    if (Form* form = OwnerForm(); form && form->Peer() && form->Visible()) {
        form->Peer()->UpdateNow();
    }
}

void Control::BringToFront() {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
    Invalidate();
}

void Control::SendToBack() {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.insert(list.begin(), this);
    Invalidate();
}

void Control::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(*this, button, shift, x, y);
}

void Control::MouseMove(ShiftState shift, int x, int y) {
    if (OnMouseMove) OnMouseMove(*this, shift, x, y);
}

void Control::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
    if (OnMouseUp) OnMouseUp(*this, button, shift, x, y);
}

void Control::Click() {
    if (OnClick) OnClick(*this);
}

void Control::PaintPass(const TRect&) {}
void Control::ComposePass(const RenderTarget&, const TRect&) {}

// --- WinControl ---

WinControl::WinControl(WinControl* parent) : Control(parent) {}

WinControl::~WinControl() {
    // Children are orphaned directly, not through SetParent, so nothing invalidates or erases from
    // children_ during the loop. The children are not deleted.
    for (Control* child : children_) child->parent_ = nullptr;
    children_.clear();
}

void WinControl::SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    Invalidate();
}

DeviceContext& WinControl::Canvas() {
    // Resizing refills the canvas, so its pixels last only while the size stays the same.
    if (canvas_.Width() != Width() || canvas_.Height() != Height()) {
        canvas_.Resize(Width(), Height());
    }
    return canvas_;
}

void WinControl::BoundsChanged(const TRect& oldBounds) {
    // A move alone leaves client-aligned children alone, because they sit in this control's own
    // coordinates.
    if (oldBounds.Right - oldBounds.Left != Width() ||
        oldBounds.Bottom - oldBounds.Top != Height()) {
        Realign();
    }
}

void WinControl::Realign() {
    TRect area = AlignRect();
    for (Control* child : children_) {
        // Every client-aligned child gets the same AlignRect, so later ones cover earlier ones.
        if (child->align_ == Align::Client) {
            child->SetBounds(area.Left, area.Top, area.Right - area.Left, area.Bottom - area.Top);
        }
    }
}

Control* WinControl::ControlAt(TPoint point) {
    // Windowed children lie above the others; later children above earlier ones.
    for (int pass = 0; pass < 2; ++pass) {
        for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
            Control* child = *it;
            // Pass 0 looks at windowed children, pass 1 at lightweight ones, each from last to
            // first. A windowed child that is hit always answers, even with itself, so lightweight
            // siblings beneath it are never reached.
            if (child->IsWindowed() != (pass == 0)) continue;
            if (!child->visible_ || !child->enabled_) continue;
            const TRect& b = child->bounds_;
            if (point.X < b.Left || point.X >= b.Right || point.Y < b.Top || point.Y >= b.Bottom) {
                continue;
            }
            if (child->IsWindowed()) {
                // Example: point (15, 25) over a panel at (10, 20) descends as (5, 5).
                return static_cast<WinControl*>(child)->ControlAt(
                    TPoint{point.X - b.Left, point.Y - b.Top});
            }
            return child;
        }
    }
    return this;
}

void WinControl::PaintPass(const TRect& clip) {
    for (int pass = 0; pass < 2; ++pass) {
        for (Control* child : children_) {
            // Lightweight children come first and windowed ones after, so windowed children end up
            // on top. This is the reverse of ControlAt's order.
            if (child->IsWindowed() != (pass == 1) || !child->visible_) continue;
            TRect r = IntersectRects(child->VisibleFormRect(), clip);
            if (!RectIsEmpty(r)) child->PaintPass(r);
        }
    }
}

void WinControl::ComposePass(const RenderTarget& target, const TRect& clip) {
    TRect own = IntersectRects(VisibleFormRect(), clip);
    if (OwnerForm() == this) own = IntersectRects(clip, ClientRect());
    if (RectIsEmpty(own)) return;
    // The background goes first, and children are clipped to this control's visible part.
    ComposeBackground(target, own);
    for (int pass = 0; pass < 2; ++pass) {
        for (Control* child : children_) {
            if (child->IsWindowed() != (pass == 1) || !child->visible_) continue;
            TRect r = IntersectRects(child->VisibleFormRect(), own);
            if (!RectIsEmpty(r)) child->ComposePass(target, r);
        }
    }
}

void WinControl::ComposeBackground(const RenderTarget& target, const TRect& clip) {
    target.FillRect(clip, clip, color_);
}

}  // namespace platform
