/*
 * Keeps the carried things as a hit-box list and draws them onto a work picture copied from a
 * tiled background. AddAndLayout lists the carried things in pack order and tries scales from 16
 * down. At each scale it builds rows by first fit and works out the gap between rows, stopping
 * once the gap is at least 2 or the scale reaches 8. PlaceRows then positions each thing and
 * redraws when anything moved. Rows is scratch space that RowsGuard empties after every layout,
 * and the stream holds the things, a 16-bit ducats word and the set-aside list, in that order.
 */
#include "engine/pack.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/load_save.h"
#include "core/recreate.h"
#include "engine/form_tlm.h"
#include "engine/format_text.h"
#include "engine/image_access.h"
#include "engine/sound_services.h"
#include "engine/thing.h"
#include "engine/world.h"
#include "media/tile_bg.h"
#include "media/xb7_image_data.h"
#include "media/xb7_library.h"
#include "platform/label.h"

namespace {

// Played by SetDucats whenever the new amount is above the old one.
constexpr int kMoneySound = 14;

// Gives null for nodes that are not carried things, so the walks below skip them.
TInvThing* AsInv(TQemNode* Node) {
    return dynamic_cast<TInvThing*>(Node);
}

// The next carried thing after Node (nil: from the head).
TInvThing* NextInv(const TQemList& List, TQemNode* Node) {
    for (TQemNode* n = List.Next(Node); n; n = n->Next)
        if (TInvThing* thing = AsInv(n)) return thing;
    return nullptr;
}

// Discards the rows of a layout, also when a step of it fails.
class RowsGuard {
  public:
    explicit RowsGuard(TQemList& Rows) : rows_(Rows) {}
    ~RowsGuard() { rows_.Clear(); }
    RowsGuard(const RowsGuard&) = delete;
    RowsGuard& operator=(const RowsGuard&) = delete;

  private:
    TQemList& rows_;
};

}  // namespace

// Width and height are cut to 16 bits for the library images; the background is tiled first so
// that ResetWork has something to copy.
TStdPack::TStdPack(const TTileBG* TileBackground, const TRect& Rect) {
    TXB7Library& library = GameLibrary();
    const auto width = uint16_t(Rect.Right - Rect.Left);
    const auto height = uint16_t(Rect.Bottom - Rect.Top);
    BackgroundNode = library.NewImage("_PACK_", width, height);
    BackgroundData = library.GetImageData(BackgroundNode);
    WorkNode = library.NewImage("_PACKWK_", width, height);
    WorkData = library.GetImageData(WorkNode);
    PaintBackground(TileBackground, Rect);
    ResetWork();
}

TStdPack::~TStdPack() {
    Rows.Clear();
    SetAsideList.Clear();
    Clear();
}

// Reads in Save's order. The hovered box is forgotten because the old boxes are gone. Ducats go
// through SetDucats so the label text follows, and NeedsRedraw makes the next layout repaint
// everything.
void TStdPack::Load(platform::Stream& Stream) {
    lastMouseThing_ = nullptr;
    THitBoxList::Load(Stream);
    AdoptThings();
    int16_t ducats = 0;
    ReadInt16(Stream, ducats);
    SetDucats(ducats);
    SetAsideList.Load(Stream);
    SetAsideList.AdoptThings();
    NeedsRedraw = true;
}

void TStdPack::Save(platform::Stream& Stream) {
    THitBoxList::Save(Stream);
    WriteInt16(Stream, Ducats);
    SetAsideList.Save(Stream);
}

// With no tile background the picture is filled with colour 0.
void TStdPack::PaintBackground(const TTileBG* TileBackground, const TRect& Rect) {
    if (!BackgroundData) return;
    if (TileBackground)
        TileBackground->TileOnto(*BackgroundData, TPoint{Rect.Left, Rect.Top});
    else
        BackgroundData->FillRect(BackgroundData->GetBounds(), 0);
}

void TStdPack::ResetWork() {
    if (!WorkData || !BackgroundData) return;
    WorkData->CopyRect(TPoint{0, 0}, *BackgroundData, BackgroundData->GetBounds());
}

int32_t TStdPack::Width() const {
    return WorkData ? WorkData->Width : 0;
}

int32_t TStdPack::Height() const {
    return WorkData ? WorkData->Height : 0;
}

// Things are drawn from the head, so later things paint over earlier ones.
void TStdPack::RedrawAll() {
    if (!WorkData) return;
    ResetWork();
    for (TQemNode* n = Head; n; n = n->Next)
        if (auto* thing = dynamic_cast<TThing*>(n)) thing->Display(WorkData);
}

// Restores only the part of the background that lies in both Rect and the picture.
void TStdPack::RedrawThing(TThing* Thing, const TRect& Rect) {
    if (!WorkData || !BackgroundData || !Thing) return;
    WorkData->CopyRectClipped(TPoint{0, 0}, *BackgroundData, Rect, BackgroundData->GetBounds());
    Thing->Display(WorkData);
}

void TStdPack::AddAndLayout(TInvThing* Thing) {
    if (Thing) {
        Append(Thing);
        Thing->Owner = this;
    }
    RowsGuard guard(Rows);
    // The rows take things out of turn; they do so in a copy of the list's order, so that the
    // pack list keeps the order the things came in and laying out again gives the same rows.
    std::vector<TInvThing*> order;
    for (TInvThing* t = NextInv(*this, nullptr); t; t = NextInv(*this, t)) order.push_back(t);
    // Example: pack height 200, two rows totalling 190 gives a gap of min(24, 10 / 3) = 3, so the
    // loop stops. Totalling 198 gives 0, so every thing shrinks one step and is tried again. At
    // scale 8 the loop stops whatever the gap, even a negative one. An empty pack has no rows, so
    // the divisor is 1.
    for (int scale = 16;; --scale) {
        for (TInvThing* t : order) t->SetScale(scale);
        Rows.Clear();
        BuildRows(order);
        int32_t totalHeight = 0;
        int32_t rowCount = 0;
        for (TQemNode* n = Rows.Head; n; n = n->Next) {
            totalHeight += static_cast<TPackRow*>(n)->Height;
            ++rowCount;
        }
        RowGap = int16_t(std::min<int32_t>(kMaxRowGap, (Height() - totalHeight) / (rowCount + 1)));
        if (RowGap >= 2 || scale <= 8) break;
    }
    PlaceRows(order, Thing);
}

// A thing wider than the pack still gets a row of its own. The margin is counted once per row, not
// per thing.
void TStdPack::BuildRows(std::vector<TInvThing*>& Order) {
    const int32_t packWidth = Width();
    size_t start = 0;
    while (start < Order.size()) {
        auto* row = new TPackRow;
        Rows.Append(row);
        row->First = row->Last = Order[start];
        row->Width = int16_t(row->First->ScaledWidth());
        row->Height = int16_t(row->First->ScaledHeight());
        row->Count = 1;
        size_t end = start + 1;  // the row's things so far stand at start to end - 1
        for (size_t i = end; i < Order.size() && packWidth > row->Width + kRowMargin; ++i) {
            TInvThing* candidate = Order[i];
            // Example: pack 100 wide, row holds a 40-wide thing. A 50-wide candidate needs 105 and
            // is skipped; a 30-wide one needs 85 and joins, making the row 70.
            if (candidate->ScaledWidth() + row->Width + kRowMargin > packWidth) continue;
            // Moved to just after the row's last thing; the things it passed follow it.
            std::rotate(Order.begin() + std::ptrdiff_t(end), Order.begin() + std::ptrdiff_t(i),
                        Order.begin() + std::ptrdiff_t(i) + 1);
            ++end;
            row->Last = candidate;
            row->Width = int16_t(row->Width + candidate->ScaledWidth());
            row->Height = int16_t(std::max<int32_t>(row->Height, candidate->ScaledHeight()));
            ++row->Count;
        }
        start = end;
    }
}

// Rows and Order advance together, because BuildRows left each row's things side by side. Example:
// pack 100 wide, row 70 wide with two things gives a spacing of 10, so the first thing stands at x
// 10. The new thing alone is drawn at once, unless a full redraw is already due. A move of any
// other thing, or a new layout bottom, repaints the whole pack.
void TStdPack::PlaceRows(const std::vector<TInvThing*>& Order, TInvThing* Added) {
    const int32_t packWidth = Width();
    // The first row starts one gap down, or at 0 when the gap went negative at scale 8.
    int32_t y = std::max<int32_t>(RowGap, 0);
    size_t next = 0;
    for (TQemNode* n = Rows.Head; n; n = n->Next) {
        auto* row = static_cast<TPackRow*>(n);
        const int32_t spacing = (packWidth - row->Width) / (row->Count + 1);
        int32_t x = spacing;
        for (int16_t k = 0; k < row->Count; ++k) {
            TInvThing* t = Order[next++];
            const TPoint slot{x, y + (row->Height - t->Height()) / 2};
            if (t == Added) {
                t->SetPosition(slot);
                if (!NeedsRedraw && WorkData) t->Display(WorkData);
            } else if (t->Position.X != slot.X || t->Position.Y != slot.Y) {
                t->SetPosition(slot);
                NeedsRedraw = true;
            }
            x += t->Width() + spacing;
        }
        y += row->Height + RowGap;
    }
    if (y != LayoutBottom) {
        LayoutBottom = y;
        NeedsRedraw = true;
    }
    if (NeedsRedraw) {
        RedrawAll();
        NeedsRedraw = false;
    }
}

// The thing's owner becomes the set-aside list, and the remaining things close up.
void TStdPack::SetAside(std::string_view ID) {
    auto* thing = dynamic_cast<TThing*>(Find(ID));
    if (!thing) return;
    Unlink(thing);
    SetAsideList.Push(thing);
    thing->Owner = &SetAsideList;
    Layout();
}

// The thing goes back at the tail, not where it stood before.
void TStdPack::Restore(std::string_view ID) {
    auto* thing = dynamic_cast<TInvThing*>(SetAsideList.Find(ID));
    if (!thing) return;
    SetAsideList.Unlink(thing);
    AddAndLayout(thing);
}

// The comparison runs before Ducats changes. Example: 1 gives "1 ducat", 2 gives "2 ducats". The
// label changes only when the main window and its label exist.
void TStdPack::SetDucats(int16_t N) {
    if (N > Ducats) PlaySound(kMoneySound);
    DucatsText = FormatText("%d ducat%s", {std::to_string(N), N == 1 ? "" : "s"});
    if (FormTLM && FormTLM->lblDucats) FormTLM->lblDucats->SetCaption(DucatsText);
    Ducats = N;
}

// Counts every node of kind cidCheese, carried or not.
int16_t TStdPack::CheeseCount() const {
    int16_t count = 0;
    for (TQemNode* n = Head; n; n = n->Next)
        if (n->Kind == cidCheese) ++count;
    return count;
}

// Clicks are ignored while the world is busy; after any click the cursor is refreshed.
void TStdPack::PackMouseDown(platform::MouseButton, platform::ShiftState, int32_t X, int32_t Y) {
    if (!World || World->IsBusy()) return;
    if (THitBox* box = BoxAt(X, Y)) box->Click();
    World->RequestCursorRefresh();
}

// Moving off a box, whether onto another box or onto none, starts the message timeout; outside any
// box the cursor is crDefault.
int16_t TStdPack::PackMouseMove(platform::ShiftState, int32_t X, int32_t Y) {
    if (!World || World->IsBusy()) return crDefault;
    THitBox* box = BoxAt(X, Y);
    if (lastMouseThing_ && box != lastMouseThing_) World->StartMessageTimeout();
    lastMouseThing_ = box;
    if (!box) return crDefault;
    return box->GetCursor(X, Y);
}
