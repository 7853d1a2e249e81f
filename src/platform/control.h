// The base of every window-layer control: place and size, visibility, enabling, cursor, mouse
// events, invalidation; WinControl is a control that holds others.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/device_context.h"
#include "platform/geometry.h"
#include "platform/window_types.h"

namespace platform {

class Form;
class WinControl;
class WindowBackend;

// Where a form's picture is composed: its 32-bit screen pixels and the colours in force.
struct RenderTarget {
    uint32_t* Pixels = nullptr;  // 0xAARRGGBB, Width x Height
    int Width = 0;
    int Height = 0;
    const std::array<uint32_t, 256>* Colors = nullptr;  // the display palette as 0xAARRGGBB
    WindowBackend* Backend = nullptr;

    // Fills the part of Rect (form coordinates) inside Clip with an RGB colour.
    void FillRect(const TRect& rect, const TRect& clip, Color color) const;
    // Shows the part of Rect (form coordinates) inside Clip from an 8-bit context whose pixel
    // (0, 0) lies at form point Origin, through the display palette.
    void ShowIndexed(const DeviceContext& dc, TPoint origin, const TRect& rect,
                     const TRect& clip) const;
};

class Control {
  public:
    explicit Control(WinControl* parent = nullptr);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // The parent does not own its children; a control leaves its parent when destroyed.
    void SetParent(WinControl* parent);
    WinControl* Parent() const { return parent_; }
    // The form the control sits on (itself for a form), nil when not on one.
    virtual Form* OwnerForm() const;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name) { name_ = name; }

    int Left() const { return bounds_.Left; }
    int Top() const { return bounds_.Top; }
    int Width() const { return bounds_.Right - bounds_.Left; }
    int Height() const { return bounds_.Bottom - bounds_.Top; }
    // Place and size in the parent's coordinates.
    virtual void SetBounds(int left, int top, int width, int height);
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    TRect BoundsRect() const { return bounds_; }
    // (0, 0, Width, Height).
    TRect ClientRect() const { return TRect{0, 0, Width(), Height()}; }
    // The control's top-left corner in its form's client coordinates.
    TPoint FormOrigin() const;
    // The control's whole rectangle in its form's client coordinates.
    TRect FormRect() const;

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    // Visible, and so is every parent.
    bool Showing() const;
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    // The cursor shown while the mouse is over the control.
    Cursor GetCursor() const { return cursor_; }
    void SetCursor(Cursor cursor);

    Align GetAlign() const { return align_; }
    void SetAlign(Align align);

    // Marks the control (or a part of it, in its own coordinates) to be painted anew.
    void Invalidate();
    void InvalidateRect(const TRect& rect);
    // Invalidate and paint at once.
    void Repaint();
    // Front and back of the parent's painting order.
    void BringToFront();
    void SendToBack();

    // Mouse events, in the control's own pixels.
    std::function<void(Control& sender, MouseButton button, ShiftState shift, int x, int y)>
        OnMouseDown;
    std::function<void(Control& sender, ShiftState shift, int x, int y)> OnMouseMove;
    std::function<void(Control& sender, MouseButton button, ShiftState shift, int x, int y)>
        OnMouseUp;
    std::function<void(Control& sender)> OnClick;

    // Delivered by the form; each calls the matching handler above.
    virtual void MouseDown(MouseButton button, ShiftState shift, int x, int y);
    virtual void MouseMove(ShiftState shift, int x, int y);
    virtual void MouseUp(MouseButton button, ShiftState shift, int x, int y);
    virtual void Click();

    // Windowed controls (forms, panels) hold other controls and are drawn above the
    // lightweight ones of their parent.
    virtual bool IsWindowed() const { return false; }

    // Painting, driven by the form: PaintPass lets the control draw its 8-bit pixels for the
    // part Clip (form coordinates) that was invalidated; ComposePass puts the control's look
    // into the form's screen picture for Clip.
    virtual void PaintPass(const TRect& clip);
    virtual void ComposePass(const RenderTarget& target, const TRect& clip);

  protected:
    // Called after the place or size changed.
    virtual void BoundsChanged(const TRect& oldBounds);
    // The form's rectangle of the control, clipped by its parents.
    TRect VisibleFormRect() const;

  private:
    friend class WinControl;
    WinControl* parent_ = nullptr;
    std::string name_;
    TRect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    Cursor cursor_ = crDefault;
    Align align_ = Align::None;
};

class WinControl : public Control {
  public:
    explicit WinControl(WinControl* parent = nullptr);
    ~WinControl() override;

    bool IsWindowed() const override { return true; }
    const std::vector<Control*>& Controls() const { return children_; }
    // The background colour.
    Color GetColor() const { return color_; }
    void SetColor(Color color);
    // The 8-bit canvas on which the lightweight 8-bit controls of this control are painted;
    // it is as large as the control.
    DeviceContext& Canvas();

    // The rectangle inside frames and bevels that client-aligned children fill.
    virtual TRect AlignRect() const { return ClientRect(); }
    // Lays out the client-aligned children again.
    void Realign();

    // The topmost showing, enabled control at Point (own coordinates), descending into
    // children; this control itself when no child is there.
    Control* ControlAt(TPoint point);

    void PaintPass(const TRect& clip) override;
    void ComposePass(const RenderTarget& target, const TRect& clip) override;

  protected:
    void BoundsChanged(const TRect& oldBounds) override;
    // Draws the control's own background and frames (form coordinates) before its children.
    virtual void ComposeBackground(const RenderTarget& target, const TRect& clip);

  private:
    friend class Control;
    std::vector<Control*> children_;
    Color color_ = clBtnFace;
    DeviceContext canvas_;
};

}  // namespace platform
