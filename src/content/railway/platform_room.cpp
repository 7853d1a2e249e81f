/*
 * Runs the railway platform, where a timer-driven train arrives, opens its doors, waits and
 * leaves, drawn over a platform picture that carries the station's name plate. Customize sets the
 * destination, the station and the direction. Enter resets the timetable unless the world has
 * wfFromUtilityRoom set, loads the pictures and starts kStepTimer. Each TRAINPFM call runs
 * TrainStep, which hands off to Departure or Arrival by AtStop, and the step sets Period, the wait
 * before the next call. DrawTrain redraws only the band between the last drawn place PrevX and
 * TrainX, while DrawOverlay draws the whole width.
 */
#include "content/railway/platform_room.h"

#include <algorithm>

#include "core/exceptions.h"
#include "core/load_save.h"
#include "core/qem_lib.h"
#include "core/util.h"
#include "engine/cursor_codes.h"
#include "engine/hit_box.h"
#include "engine/image_access.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

constexpr int kHumSound = 35;  // the running train, looped
constexpr int kWhooshSound = 36;
constexpr int32_t kViewWidth = 512;

// Indexed by StationIndex - 1 through StationName.
const char* const kStationNames[] = {"FOREST", "NT", "MAIN", "FAIR"};

// The name plates of "pfm_name" by station, and where they go in the platform picture.
const TRect kPlateCells[] = {
    {0, 0, 233, 54}, {6, 59, 227, 103}, {6, 113, 227, 157}, {0, 162, 233, 216}};
// Stations 1 and 4 use "pfm_sing" and get the plate at kPlateAtSingle; the others use "pfm_doub"
// and kPlateAtDouble.
const TPoint kPlateAtSingle{102, 27};
const TPoint kPlateAtDouble{200, 33};

// Cells of "trn_door": the upper one shows the doors open, the lower one half open.
const TRect kDoorOpenCell{0, 0, 139, 127};
const TRect kDoorHalfCell{0, 127, 139, 254};
// The same top-left corners DoorRect uses for its redraw area.
const TPoint kDoorAtLeftward{129, 48};
const TPoint kDoorAtRightward{63, 48};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

// Gives 0 when the image or its data is missing, so HiddenX still gets a number.
int32_t ImageWidth(const std::unique_ptr<THotImage>& Image) {
    TXB7ImageData* data = Image ? Image->Image() : nullptr;
    return data ? data->Width : 0;
}

}  // namespace

// Gives "" for any index outside 1 to 4.
const char* StationName(int Index) {
    return Index >= 1 && Index <= 4 ? kStationNames[Index - 1] : "";
}

// The TRAIN box is only enabled while the doors are fully open (UpdateTrainBox); the STATION box
// gets its target in Customize step 2.
TPlatformRoom::TPlatformRoom(std::string_view ID) : TRoom(ID) {
    SetPicName("platform");
    HintNumber = kHintNumber;
    auto* train = new TGoBox("TRAIN", TRect{135, 54, 198, 169});
    train->SetTarget("TRAIN");
    HitBoxes.Add(train);
    auto* station = new TGoBox("STATION", TRect{0, 0, 49, 302});
    station->SetCursor(crLeft);
    HitBoxes.Add(station);
}

TPlatformRoom::~TPlatformRoom() {
    ReleaseGraphics(true);
}

// The area the doors cover for the current direction, redrawn by RedrawDoors and included in
// DrawTrain's band.
TRect TPlatformRoom::DoorRect() const {
    return Direction ? TRect{63, 48, 202, 185} : TRect{129, 48, 268, 185};
}

// Step 2 also retargets the STATION box: for example "3" gives StationIndex 3 and the target
// "MAIN_STN". Step 3 makes any nonzero number mean rightward.
void TPlatformRoom::Customize(int16_t Step, const std::string& Text) {
    switch (Step) {
        case 1:
            Destination = Text;
            return;
        case 2: {
            const int32_t index = TextToInt(Text);
            if (index < 1 || index > 4)
                throw AdvException("Invalid station number " + std::to_string(index) + ".");
            StationIndex = uint8_t(index);
            if (auto* box = dynamic_cast<TGoBox*>(FindHitBox("STATION")))
                box->SetTarget(std::string(StationName(index)) + "_STN");
            return;
        }
        case 3:
            Direction = TextToInt(Text) != 0;
            return;
        default:
            TRoom::Customize(Step, Text);
    }
}

// The reads must follow SaveState's order field for field, after which IsTimetableState's verdict
// goes to CheckStreamValue.
void TPlatformRoom::LoadState(platform::Stream& Stream) {
    TRoom::LoadState(Stream);
    ReadByte(Stream, DoorState);
    ReadSmallInt(Stream, TrainX);
    ReadSmallInt(Stream, PrevX);
    ReadSmallInt(Stream, Period);
    ReadBool(Stream, AtStop);
    ReadByte(Stream, DoorState);  // written twice; the second one counts
    ReadWord(Stream, Step);
    CheckStreamValue(IsTimetableState());
}

// Doors after step Step - 1 has run. A departure half-closes them at step 0 and closes them at
// step 1, so Step 1 gives 1 and Step 2 or later gives 2. An arrival half-opens them at kGoneStep
// and opens them at kGoneStep + 1, so Step 1001 gives 1 and Step 1002 gives 0.
uint8_t TPlatformRoom::DoorStateAtStep() const {
    if (AtStop) return Step == 0 ? 0 : Step == 1 ? 1 : 2;
    return Step == kGoneStep + 1 ? 1 : Step == kLastArrivalStep ? 0 : 2;
}

bool TPlatformRoom::IsTimetableState() const {
    if (Period < 1 || Period > kLongestPeriod) return false;
    if (Step > (AtStop ? kGoneStep : kLastArrivalStep)) return false;
    if (DoorState != DoorStateAtStep()) return false;
    const int32_t stop = StopX();
    const int32_t sign = Direction ? 1 : -1;  // the way the train runs
    // How far along its way the train stands from its stop (negative: still to come).
    const int32_t along = sign * (TrainX - stop);
    if (AtStop) {
        // Standing until the third step, then each step n moves it 2 n on: steps 3 to Step - 1.
        if (Step <= 3) return along == 0;
        // For example, Step 5 follows moves of 6 and 8, which is 14, and the formula gives 4 * 5 -
        // 6 = 14.
        if (Step < kGoneStep) return along == (Step - 1) * Step - 6;
        // Leaving at kGoneStep, a rightward train must be out of view at x 512 or more, while a
        // leftward one only needs to be past its stop.
        return Direction ? TrainX >= kViewWidth : along > 0;
    }
    // From kGoneStep an arrival has snapped the train onto its stop.
    if (Step >= kGoneStep) return along == 0;
    if (Step == 0)  // away: where it left, or not yet come (the first visit)
        return Direction ? TrainX >= kViewWidth : along > 0 || TrainX == kViewWidth;
    // Coming in: at most 2 past the stop, and no farther off than the steps left can bring it
    // (each moves it 2 at least).
    return along <= 2 && -along <= 2 * (kGoneStep - int32_t(Step));
}

// Field order must match LoadState, including DoorState written twice.
void TPlatformRoom::SaveState(platform::Stream& Stream) {
    TRoom::SaveState(Stream);
    WriteByte(Stream, DoorState);
    WriteSmallInt(Stream, TrainX);
    WriteSmallInt(Stream, PrevX);
    WriteSmallInt(Stream, Period);
    WriteBool(Stream, AtStop);
    WriteByte(Stream, DoorState);
    WriteWord(Stream, Step);
}

// Unless wfFromUtilityRoom is set, the timetable restarts. Coming from TRAIN, the train stands at
// its stop with its doors open, ready to depart. Otherwise it waits off view at x 512 with its
// doors closed, to arrive. The destination and direction always go to World for the train room.
void TPlatformRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    if (!(World && World->HasFlag(wfFromUtilityRoom))) {
        TrainX = int16_t(FromRoomID == "TRAIN" ? StopX() : kViewWidth);
        PrevX = TrainX;
        DoorState = TrainAtStop() ? 0 : 2;
        AtStop = TrainAtStop();
        Step = 0;
        Period = 30;
    }
    if (World) {
        World->TrainDestination = Destination;
        World->TrainDirection = Direction ? 1 : 0;
    }
    SideImage = std::make_unique<THotImage>("pfm_side", &GameLibrary());
    TrainImage = std::make_unique<THotImage>("train", &GameLibrary());
    DoorImage = std::make_unique<THotImage>("trn_door", &GameLibrary());
    // Leftward departures draw the train while TrainX is at least HiddenX, and rightward arrivals
    // start from here.
    HiddenX = ImageWidth(SideImage) - ImageWidth(TrainImage) - 10;
    BuildPlatformImage();
    UpdateTrainBox();
    // Only this first wait adds 3; RunScript restarts the timer with Period alone.
    StartTimer(kStepTimer, Period + 3);
}

// The train can be boarded only while the doors are fully open (DoorState 0).
void TPlatformRoom::UpdateTrainBox() {
    if (THitBox* box = FindHitBox("TRAIN")) box->SetEnabled(DoorState == 0);
}

// With no picture data or a StationIndex outside 1 to 4, the platform picture keeps no name plate.
void TPlatformRoom::BuildPlatformImage() {
    const bool single = StationIndex == 1 || StationIndex == 4;
    PlatformImage = std::make_unique<THotImage>(single ? "pfm_sing" : "pfm_doub", &GameLibrary());
    THotImage plates("pfm_name", &GameLibrary());
    TXB7ImageData* target = PlatformImage->Image();
    TXB7ImageData* source = plates.Image();
    if (!target || !source || StationIndex < 1 || StationIndex > 4) return;
    target->CopyRect(single ? kPlateAtSingle : kPlateAtDouble, *source,
                     kPlateCells[StationIndex - 1]);
    target->ClearDamage();
}

// Runs one step, then restarts the timer with the Period that step chose.
void TPlatformRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "TRAINPFM") {
        TrainStep();
        StartTimer(kStepTimer, Period);
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

// Steps that move the train leave Period at 1, the shortest wait, so motion runs one step per
// tick.
void TPlatformRoom::TrainStep() {
    Period = 1;
    if (AtStop)
        Departure();
    else
        Arrival();
}

// Redraws only while the room is shown and a work image exists.
void TPlatformRoom::RedrawDoors() {
    if (HasFlag(rfShown) && Work()) RedrawOverlayRect(Work(), DoorRect());
}

// Step 0 half-closes the doors and disables boarding (wait 3), step 1 closes them (wait 10) and
// step 2 starts the hum. From step 3 the train moves 2 * Step a step until out of view, then jumps
// to kGoneStep with a wait of 200. The step after that switches to the arrival timetable.
void TPlatformRoom::Departure() {
    if (Step == 0) {
        DoorState = 1;
        RedrawDoors();
        UpdateTrainBox();
        Period = 3;
        ++Step;
    } else if (Step == 1) {
        DoorState = 2;
        RedrawDoors();
        Period = 10;
        ++Step;
    } else if (Step == 2) {
        PlayLoop(kHumSound);
        ++Step;
    } else if (Step < kGoneStep) {
        // Rightward, the train is out of view once x reaches 512; leftward, once it drops below
        // HiddenX.
        const bool visible = Direction ? TrainX < kViewWidth : TrainX >= HiddenX;
        if (visible) {
            // The train speeds up: step 3 moves 6, step 4 moves 8, and so on.
            const int32_t move = 2 * Step;
            TrainX = int16_t(Direction ? TrainX + move : TrainX - move);
            DrawTrain(Work());
            ++Step;
        } else {
            PlaySoundEx(kWhooshSound, 3, 3, false);
            Step = kGoneStep;
            Period = 200;
        }
    } else {
        AtStop = false;
        Step = 0;
    }
}

// Step 0 parks the train off view and waits 80. Steps 1 to 999 bring it in, slowing down, until it
// stops, which jumps to kGoneStep with a wait of 40. kGoneStep half-opens the doors (wait 3),
// kGoneStep + 1 opens them and enables boarding (wait 75), and the next step turns AtStop on to
// start a departure.
void TPlatformRoom::Arrival() {
    const int32_t stop = StopX();
    if (Step == 0) {
        PlaySound(kWhooshSound);
        PlayLoop(kHumSound);
        ++Step;
        Period = 80;
        // Out of view where it left and where it comes from: nothing of it to draw away.
        TrainX = int16_t(Direction ? HiddenX : kViewWidth);
        PrevX = TrainX;
    } else if (Step < kGoneStep) {
        const bool away = Direction ? TrainX < stop : TrainX >= stop;
        if (away) {
            // The train slows down: leftward, step 1 moves 60, step 2 moves 58, and from step 30
            // on it moves 2.
            const int32_t d = std::max<int32_t>((Direction ? 56 : 62) - 2 * Step, 2);
            int32_t x = Direction ? TrainX + d : TrainX - d;
            // Reaching or passing the stop puts the train 2 past it. The next step finds it no
            // longer away and sets it exactly on the stop.
            if (Direction ? x >= stop : x <= stop) x = Direction ? stop + 2 : stop - 2;
            TrainX = int16_t(x);
            DrawTrain(Work());
            ++Step;
        } else {
            TrainX = int16_t(stop);
            DrawTrain(Work());
            StopLoopingSounds();
            Step = kGoneStep;
            Period = 40;
        }
    } else if (Step == kGoneStep) {
        DoorState = 1;
        RedrawDoors();
        Period = 3;
        ++Step;
    } else if (Step == kGoneStep + 1) {
        DoorState = 0;
        UpdateTrainBox();
        RedrawDoors();
        Period = 75;
        ++Step;
    } else {
        AtStop = true;
        Step = 0;
    }
}

// Clips to view columns 77 to 512, where the platform picture sits shifted by kPlatformX. View
// column 100 takes picture column 23. Rows are clipped to the picture's height, so kAllRows means
// down to its bottom.
void TPlatformRoom::DrawPlatformStrip(TXB7ImageData* Target, int32_t From, int32_t To, int32_t Top,
                                      int32_t Bottom) {
    From = std::max(From, kPlatformX);
    To = std::min(To, kViewWidth);
    TXB7ImageData* platform = PlatformImage ? PlatformImage->Image() : nullptr;
    if (!Target || !platform || From >= To) return;
    Top = std::max(Top, 0);
    Bottom = std::min<int32_t>(Bottom, platform->Height);
    if (Top >= Bottom) return;
    Target->CopyRect(TPoint{From, Top}, *platform,
                     TRect{From - kPlatformX, Top, To - kPlatformX, Bottom});
}

// Records PrevX even when nothing can be drawn, so the next DrawTrain clears from the place the
// train now has. The doors are drawn only while open or half open, and both pictures are mirrored
// for a rightward train.
void TPlatformRoom::DrawTrainAndDoors(TXB7ImageData* Target) {
    TXB7ImageData* train = TrainImage ? TrainImage->Image() : nullptr;
    if (Target && train) {
        train->MirrorHorz = Direction;
        Target->CopyRect(TPoint{TrainX, kTrainY}, *train, train->GetBounds());
    }
    PrevX = TrainX;
    TXB7ImageData* doors = DoorImage ? DoorImage->Image() : nullptr;
    if (Target && doors && DoorState < 2) {
        doors->MirrorHorz = Direction;
        Target->CopyRect(Direction ? kDoorAtRightward : kDoorAtLeftward, *doors,
                         DoorState == 0 ? kDoorOpenCell : kDoorHalfCell);
    }
}

// Drawn after the train, so the side picture covers the train where they overlap.
void TPlatformRoom::DrawSideStrip(TXB7ImageData* Target, int32_t From, int32_t To, int32_t Top,
                                  int32_t Bottom) {
    TXB7ImageData* side = SideImage ? SideImage->Image() : nullptr;
    if (!Target || !side) return;
    From = std::max(From, 0);
    To = std::min<int32_t>(To, side->Width);
    Top = std::max(Top, 0);
    Bottom = std::min<int32_t>(Bottom, side->Height);
    if (From >= To || Top >= Bottom) return;
    Target->CopyRect(TPoint{From, Top}, *side, TRect{From, Top, To, Bottom});
}

// The band runs from the lesser x to the greater x plus the train's width. PrevX 100 and TrainX 90
// with a train 400 wide redraw columns 90 to 500. The rows span the train's rows and DoorRect.
void TPlatformRoom::DrawTrain(TXB7ImageData* Target) {
    if (!Target || !HasFlag(rfShown)) {
        PrevX = TrainX;
        return;
    }
    const int32_t from = std::min(TrainX, PrevX);
    const int32_t to = std::max(TrainX, PrevX) + ImageWidth(TrainImage);
    // Only the rows of the train and its doors change; the platform above and below stays.
    TXB7ImageData* train = TrainImage ? TrainImage->Image() : nullptr;
    const TRect doors = DoorRect();
    const int32_t top = std::min(kTrainY, doors.Top);
    const int32_t bottom = std::max(kTrainY + (train ? train->Height : 0), doors.Bottom);
    DrawPlatformStrip(Target, from, to, top, bottom);
    DrawTrainAndDoors(Target);
    DrawSideStrip(Target, from, to, top, bottom);
}

// The whole width, in the same back-to-front order DrawTrain uses.
void TPlatformRoom::DrawOverlay(TXB7ImageData* Target) {
    TRoom::DrawOverlay(Target);
    DrawPlatformStrip(Target, 0, kViewWidth);
    DrawTrainAndDoors(Target);
    DrawSideStrip(Target, 0, kViewWidth);
}

// Drops the four pictures before the base class releases its own.
void TPlatformRoom::ReleaseGraphics(bool Destroying) {
    PlatformImage.reset();
    SideImage.reset();
    DoorImage.reset();
    TrainImage.reset();
    TRoom::ReleaseGraphics(Destroying);
}

void TPlatformRoom::Needs(TWorldCheck& Check) const {
    Check.Room(Destination, "the train's destination is");
    Check.Changes({"TRAIN"});
}
