#include "content/railway/train_room.h"

#include <cstdlib>

#include "core/qem_lib.h"
#include "engine/image_access.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

constexpr int kHumSound = 35;

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

}  // namespace

TTrainRoom::TTrainRoom(std::string_view ID) : TRoom(ID) {}

TTrainRoom::~TTrainRoom() {
    ReleaseGraphics(true);
}

void TTrainRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    ViewImage = std::make_unique<THotImage>("trn_view", &GameLibrary());
    WindowImage = std::make_unique<THotImage>("trn_wind", &GameLibrary());
    PlayLoop(kHumSound);
    StartTimer(kScrollTimer, 5);
    StartTimer(kJoltTimer, 10 + int32_t(Random(20)));
    StartTimer(kDelayTimer, 300);
    if (World && World->HasFlag(wfFromUtilityRoom)) return;
    ScrollX = 0;
    TXB7ImageData* view = ViewImage->Image();
    TXB7ImageData* window = WindowImage->Image();
    const int32_t room = view && window ? view->Height - window->Height : 0;
    ViewY = room > 0 ? int32_t(Random(room)) : 0;
    Speed = 0;
    Running = true;
}

void TTrainRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script == "ANIM" && Sender == "0") {
        Scroll();
    } else if (Script == "ANIM" && Sender == "1") {
        Jolt();
    } else if (Sender == "DELAY" || Sender == "EXIT") {
        Running = false;
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

void TTrainRoom::Scroll() {
    const int32_t toward = World && World->TrainDirection ? 1 : -1;
    if (Running && std::abs(Speed) < kMaxSpeed)
        Speed += toward;
    else if (!Running && Speed != 0)
        Speed += Speed > 0 ? -1 : 1;
    if (Speed == 0) {
        StopLoopingSounds();
        if (World) World->GoRoom(World->TrainDestination);
        return;
    }
    TXB7ImageData* view = ViewImage ? ViewImage->Image() : nullptr;
    const int32_t width = view ? view->Width : 0;
    ScrollX += Speed;
    if (width > 0) {
        if (ScrollX > width) ScrollX -= width;
        if (ScrollX < 0) ScrollX += width;
    }
    if (HasFlag(rfShown)) DrawView(Work());
    StartTimer(kScrollTimer, 1);
}

void TTrainRoom::Jolt() {
    TXB7ImageData* view = ViewImage ? ViewImage->Image() : nullptr;
    TXB7ImageData* window = WindowImage ? WindowImage->Image() : nullptr;
    const int32_t half = view && window ? (view->Height - window->Height) / 2 : 0;
    if (half > 0) {
        if (ViewY < half)
            ViewY += int32_t(Random(half));
        else
            ViewY -= int32_t(Random(half));
    }
    StartTimer(kJoltTimer, 1 + int32_t(Random(15)));
}

void TTrainRoom::DrawView(TXB7ImageData* Target) {
    TXB7ImageData* view = ViewImage ? ViewImage->Image() : nullptr;
    TXB7ImageData* window = WindowImage ? WindowImage->Image() : nullptr;
    if (!Target || !view || !window) return;
    const int32_t ww = window->Width;
    const int32_t wh = window->Height;
    const int32_t vw = view->Width;
    const int32_t w1 = ScrollX + ww > vw ? vw - ScrollX : ww;
    const int32_t w2 = ww - w1;
    Target->CopyRect(TPoint{kWindowX, kWindowY}, *view,
                     TRect{ScrollX, ViewY, ScrollX + w1, ViewY + wh});
    if (w2 > 0)
        Target->CopyRect(TPoint{kWindowX + w1, kWindowY}, *view, TRect{0, ViewY, w2, ViewY + wh});
    Target->CopyRect(TPoint{kWindowX, kWindowY}, *window, window->GetBounds());
}

void TTrainRoom::DrawOverlay(TXB7ImageData* Target) {
    TRoom::DrawOverlay(Target);
    DrawView(Target);
}

void TTrainRoom::ReleaseGraphics(bool Destroying) {
    ViewImage.reset();
    WindowImage.reset();
    TRoom::ReleaseGraphics(Destroying);
}
