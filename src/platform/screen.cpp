// The screen: forms, cursors and the display palette.
#include "platform/screen.h"

#include <algorithm>
#include <map>

#include "platform/form.h"
#include "platform/window_backend.h"

namespace platform {

namespace {
// The state behind every Screen member, made on first use; the forms are not owned, and the window
// layer adds and removes them.
struct ScreenState {
    Cursor cursor = crDefault;
    std::map<Cursor, CursorHandle> shapes;
    std::vector<Form*> forms;
    std::array<uint32_t, 256> colors{};
    ScreenState() { ResetColors(); }
    void ResetColors() {
        for (int i = 0; i < 256; ++i) {
            uint32_t v = static_cast<uint32_t>(i);
            // An opaque grey ramp: index 128 gives 0xFF808080.
            colors[i] = 0xFF000000u | (v << 16) | (v << 8) | v;
        }
    }
};

ScreenState& State() {
    static ScreenState state;
    return state;
}
}  // namespace

CursorHandle LoadCursorResource(int resourceId) {
    // Gives 0 for ids of 0 or below and when no back end is installed, so 0 always means no
    // cursor.
    if (resourceId <= 0 || !HasWindowBackend()) return 0;
    return GetWindowBackend().CursorResourceExists(resourceId) ? resourceId : 0;
}

Cursor Screen::GetCursor() {
    return State().cursor;
}

void Screen::SetCursor(Cursor cursor) {
    // An unchanged cursor returns at once, so the forms are not asked to choose again.
    if (cursor == State().cursor) return;
    State().cursor = cursor;
    // Every form re-chooses its cursor before the back end is told of the screen cursor.
    for (Form* form : State().forms) form->UpdateCursor();
    if (HasWindowBackend()) GetWindowBackend().SetScreenCursor(cursor);
}

void Screen::SetCursorShape(Cursor number, CursorHandle handle) {
    // Removing the entry makes CursorShape give 0 again.
    if (handle == 0) {
        State().shapes.erase(number);
    } else {
        State().shapes[number] = handle;
    }
    // Every form re-chooses, since a control may be showing the shape that just changed.
    for (Form* form : State().forms) form->UpdateCursor();
}

CursorHandle Screen::CursorShape(Cursor number) {
    auto it = State().shapes.find(number);
    return it == State().shapes.end() ? 0 : it->second;
}

const std::vector<Form*>& Screen::Forms() {
    return State().forms;
}

const std::array<uint32_t, 256>& Screen::Colors() {
    return State().colors;
}

uint16_t Screen::RealizePalette(const DeviceContext& dc) {
    const Palette* palette = dc.SelectedPalette();
    if (!palette) return 0;
    uint16_t changed = 0;
    // Compares all 256 entries; the count, at most 256, fits in the uint16_t.
    for (int i = 0; i < 256; ++i) {
        uint32_t argb = palette->Argb(i);
        if (State().colors[i] != argb) {
            State().colors[i] = argb;
            ++changed;
        }
    }
    if (changed > 0) {
        // The whole client area of every form is redrawn, and only when some colour changed.
        for (Form* form : State().forms) form->RefreshFormRect(form->ClientRect());
    }
    return changed;
}

int Screen::BitsPerPixel() {
    // Without a back end, as in tests, the display counts as 32 bits.
    return HasWindowBackend() ? GetWindowBackend().ScreenBitsPerPixel() : 32;
}

void Screen::RefreshCursor() {
    // Works on a copy, because a mouse move may make or remove forms and change the list.
    std::vector<Form*> forms = State().forms;
    for (Form* form : forms) {
        if (form->MouseInside()) form->RepeatMouseMove();
    }
}

void Screen::AddForm(Form* form) {
    State().forms.push_back(form);
}

void Screen::RemoveForm(Form* form) {
    auto& forms = State().forms;
    // Removes every occurrence of Form; a form that is not in the list leaves it unchanged.
    forms.erase(std::remove(forms.begin(), forms.end(), form), forms.end());
}

// The list of forms is left as it is.
void Screen::Reset() {
    State().cursor = crDefault;
    State().shapes.clear();
    State().ResetColors();
}

}  // namespace platform
