// A top-level window: caption, client size, maximising, painting, resizing, closing, activation,
// and the mouse road to the control under the pointer.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/control.h"
#include "platform/rgb_image.h"

namespace platform {

class FormPeer;

class Form : public WinControl {
  public:
    // Needs an installed window back end.
    Form();
    ~Form() override;

    Form* OwnerForm() const override { return const_cast<Form*>(this); }

    // The caption, Windows-1252.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);

    // A form's Left and Top are its place on the screen; its Width and Height the client size.
    int ClientWidth() const { return Width(); }
    int ClientHeight() const { return Height(); }
    void SetClientSize(int width, int height);
    // The smallest client size the window may be given (its play area); the window layer may
    // draw the whole form scaled by a whole factor where the window holds it more than once.
    void SetMinClientSize(int width, int height);
    void SetBounds(int left, int top, int width, int height) override;

    // Fills the screen (the client size follows, with a resize event).
    void Maximize();
    bool Maximized() const { return maximized_; }
    void SetVisible(bool visible) override;
    // Asks CloseQuery; when it agrees the form is hidden, OnClose runs, and closing the first
    // form created ends the application's message loop. Gives whether it closed.
    bool Close();
    // Raises the window above the others and gives it the focus.
    void BringWindowToFront();

    // Events; the virtual operations call the handlers.
    std::function<void(Form& sender)> OnPaint;
    std::function<void(Form& sender)> OnResize;
    std::function<void(Form& sender)> OnActivate;
    std::function<void(Form& sender, bool& canClose)> OnCloseQuery;
    std::function<void(Form& sender)> OnClose;

    // The form's own 8-bit canvas (that of WinControl); OnPaint draws on it.
    using WinControl::Canvas;

    // --- Used by the window back ends ---
    FormPeer* Peer() const { return peer_.get(); }
    // Mouse events in client coordinates.
    void DispatchMouseDown(MouseButton button, ShiftState shift, int x, int y);
    void DispatchMouseMove(ShiftState shift, int x, int y);
    void DispatchMouseUp(MouseButton button, ShiftState shift, int x, int y);
    void DispatchMouseLeave();
    // The window got a new client size from the system.
    void BackendResized(int width, int height);
    // The window was asked to close by the system; gives whether it may.
    bool BackendCloseRequest();
    void BackendActivated();
    // Runs the paint handlers of every invalid part and composes the screen picture; gives the
    // rectangle of the picture that changed (empty when nothing did).
    TRect RenderPending();
    // The composed picture, ClientWidth x ClientHeight, 0xAARRGGBB.
    const std::vector<uint32_t>& ScreenPixels() const { return screen_; }
    // RenderPending, then a copy of the picture.
    RgbImage Capture();
    // Collects what was drawn into paint boxes and canvases outside painting and asks the
    // back end to show it.
    void CheckChanges();
    // Parts to paint anew (Invalidate) or only to show again (the display palette changed).
    void InvalidateFormRect(const TRect& rect);
    void RefreshFormRect(const TRect& rect);
    // A control is going away: forget it as the mouse's capture or hover target.
    void ForgetControl(const Control* control);
    // The control that now holds the mouse (pressed on it), or nil.
    Control* MouseCapture() const { return capture_; }
    // The cursor to show now (screen cursor first, then the control under the mouse).
    Cursor EffectiveCursor() const;
    void UpdateCursor();
    // The last mouse position in client coordinates, and whether the mouse is over the form.
    TPoint LastMousePos() const { return lastMouse_; }
    bool MouseInside() const { return mouseInside_; }
    // Delivers a mouse move at the last position again, so that cursors are chosen anew.
    void RepeatMouseMove();

  protected:
    virtual void Paint();
    virtual void Resize();
    virtual void Activate();
    virtual bool CloseQuery();
    void BoundsChanged(const TRect& oldBounds) override;

  private:
    Control* Target(int x, int y) const;
    static TPoint ToControl(const Control* control, int x, int y);
    void RequestUpdate();

    std::unique_ptr<FormPeer> peer_;
    std::string caption_;
    bool maximized_ = false;
    std::vector<uint32_t> screen_;
    TRect invalid_;
    TRect stale_;
    Control* capture_ = nullptr;
    Control* hover_ = nullptr;
    Control* pressed_ = nullptr;
    ShiftState buttons_ = 0;
    TPoint lastMouse_;
    bool mouseInside_ = false;
    bool updateRequested_ = false;
};

}  // namespace platform
