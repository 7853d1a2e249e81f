// Small value types of the window layer: mouse buttons, shift state, cursors, colours, alignment.
#pragma once

#include <cstdint>

namespace platform {

// The mouse button of a press or release.
enum MouseButton : uint8_t { mbLeft, mbRight, mbMiddle };

// The keys and buttons held during a mouse event, as a set of flags.
using ShiftState = uint8_t;
constexpr ShiftState ssShift = 1;
constexpr ShiftState ssAlt = 2;
constexpr ShiftState ssCtrl = 4;
constexpr ShiftState ssLeft = 8;
constexpr ShiftState ssRight = 16;
constexpr ShiftState ssMiddle = 32;

// A cursor: 0 the default arrow, 1 to 22 the numbered screen cursors of the program (loaded with
// LoadCursorResource and installed with Screen::SetCursorShape), and the two built-in shapes.
using Cursor = int16_t;
constexpr Cursor crDefault = 0;
constexpr Cursor crArrow = -2;
constexpr Cursor crHourGlass = -11;

// An RGB colour for panels, labels and forms: 0x00RRGGBB.
using Color = uint32_t;
constexpr Color clBlack = 0x000000;
constexpr Color clWhite = 0xFFFFFF;
constexpr Color clMaroon = 0x800000;
constexpr Color clNavy = 0x000080;
constexpr Color clTeal = 0x008080;
constexpr Color clGray = 0x808080;
constexpr Color clSilver = 0xC0C0C0;
constexpr Color clBtnFace = 0xC0C0C0;
constexpr Color clBtnHighlight = 0xFFFFFF;
constexpr Color clBtnShadow = 0x808080;

// How a control is placed inside its parent: where it is put, or over the whole client area.
enum class Align : uint8_t { None, Client };

// Horizontal placement of a label's text.
enum class Alignment : uint8_t { LeftJustify, Center, RightJustify };

// The look of a panel's bevel or of a bevel control.
enum class BevelCut : uint8_t { None, Lowered, Raised };

}  // namespace platform
