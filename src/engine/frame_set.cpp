/*
 * Frame sets hold their frames stacked vertically in one library picture. The picture is fetched
 * lazily on the first Draw and released by ReleasePicture or the destructor. SetFrame range-checks
 * the index before drawing, and only the frame number, visibility and position go into the stream.
 */
#include "engine/frame_set.h"

#include "core/exceptions.h"
#include "core/load_save.h"
#include "core/util.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"

TFrameSet::TFrameSet(std::string_view ID, TXB7Library* Library, const std::string& PicName,
                     uint16_t FrameHeight, int16_t FrameCount, const TPoint& Pos)
    : TIDNode(ID),
      PicName(PicName.substr(0, 8)),
      FrameHeight(FrameHeight),
      FrameCount(FrameCount),
      Library(Library),
      Pos(Pos) {
    Kind = kClassID;
}

TFrameSet::~TFrameSet() {
    ReleasePicture();
}

void TFrameSet::Load(platform::Stream& Stream) {
    TIDNode::Load(Stream);
    // Fields are read in the same order Save writes them: frame, visibility, then position.
    ReadWord(Stream, CurrentFrame);
    ReadBool(Stream, Visible);
    ReadCoordPoint(Stream, Pos);
}

void TFrameSet::Save(platform::Stream& Stream) {
    TIDNode::Save(Stream);
    WriteWord(Stream, CurrentFrame);
    WriteBool(Stream, Visible);
    WritePoint(Stream, Pos);
}

void TFrameSet::EnsurePicture() {
    // When the library has no data for the picture, the node is released again, so the next Draw
    // tries once more.
    if (PicNode || !Library) return;
    PicNode = Library->GetImage(PicName);
    PicData = Library->GetImageData(PicNode);
    if (!PicData) {
        Library->ReleaseImage(PicNode);
        PicNode = nullptr;
        return;
    }
    // The flags belong to the picture's surface, which every holder of the picture shares.
    if (ID.find('~') != std::string::npos) PicData->MirrorHorz = true;
    if (ID.find('^') != std::string::npos) PicData->MirrorVert = true;
}

void TFrameSet::ReleasePicture() {
    if (!PicNode) return;
    if (Library) Library->ReleaseImage(PicNode);
    PicNode = nullptr;
    PicData = nullptr;
}

void TFrameSet::Draw(TXB7ImageData* Target) {
    if (!Visible || !Target) return;
    EnsurePicture();
    if (!PicData) return;
    // Frame 2 with a height of 16 copies rows 32 to 48 at the full picture width.
    const int32_t top = int32_t(CurrentFrame) * int32_t(FrameHeight);
    Target->CopyRect(Pos, *PicData, TRect{0, top, PicData->Width, top + FrameHeight});
}

void TFrameSet::SetFrame(TXB7ImageData* Target, int32_t Index) {
    // An unsigned 16-bit comparison: negative indexes count as too large.
    if (uint16_t(Index) >= uint16_t(FrameCount) || Index != int32_t(uint16_t(Index))) return;
    CurrentFrame = uint16_t(Index);
    Draw(Target);
}

void TFrameSet::SetFrameMaybeDraw(TXB7ImageData* Target, int32_t Index, bool DrawNow) {
    if (DrawNow)
        SetFrame(Target, Index);
    else
        CurrentFrame = uint16_t(Index);
}

TFrameSet* TFrameSetList::FindOrRaise(std::string_view ID) const {
    // Any node with the ID that is not a frame set counts as missing.
    auto* frameSet = dynamic_cast<TFrameSet*>(Find(ID));
    if (!frameSet) throw AdvException(LoadStr(kNilPointer));
    return frameSet;
}
