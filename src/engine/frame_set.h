// Frame sets: small animations whose frames are stacked top to bottom in one picture.
#pragma once

#include <cstdint>
#include <string>

#include "core/game_id_list.h"
#include "core/id_list.h"
#include "platform/geometry.h"

class TImageNode;
class TXB7ImageData;
class TXB7Library;

// Class id 30. An ID holding "~" is drawn mirrored left to right, one holding "^" upside down.
// Stream body: ID, CurrentFrame (2 bytes), Visible, Pos (8 bytes); the picture, frame height and
// count are not saved (a room reads each saved frame set into the one at the same place).
class TFrameSet : public TIDNode {
  public:
    static constexpr uint8_t kClassID = 30;

    TFrameSet() = default;  // for the stream constructor
    // ID upper-cased, PicName cut to 8 characters, frame 0, visible, nothing loaded.
    TFrameSet(std::string_view ID, TXB7Library* Library, const std::string& PicName,
              uint16_t FrameHeight, int16_t FrameCount, const TPoint& Pos);
    ~TFrameSet() override;

    void Load(platform::Stream& Stream) override;
    void Save(platform::Stream& Stream) override;

    void EnsurePicture();
    void ReleasePicture();
    // When visible: the current frame copied to Target at Pos.
    void Draw(TXB7ImageData* Target);
    // 0 <= Index < FrameCount: CurrentFrame := Index and Draw; any other Index is ignored.
    void SetFrame(TXB7ImageData* Target, int32_t Index);
    // DrawNow: SetFrame; else CurrentFrame := Index without drawing or range test.
    void SetFrameMaybeDraw(TXB7ImageData* Target, int32_t Index, bool DrawNow);

    TImageNode* PicNode = nullptr;
    TXB7ImageData* PicData = nullptr;
    std::string PicName;
    uint16_t FrameHeight = 0;
    uint16_t CurrentFrame = 0;
    int16_t FrameCount = 0;
    bool Visible = true;
    TXB7Library* Library = nullptr;
    TPoint Pos;
};

// A room's frame sets, in drawing order from the head.
class TFrameSetList : public TGameIDList {
  public:
    // Raises AdvException "NIL pointer detected" when missing.
    TFrameSet* FindOrRaise(std::string_view ID) const;
};
