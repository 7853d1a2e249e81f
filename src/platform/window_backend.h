// What a window back end (Qt for the programs, headless for tests) gives the window layer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/geometry.h"
#include "platform/message_box.h"
#include "platform/rgb_image.h"
#include "platform/window_types.h"

namespace platform {

class Form;
class Timer;
class SettingsStorage;
struct FontSpec;
struct RenderTarget;

// The system window of one form.
class FormPeer {
  public:
    virtual ~FormPeer() = default;
    virtual void SetCaption(const std::string& utf8) = 0;
    // Screen place and client size.
    virtual void SetBounds(int left, int top, int width, int height) = 0;
    virtual void SetVisible(bool visible, bool maximized) = 0;
    // The smallest client size the window may take. A back end may show the form scaled up
    // where the window holds this size more than once.
    virtual void SetMinClientSize(int, int) {}
    // Asks for the form's RenderPending and a repaint soon (coalesced) or now.
    virtual void RequestUpdate() = 0;
    virtual void UpdateNow() = 0;
    virtual void SetCursor(Cursor cursor) = 0;
    virtual void BringToFront() = 0;
    // What the window shows on the screen now.
    virtual RgbImage Grab() = 0;
};

class WindowBackend {
  public:
    virtual ~WindowBackend() = default;
    virtual std::unique_ptr<FormPeer> CreateFormPeer(Form& form) = 0;
    virtual void ProcessMessages() = 0;
    virtual void Run() = 0;
    virtual void Quit() = 0;
    virtual void StartTimer(Timer& timer, int interval) = 0;
    virtual void StopTimer(Timer& timer) = 0;
    virtual ModalResult ShowMessageBox(
        const MessageBoxRequest& request,
        const std::string& title) = 0;  // Text Windows-1252, title UTF-8
    virtual bool ShiftKeyDown() = 0;
    virtual bool CapsLockOn() = 0;
    virtual std::unique_ptr<SettingsStorage> OpenSettings() = 0;
    virtual bool ClaimInstance(const std::string& name, std::function<void()> onSecondStart) = 0;
    virtual void SetApplicationTitle(const std::string& utf8) = 0;
    virtual bool CursorResourceExists(int resourceId) = 0;
    // Draws one line of text inside Rect (form coordinates), clipped to Clip.
    virtual void DrawText(const RenderTarget& target, const TRect& rect, const TRect& clip,
                          const std::string& utf8, const FontSpec& font, Alignment alignment) = 0;
    virtual int ScreenBitsPerPixel() = 0;
    // The size a maximised form gets.
    virtual TRect ScreenWorkArea() = 0;
    // Shows the cursor on the screen, for the screen cursor that is set outside any form.
    virtual void SetScreenCursor(Cursor cursor) { (void)cursor; }
};

// Installs the back end that every form, timer, message box and setting uses from now on.
void InstallWindowBackend(std::unique_ptr<WindowBackend> backend);
bool HasWindowBackend();
// Raises platform::Exception when none is installed.
WindowBackend& GetWindowBackend();

}  // namespace platform
