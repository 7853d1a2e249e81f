// Hot spots: named rectangles of a room that choose the cursor and act on the mouse.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "core/game_id_list.h"
#include "core/id_list.h"
#include "engine/cursor_codes.h"
#include "platform/geometry.h"
#include "platform/window_types.h"

// The base hot spot (class id 2). Stream body: ID, Cursor (2 bytes), Disabled, Bounds (16
// bytes), Captures, then the kind's own fields. Hover and the control box's local point are not
// saved.
class THitBox : public TIDNode {
  public:
    static constexpr uint8_t kClassID = 2;

    THitBox() = default;  // for the stream constructor
    // ID := Name upper-cased, Bounds := Rect, Cursor 0, all flags False.
    THitBox(std::string_view Name, const TRect& Rect);

    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;

    virtual int16_t GetCursor(int32_t X, int32_t Y);
    // False when disabled; else Left <= X < Right and Top <= Y < Bottom.
    virtual bool Contains(int32_t X, int32_t Y);
    virtual void Click() {}
    virtual bool MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int32_t X,
                           int32_t Y);
    virtual bool MouseDrag(int32_t X, int32_t Y);
    virtual bool MouseHover(int32_t X, int32_t Y);
    virtual bool MouseUp(int32_t X, int32_t Y);
    virtual void Hold(int32_t Ticks) { (void)Ticks; }

    void SetEnabled(bool Value) { Disabled = !Value; }
    void SetCursor(int16_t Code) { Cursor = Code; }
    int32_t Width() const { return Bounds.Right - Bounds.Left; }
    int32_t Height() const { return Bounds.Bottom - Bounds.Top; }

    int16_t Cursor = 0;
    bool Disabled = false;
    TRect Bounds;
    bool Captures = false;
    bool Hover = false;
};

// Shows its text when clicked (class id 5).
class TSayBox : public THitBox {
  public:
    static constexpr uint8_t kClassID = 5;
    TSayBox() = default;
    TSayBox(std::string_view Name, const TRect& Rect);
    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;
    void Click() override;
    void SetText(const std::string& S) { Text = S; }

    std::optional<std::string> Text;
};

// Goes to its target room when clicked (class id 3).
class TGoBox : public THitBox {
  public:
    static constexpr uint8_t kClassID = 3;
    TGoBox() = default;
    TGoBox(std::string_view Name, const TRect& Rect);
    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;
    void Click() override;
    void GetTarget(std::string& S) const { S = Target.value_or(""); }
    void SetTarget(const std::string& ID) { Target = ID; }

    std::optional<std::string> Target;
};

// A go box of its own class id (4).
class TAccessBox : public TGoBox {
  public:
    static constexpr uint8_t kClassID = 4;
    TAccessBox() = default;
    TAccessBox(std::string_view Name, const TRect& Rect);
};

// Goes back to the previous room (class id 6).
class TReturnBox : public THitBox {
  public:
    static constexpr uint8_t kClassID = 6;
    TReturnBox() = default;
    TReturnBox(std::string_view Name, const TRect& Rect);
    void Click() override;
};

// Runs a built-in script: 1 quit, 2 quit after asking, 3 enter the dark tunnel (class id 7).
// Stream: the number as a 2-byte word (high byte 0; only the low byte is read).
class TScriptBox : public THitBox {
  public:
    static constexpr uint8_t kClassID = 7;
    TScriptBox() = default;
    TScriptBox(std::string_view Name, const TRect& Rect);
    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;
    void Click() override;
    void SetScript(const std::string& Keyword);

    uint8_t Script = 0;
};

// Sends its script name to the current room, with its own ID as the sender (class id 8).
class TRoomScriptBox : public THitBox {
  public:
    static constexpr uint8_t kClassID = 8;
    TRoomScriptBox() = default;
    TRoomScriptBox(std::string_view Name, const TRect& Rect);
    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;
    void Click() override;
    void SetScriptName(const std::string& Name);
    void GetScriptName(std::string& S) const { S = ScriptName.value_or(""); }

    std::optional<std::string> ScriptName;
};

// Control-box events reported to the room.
enum TControlEvent : uint8_t {
    ceMouseDown = 0,
    ceMouseDrag = 1,
    ceMouseUp = 2,
    ceHold = 3,
    ceMouseHover = 4,
};

// Reports press, drag, release, hold and hover to the current room's ControlEvent (class id 9).
class TControlBox : public TRoomScriptBox {
  public:
    static constexpr uint8_t kClassID = 9;
    TControlBox() = default;
    TControlBox(std::string_view Name, const TRect& Rect);
    bool MouseDown(platform::MouseButton Button, platform::ShiftState Shift, int32_t X,
                   int32_t Y) override;
    bool MouseDrag(int32_t X, int32_t Y) override;
    bool MouseHover(int32_t X, int32_t Y) override;
    bool MouseUp(int32_t X, int32_t Y) override;
    void Hold(int32_t Ticks) override;
    // The last reported point lies inside the box.
    bool LocalInside() const {
        return LocalX >= 0 && LocalX < Width() && LocalY >= 0 && LocalY < Height();
    }

    int32_t LocalX = 0;
    int32_t LocalY = 0;

  private:
    bool Report(uint8_t Event, int32_t X, int32_t Y);
};

// The hot spots and things of a room (or of the pack), in hit-test order from the head.
class THitBoxList : public TGameIDList {
  public:
    // The box with that ID (case-insensitive); raises AdvException "NIL pointer detected".
    THitBox* GetBox(std::string_view ID) const;
    // The same box as a T; one of another class raises the same error.
    template <class T>
    T* GetBoxAs(std::string_view ID) const {
        auto* box = dynamic_cast<T*>(GetBox(ID));
        if (!box) ThrowNoBox();
        return box;
    }
    // Hot spots and things only.
    bool Accepts(const TQemNode& Node) const override;
    // Inserts Box at the head: a box added later wins the hit test.
    void Add(THitBox* Box) { Push(Box); }
    // The first box from the head that contains the point; nil when none.
    THitBox* BoxAt(int32_t X, int32_t Y) const;

  private:
    [[noreturn]] static void ThrowNoBox();
};

// Registers the hot-spot classes (ids 2 to 9) for the object stream.
void RegisterHitBoxClasses();
