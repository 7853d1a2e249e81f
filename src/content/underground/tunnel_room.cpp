/*
 * Shows one cell of the tunnel labyrinth in first person, with the passages, roots, crystals,
 * drips and portraits the cell holds as seen from the direction the player faces. Customize fills
 * a set of feature numbers and four exits given by absolute direction. On Enter the facing is
 * worked out from the two room IDs, the features are turned by it into the Visible bits, and the
 * go boxes are pointed at the matching exits. DrawOverlay layers pieces from two sheets, only one
 * of which is held at a time, and draws a veil over everything when the cell is dark. Only the
 * trap's state and the facing are saved.
 */
#include "content/underground/tunnel_room.h"

#include <cctype>
#include <iterator>
#include <optional>
#include <vector>

#include "content/items.h"
#include "core/load_save.h"
#include "core/qem_lib.h"
#include "core/util.h"
#include "engine/cursor_codes.h"
#include "engine/hit_box.h"
#include "engine/image_access.h"
#include "engine/pack.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

// Sound numbers played when the trap is opened with the key and when the rail pass is taken.
constexpr int kTrapSound = 21;
constexpr int kTakeSound = 13;

// The first numbers of the groups of four features, one feature per absolute direction;
// RotateFeature turns a number only within its group, so numbers outside every group (such as 40
// to 42 and 59 to 61) are absolute.
constexpr int kFeatureGroups[] = {0, 4, 8, 12, 16, 20, 36, 43, 47, 51, 55};

// Bits of Visible.
enum : int {
    vbTimbers = 0,
    vbRubble = 1,
    vbGlow = 2,
    vbSideLeft = 3,
    vbSideRight = 4,
    vbRootsLeft = 5,
    vbRootsAhead = 6,
    vbRootsRight = 7,
    vbPassLeft = 8,
    vbPassAhead = 9,
    vbPassRight = 10,
    vbCorner = 15,
    vbFixedTop = 16,
    vbFixedFloor = 17,
    vbTrap = 18,
    vbPassAhead2 = 19,
    vbCrystalLeft = 20,
    vbCrystalAhead = 21,
    vbCrystalRight = 22,
    vbDripLeft = 23,
    vbDripAhead = 24,
    vbDripRight = 25,
    vbArch = 26,
    vbBeam = 27,
    vbObbo = 28,
    vbWelk = 29,
    vbPindel = 30,
};

// The go boxes of the four ways out of a cell: the exit each leads to, relative to the facing,
// and the passage that must be seen for it (-1: none).
struct TWay {
    // Name of the go box made in the constructor.
    const char* ID;
    // Direction relative to the facing, passed to Relative to pick an index of Exits.
    int Relative;
    // Visible bit that must be set for the way to be enabled.
    int Passage;
};
constexpr TWay kWays[] = {{"LEFT", 1, vbPassLeft},
                          {"MIDDLE", 2, vbPassAhead},
                          {"RIGHT", 3, vbPassRight},
                          {"BACK", 0, -1}};

// A rectangle of a sheet and the point of the target its top left is copied to.
struct TPiece {
    TRect Source;
    TPoint Dest;
};

// The world's work image, or null when there is no world.
TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

void Copy(TXB7ImageData* Target, TXB7ImageData* Sheet, const TPiece& Piece) {
    // Draws nothing when either image is missing, so a sheet that failed to load leaves the view
    // as it was.
    if (Target && Sheet) Target->CopyRect(Piece.Dest, *Sheet, Piece.Source);
}

// A whole picture of the library, held only while it is drawn.
void DrawPicture(TXB7ImageData* Target, const char* Name, TPoint At) {
    if (!Target) return;
    THotImage image(Name, &GameLibrary());
    // Copies the picture's full bounds; a name that loads no image draws nothing.
    if (TXB7ImageData* data = image.Image()) Target->CopyRect(At, *data, data->GetBounds());
}

}  // namespace

TTunnelRoom::TTunnelRoom(std::string_view ID) : TRoom(ID) {
    // The cell starts dark, so CanSeeIn also needs the world's light.
    SetFlag(rfDark);
    struct TBoxInfo {
        const char* ID;
        TRect Bounds;
        int16_t Cursor;
    };
    const TBoxInfo goBoxes[] = {
        {"LEFT", {46, 120, 88, 235}, crLeft},
        {"MIDDLE", {192, 116, 266, 192}, crGo},
        {"RIGHT", {425, 126, 460, 235}, crRight},
        {"BACK", {128, 282, 376, 320}, crOut},
    };
    for (const TBoxInfo& info : goBoxes) {
        auto* box = new TGoBox(info.ID, info.Bounds);
        box->SetCursor(info.Cursor);
        HitBoxes.Add(box);
    }
    // The trap box covers exactly the trap picture DrawTrap draws: it is 193 by 39 at (154, 230),
    // as are both trap frames on the sheet.
    auto* trap = new TRoomScriptBox("TRAP", TRect{154, 230, 347, 269});
    trap->SetScriptName("TRAP");
    HitBoxes.Add(trap);
    SetTitle("A Labyrinth");
    SetEntryText(
        "You are in a labyrinth of dark tunnels. Somehow you get the feeling that others have "
        "been here before you.");
}

TTunnelRoom::~TTunnelRoom() {
    ReleaseGraphics(true);
}

// Both sheets are dropped before the base class releases its own graphics; ImageGfx and ImageMore
// reload them on demand.
void TTunnelRoom::ReleaseGraphics(bool Destroying) {
    GfxSheet.reset();
    MoreSheet.reset();
    TRoom::ReleaseGraphics(Destroying);
}

void TTunnelRoom::Customize(int16_t Step, const std::string& Text) {
    if (Step == 1) {
        // Step 1 replaces the whole feature set rather than adding to it.
        Features = 0;
        std::string rest = Text;
        // Reads a comma-separated list of feature numbers: "0, 20,,41" sets bits 0, 20 and 41, and
        // the empty item between the commas is skipped.
        while (!rest.empty()) {
            const size_t comma = rest.find(',');
            const std::string item = TrimSpaces(rest.substr(0, comma));
            // With no comma left, the last item is taken and the loop ends.
            rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
            if (item.empty()) continue;
            // Only the low byte is kept, so 300 becomes 44, while 64 to 255 are dropped because
            // Features has 64 bits.
            const int value = TextToInt(item) & 0xFF;
            if (value < 64) Features |= uint64_t(1) << value;
        }
    } else if (Step >= 2 && Step <= 5) {
        // Steps 2 to 5 fill Exits 0 to 3 by absolute direction, trimmed and in capitals to match
        // room IDs.
        std::string exit = TrimSpaces(Text);
        for (char& c : exit) c = char(std::toupper(static_cast<unsigned char>(c)));
        Exits[Step - 2] = exit;
    } else {
        TRoom::Customize(Step, Text);
    }
}

void TTunnelRoom::LoadState(platform::Stream& Stream) {
    // The read order must match SaveState: the base state, then TrapOpen, then Facing.
    TRoom::LoadState(Stream);
    ReadBool(Stream, TrapOpen);
    ReadByte(Stream, Facing);
    // The facing must be one of the four directions, 0 to 3.
    CheckStreamValue(Facing <= 3);
}

void TTunnelRoom::SaveState(platform::Stream& Stream) {
    TRoom::SaveState(Stream);
    WriteBool(Stream, TrapOpen);
    WriteByte(Stream, Facing);
}

void TTunnelRoom::GameLoaded() {
    // The animation phases are not saved, so both restart at 0 after a load.
    SlowPhase = 0;
    FastPhase = 0;
}

void TTunnelRoom::UpdateHint() {
    const bool done = World && World->HasFlag(wfSackFound) && World->HasFlag(wfTunnelEvent);
    // Hint 1 stays until both the sack has been found and the tunnel event has happened.
    HintNumber = done ? 0 : 1;
}

// A room ID too short to hold coordinates leaves the facing as it was.
void TTunnelRoom::ComputeFacing(const std::string& FromID, const std::string& OwnID) {
    if (FromID.size() < 2 || OwnID.size() < 2) return;
    // The last two characters of each ID are read as x and y: coming from "T23" into "T33", '2' is
    // less than '3', so the facing is 1.
    const unsigned char fx = FromID[FromID.size() - 2], fy = FromID.back();
    const unsigned char x = OwnID[OwnID.size() - 2], y = OwnID.back();
    if (fx < x)
        Facing = 1;
    else if (fx > x)
        Facing = 3;
    else if (fy < y)
        Facing = 0;
    else
        Facing = 2;
}

uint8_t TTunnelRoom::Relative(int R) const {
    // Example: with Facing 0, ahead (2) gives index 0, behind (0) gives 2, left (1) gives 3 and
    // right (3) gives 1.
    return uint8_t((R + Facing + 2) % 4);
}

int TTunnelRoom::RotateFeature(int F) const {
    // Example: with Facing 2, feature 20 in the group at 20 becomes 20 + (0 + 2) % 4 = 22.
    for (int base : kFeatureGroups)
        if (F >= base && F < base + 4) return base + (F - base + Facing) % 4;
    return F;
}

void TTunnelRoom::ComputeVisible() {
    // Cleared first because set only adds bits, never removes them.
    Visible = 0;
    auto set = [this](int Bit, bool On) {
        if (On) Visible |= uint32_t(1) << Bit;
    };
    // Feature numbers below are as seen with Facing 0; rotated turns them to the cell's absolute
    // numbers.
    auto rotated = [this](int F) { return HasFeature(RotateFeature(F)); };
    set(vbTimbers, rotated(0));
    set(vbRubble, rotated(4));
    set(vbGlow, rotated(8));
    set(vbSideLeft, rotated(15));
    set(vbSideRight, rotated(13));
    set(vbRootsLeft, rotated(19));
    set(vbRootsAhead, rotated(16));
    set(vbRootsRight, rotated(17));
    set(vbPassLeft, rotated(23));
    set(vbPassAhead, rotated(20));
    set(vbPassRight, rotated(21));
    set(vbCorner, rotated(36));
    set(vbFixedTop, HasFeature(40));
    set(vbFixedFloor, HasFeature(41));
    set(vbTrap, HasFeature(42));
    // The second form of the passage ahead: cells whose two coordinate digits have an odd sum
    // (an ID without digits there keeps the first form).
    if (IsVisible(vbPassAhead) && ID.size() >= 3 && std::isdigit((unsigned char)ID[1]) &&
        std::isdigit((unsigned char)ID[2]))
        set(vbPassAhead2, ((ID[1] - '0') + (ID[2] - '0')) % 2 == 1);
    set(vbCrystalLeft, rotated(46));
    set(vbCrystalAhead, rotated(43));
    set(vbCrystalRight, rotated(44));
    set(vbDripLeft, rotated(50));
    set(vbDripAhead, rotated(47));
    set(vbDripRight, rotated(48));
    set(vbArch, rotated(51));
    set(vbBeam, rotated(55));
    set(vbObbo, HasFeature(59));
    set(vbWelk, HasFeature(60));
    set(vbPindel, HasFeature(61));
}

// Whether the player can see in this cell. The world's CanSee asks about its current room, which
// during this room's Enter and first Display is still the room being left.
static bool CanSeeIn(const TRoom& Room) {
    // Light comes from the cell not being dark or from the world's light being on.
    return !Room.HasFlag(rfDark) || (World && World->HasFlag(wfLightOn));
}

void TTunnelRoom::UpdateHotSpots() {
    const bool see = CanSeeIn(*this);
    for (const TWay& way : kWays) {
        // The four go boxes always exist because the constructor creates them.
        auto* box = HitBoxes.GetBoxAs<TGoBox>(way.ID);
        // Each way is pointed at the exit lying in its direction as the player faces.
        const std::string& target = Exits[Relative(way.Relative)];
        box->SetTarget(target);
        // A way is enabled only when the player can see, the exit is named, and its passage is
        // drawn; BACK needs no passage.
        box->SetEnabled(see && !target.empty() && (way.Passage < 0 || IsVisible(way.Passage)));
    }
    THitBox* trap = HitBoxes.GetBox("TRAP");
    // A closed trap is enabled only while the key is in the pack; an open one always is, with the
    // down cursor leading to the den.
    trap->SetEnabled(see && IsVisible(vbTrap) && (TrapOpen || (World && World->PackHas("KEY"))));
    trap->SetCursor(TrapOpen ? crDown : crTake);
    // Only a cell with a RAILPASS box offers the pass, and only until the tunnel event flag is
    // set.
    if (THitBox* pass = FindHitBox("RAILPASS"))
        pass->SetEnabled(see && World && !World->HasFlag(wfTunnelEvent));
    VeilWalls(!see);
}

// What hangs on the cell's walls (a portrait to look at) cannot be found under the veil. The veil
// takes only the say boxes that were enabled and the light gives back only those, so a box that
// the world script disabled stays disabled.
void TTunnelRoom::VeilWalls(bool Dark) {
    if (!Dark) {
        for (const std::string& id : Veiled)
            if (THitBox* box = FindHitBox(id)) box->SetEnabled(true);
        Veiled.clear();
        return;
    }
    // A second dark call finds those boxes already disabled, so Veiled gets no duplicates.
    for (TQemNode* n = HitBoxes.Head; n; n = n->Next) {
        auto* picture = dynamic_cast<TSayBox*>(n);
        if (!picture || picture->Disabled) continue;
        picture->SetEnabled(false);
        Veiled.push_back(picture->ID);
    }
}

void TTunnelRoom::Leave(const std::string& ToRoomID) {
    // The veil belongs to the cell on screen: the state it keeps (and a save writes) is the
    // world's own.
    VeilWalls(false);
    TRoom::Leave(ToRoomID);
}

void TTunnelRoom::Enter(const std::string& FromRoomID) {
    // The hint is set before the base Enter runs.
    UpdateHint();
    TRoom::Enter(FromRoomID);
    // Coming from the utility room keeps the facing that was already set instead of working it out
    // from the room IDs.
    if (!World || !World->HasFlag(wfFromUtilityRoom)) ComputeFacing(FromRoomID, ID);
    // Visible must be computed before the hot spots and timers, which both read it.
    ComputeVisible();
    UpdateHotSpots();
    // The glow's first frame change comes after 5; each later one after 3.
    if (IsVisible(vbGlow)) StartTimer(kFastTimer, 5);
    if (IsVisible(vbDripLeft) || IsVisible(vbDripAhead) || IsVisible(vbDripRight))
        StartTimer(kSlowTimer, 20);
    // In these two cells the speech box starts disabled; the LIGHT script shows the balloon.
    if (ID == "OBBO63" || ID == "WELK62")
        if (THitBox* speech = FindHitBox("SPEECH")) speech->SetEnabled(false);
}

void TTunnelRoom::RunScript(const std::string& Script, const std::string& Sender) {
    // Whether the player can see is read once, before any branch changes it.
    const bool see = CanSeeIn(*this);
    if (Sender == "WORLD" && Script == "LIGHT") {
        if (see) {
            // In the light the whole view is drawn again, then the speaking portrait's balloon is
            // shown over it.
            Display(Work());
            if (ID == "OBBO63")
                ShowBalloon(Work(), "Hail to thee, blithe spirit! Bird thou never wert!",
                            TPoint{205, 194}, 0, 200, false, true);
            else if (ID == "WELK62")
                ShowBalloon(Work(), "For the moment, I have nothing to say!", TPoint{183, 244}, 0,
                            178, false, true);
        } else {
            DrawVeil(Work());
            // A balloon shown in the light is gone under the veil, and so is what it covered.
            if (THitBox* speech = FindHitBox("SPEECH")) speech->SetEnabled(false);
            // The saved area under the balloon is dropped, since the veil has covered it.
            FreeSaveUnder();
        }
        // Hot spots follow the light: ways and trap are enabled or disabled, and the walls are
        // veiled or unveiled.
        UpdateHotSpots();
    } else if (Sender == "SPEECH") {
        RestoreUnder(Work());
        HitBoxes.GetBox("SPEECH")->SetEnabled(false);
    } else if (Script == "ANIM" && Sender == "0") {
        // Toggles the phase between 0 and 1; in the dark the phase still turns but nothing is
        // drawn.
        FastPhase = uint8_t(1 - FastPhase);
        if (see) DrawFast(Work());
        StartTimer(kFastTimer, 3);
    } else if (Script == "ANIM" && Sender == "1") {
        SlowPhase = uint8_t(1 - SlowPhase);
        if (see) DrawSlow(Work());
        StartTimer(kSlowTimer, 20 + Random(50));
    } else if (Sender == "TRAP") {
        // An open trap leads down to DEN53.
        if (TrapOpen) {
            if (World) World->GoRoom("DEN53");
            return;
        }
        PlaySound(kTrapSound);
        // Opening uses up the key, so the closed trap cannot be offered again.
        if (World && World->Pack)
            if (auto* key = dynamic_cast<TThing*>(World->Pack->Find("KEY"))) key->UseUp();
        TrapOpen = true;
        DrawTrap(Work());
        UpdateHotSpots();
    } else if (Sender == "RAILPASS") {
        (new TRailPass("", "RAILPASS", "pass_i", TRect{0, 0, 45, 22}))->Click();
        PlaySound(kTakeSound);
        // Frame 1 of the RAILPASS frame set is drawn in place of the pass that was taken.
        FrameSets.FindOrRaise("RAILPASS")->SetFrame(Work(), 1);
        // The flag disables the pass box in UpdateHotSpots and can clear the hint.
        if (World) World->SetFlag(wfTunnelEvent);
        UpdateHint();
        UpdateHotSpots();
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

// --- drawing ---

TXB7ImageData* TTunnelRoom::ImageGfx() {
    // Frees the other sheet first, so only one is held; within DrawOverlay all tunn_gfx pieces
    // come before DrawTimbers, so each sheet loads once per overlay.
    MoreSheet.reset();
    if (!GfxSheet) GfxSheet = std::make_unique<THotImage>("tunn_gfx", &GameLibrary());
    return GfxSheet->Image();
}

TXB7ImageData* TTunnelRoom::ImageMore() {
    GfxSheet.reset();
    if (!MoreSheet) MoreSheet = std::make_unique<THotImage>("tunn_mor", &GameLibrary());
    return MoreSheet->Image();
}

void TTunnelRoom::DrawOverlay(TXB7ImageData* Target) {
    // The base overlay comes first; the layers below are drawn back to front, with timbers in
    // front and the veil over all.
    TRoom::DrawOverlay(Target);
    if (!Target) return;
    DrawPassages(Target);
    DrawFast(Target);
    DrawSides(Target);
    DrawRoots(Target);
    DrawCrystals(Target);
    DrawSlow(Target);
    DrawAhead(Target);
    DrawPortraits(Target);
    DrawFixed(Target);
    DrawTrap(Target);
    DrawTimbers(Target);
    if (!CanSeeIn(*this)) DrawVeil(Target);
}

void TTunnelRoom::DrawPassages(TXB7ImageData* Target) {
    if (!Target) return;
    if (IsVisible(vbPassLeft)) Copy(Target, ImageGfx(), {{350, 0, 402, 125}, {27, 110}});
    if (IsVisible(vbPassRight)) Copy(Target, ImageGfx(), {{402, 0, 449, 153}, {410, 110}});
    // The second form of the passage ahead replaces the first at the same place, and both are 92
    // by 101.
    if (IsVisible(vbPassAhead2))
        Copy(Target, ImageGfx(), {{357, 521, 449, 622}, {189, 109}});
    else if (IsVisible(vbPassAhead))
        Copy(Target, ImageGfx(), {{149, 230, 241, 331}, {189, 109}});
}

void TTunnelRoom::DrawFast(TXB7ImageData* Target) {
    if (!Target || !IsVisible(vbGlow)) return;
    // The two glow frames sit side by side, each 175 wide, and FastPhase picks one.
    const TRect source = FastPhase == 0 ? TRect{0, 0, 175, 152} : TRect{175, 0, 350, 152};
    Copy(Target, ImageGfx(), {source, {265, 136}});
}

void TTunnelRoom::DrawSides(TXB7ImageData* Target) {
    if (!Target) return;
    if (IsVisible(vbSideLeft)) Copy(Target, ImageGfx(), {{241, 321, 363, 418}, {104, 190}});
    if (IsVisible(vbSideRight)) Copy(Target, ImageGfx(), {{123, 331, 241, 426}, {289, 186}});
}

void TTunnelRoom::DrawRoots(TXB7ImageData* Target) {
    if (!Target) return;
    if (IsVisible(vbRootsLeft)) Copy(Target, ImageGfx(), {{72, 152, 149, 325}, {50, 85}});
    if (IsVisible(vbRootsAhead)) Copy(Target, ImageGfx(), {{0, 152, 72, 235}, {207, 11}});
    if (IsVisible(vbRootsRight)) Copy(Target, ImageGfx(), {{363, 294, 433, 407}, {383, 112}});
}

void TTunnelRoom::DrawCrystals(TXB7ImageData* Target) {
    if (!Target) return;
    if (IsVisible(vbCrystalLeft)) Copy(Target, ImageGfx(), {{0, 412, 116, 567}, {0, 54}});
    if (IsVisible(vbCrystalAhead)) Copy(Target, ImageGfx(), {{116, 526, 220, 611}, {204, 106}});
    if (IsVisible(vbCrystalRight)) Copy(Target, ImageGfx(), {{342, 153, 451, 294}, {402, 107}});
}

void TTunnelRoom::DrawSlow(TXB7ImageData* Target) {
    if (!Target) return;
    // One drip frame, 25 by 63, chosen by SlowPhase, is drawn at every visible drip position.
    const TRect source = SlowPhase == 0 ? TRect{0, 567, 25, 630} : TRect{25, 567, 50, 630};
    const std::pair<int, TPoint> drips[] = {
        {vbDripLeft, {64, 0}}, {vbDripAhead, {299, 48}}, {vbDripRight, {441, 31}}};
    for (const auto& [bit, at] : drips)
        if (IsVisible(bit)) Copy(Target, ImageGfx(), {source, at});
}

void TTunnelRoom::DrawAhead(TXB7ImageData* Target) {
    if (!Target) return;
    if (IsVisible(vbArch)) Copy(Target, ImageGfx(), {{220, 526, 357, 650}, {207, 86}});
    if (IsVisible(vbBeam)) Copy(Target, ImageGfx(), {{116, 426, 328, 526}, {254, 26}});
    if (IsVisible(vbCorner)) Copy(Target, ImageGfx(), {{0, 335, 123, 412}, {0, 0}});
}

void TTunnelRoom::DrawPortraits(TXB7ImageData* Target) {
    if (!Target) return;
    if (IsVisible(vbObbo)) DrawPicture(Target, "obbo", {212, 10});
    if (IsVisible(vbWelk)) DrawPicture(Target, "welk", {162, 118});
    if (IsVisible(vbPindel)) DrawPicture(Target, "pindel", {196, 21});
}

void TTunnelRoom::DrawFixed(TXB7ImageData* Target) {
    if (!Target) return;
    if (IsVisible(vbFixedTop)) Copy(Target, ImageGfx(), {{241, 230, 333, 321}, {219, 0}});
    if (IsVisible(vbFixedFloor)) Copy(Target, ImageGfx(), {{328, 418, 437, 521}, {194, 189}});
}

void TTunnelRoom::DrawTrap(TXB7ImageData* Target) {
    if (!Target || !IsVisible(vbTrap)) return;
    // The closed and open trap frames are stacked on the sheet, each 39 high.
    const TRect source = TrapOpen ? TRect{149, 191, 342, 230} : TRect{149, 152, 342, 191};
    Copy(Target, ImageGfx(), {source, {154, 230}});
}

void TTunnelRoom::DrawTimbers(TXB7ImageData* Target) {
    if (!Target) return;
    if (IsVisible(vbRubble)) Copy(Target, ImageMore(), {{172, 94, 632, 204}, {24, 198}});
    if (IsVisible(vbTimbers)) {
        // Fetched once for all four pieces; calling ImageGfx in between would free the sheet this
        // points into.
        TXB7ImageData* more = ImageMore();
        // Left post, right post, top beam and bottom beam of the timber frame.
        Copy(Target, more, {{0, 0, 74, 226}, {0, 55}});
        Copy(Target, more, {{74, 0, 172, 226}, {414, 55}});
        Copy(Target, more, {{172, 0, 684, 55}, {0, 0}});
        Copy(Target, more, {{172, 55, 684, 94}, {0, 281}});
    }
}

void TTunnelRoom::DrawVeil(TXB7ImageData* Target) {
    // The veil is a whole library picture laid over the view from the origin.
    DrawPicture(Target, "tunnveil", {0, 0});
}

void TTunnelRoom::StackNeeds(TWorldCheck& Check, const TRoom* Above) const {
    (void)Above;
    Check.LightOrLantern();
}

void TTunnelRoom::Needs(TWorldCheck& Check) const {
    // The cell's ways out, as the go boxes it points at its exits, and the trap down to the den.
    // UpdateHotSpots points each way at one of the cell's exits as the player faces, and
    // enables none that leads nowhere.
    const std::vector<std::optional<std::string>> exits(std::begin(Exits), std::end(Exits));
    for (const TWay& way : kWays) {
        Check.Box<TGoBox>(way.ID).Changes({way.ID}).ChangesTarget({way.ID}, exits);
        const auto* box = dynamic_cast<const TGoBox*>(FindHitBox(way.ID));
        // An enabled go box with an empty target would lead nowhere.
        if (box && !box->Disabled && box->Target && box->Target->empty())
            Check.Fault("the way " + std::string(way.ID) + " is open but leads nowhere");
    }
    // The trap box must exist, may lead to DEN53, and changes between the down and take cursors.
    Check.Boxes({"TRAP"}).Rooms({"DEN53"}).Changes({"TRAP"}).ChangesCursor({"TRAP"},
                                                                           {crDown, crTake});
    Check.Changes({"RAILPASS"});
    // Every named exit must be a room.
    for (const std::string& exit : Exits)
        if (!exit.empty()) Check.Room(exit, "a way out leads to");
    // The frame set is required only where the cell has the pass box.
    if (FindHitBox("RAILPASS")) Check.FrameSets({"RAILPASS"});
    // Only the two speaking cells show a balloon on the SPEECH box.
    if (ID == "OBBO63" || ID == "WELK62")
        Check.Boxes({"SPEECH"}).Changes({"SPEECH"}).ChangesBalloonBounds("SPEECH");
}
