/*
 * Runs the chestnut vendor as a step machine driven by one timer. Animate performs the step in
 * VendorStep, shows any words in a balloon, advances the step and rearms the timer. RunScript
 * jumps the machine to a step when the player buys nuts, touches the bell, uses the coupon or
 * clicks his words. A negative VendorStep stands for a reply due before the routine goes on. Once
 * room flag kRedeemedBit is set no timer is rearmed, and a click on his words sends him home,
 * which Enter reads back from the VENDOR frame.
 */
#include "content/garden_fair/fair_room.h"

#include <memory>

#include "content/items.h"
#include "core/qem_lib.h"
#include "engine/pack.h"
#include "engine/room_types.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"

namespace {

const char* const kCries[4] = {
    "Chestnuts! Get them while they last!",
    "Chestnuts! Get your hot roasted chestnuts!",
    "Chestnuts! Good for the whole family!",
    "Chestnuts! Just one ducat a bag!",
};
const char* const kReplies[4] = {
    "It's a beautiful day, isn't it? Perfect for eating chestnuts!",
    "I think the sound of my bell is somehow very uplifting, don't you?",
    "On my next day off, I'm going to take the hansom cab to Reindeer Mountain. Ever been there?",
    "I hope I'm not boring you. I'm afraid I sometimes tend to repeat myself.",
};
const char* const kHello = "Get your chestnuts here!";
const char* const kThanks = "Thank you! Come again soon!";
const char* const kDontTouch =
    "Please don't touch the bell! You can play with it after I finish working, if you like.";
const char* const kPrizeWinner =
    "So YOU are the big prize-winner! Well, I'll just give you all my chestnuts, and you can "
    "have a hearty meal! And then I can go home for the day!";

constexpr TPoint kBalloonTip{185, 100};
constexpr int32_t kTailOffset = 60;
constexpr int16_t kBalloonWidth = 240;
constexpr int32_t kNoTimer = -1;

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

}  // namespace

void TFairRoom::SetFrame(const std::string& FrameSet, int Frame) {
    // FindOrRaise raises on an unknown frame set; the new frame is drawn at once only while the
    // room is shown.
    FrameSets.FindOrRaise(FrameSet)->SetFrameMaybeDraw(Work(), Frame, HasFlag(rfShown));
}

void TFairRoom::SetBell(int Frame) {
    SetFrame("BELL", Frame);
    // The bell is clickable only while hanging on its hook, frame 0.
    HitBoxes.GetBox("BELL")->SetEnabled(Frame == 0);
}

void TFairRoom::Enter(const std::string& FromRoomID) {
    TRoom::Enter(FromRoomID);
    // After a look at the puzzle the vendor goes on where he was, his words shown.
    if (Resumes()) return;
    VendorStep = 0;
    // Frames below kGoneFrame (3) mean he is still at the stand; the frame left from the last
    // visit decides.
    VendorPresent = FrameSets.FindOrRaise("VENDOR")->CurrentFrame < kGoneFrame;
    HitBoxes.GetBox("SPEECH")->SetEnabled(false);
    if (VendorPresent) {
        SetFrame("VENDOR", 0);
        // With the coupon redeemed he goes on to give away his chestnuts and go home.
        if (HasFlag(kRedeemedBit)) VendorStep = 13;
        StartTimer(kAnimateTimer, 10);
    }
    // The bell hangs back on its hook clickable, even if the player left in the middle of a ring.
    if (!(World && World->HasFlag(wfBellFound))) SetBell(0);
}

void TFairRoom::Animate() {
    // Each step first clears the last balloon and its hot spot, so words stay up only until the
    // next step.
    RestoreUnder(Work());
    HitBoxes.GetBox("SPEECH")->SetEnabled(false);
    std::string text;
    int32_t widthAdd = 0;
    int32_t delay = kNoTimer;
    if (VendorStep < 0) {
        text = kReplies[ReplyIndex];
        ReplyIndex = uint8_t((ReplyIndex + 1) % 4);
        // Decodes the step stored by a SPEECH click: a click at step 5 stored -6, this gives 4,
        // and the increment below makes it 5, so the routine resumes with the step that was due.
        VendorStep = -2 - VendorStep;
        delay = 50;
    } else {
        switch (VendorStep) {
            case 0:
                delay = 50;
                break;
            case 1:
                text = kHello;
                delay = 40;
                break;
            case 2:
                SetBell(1);
                SetFrame("VENDOR", 1);
                delay = 25;
                break;
            case 3:
            case 5:
            case 7:
                SetFrame("VENDOR", 2);
                delay = 3;
                break;
            case 4:
            case 6:
            case 8:
                SetFrame("VENDOR", 1);
                if (VendorStep == 4) PlaySound(kBellSound);
                delay = 3;
                break;
            case 9:
                SetBell(0);
                SetFrame("VENDOR", 0);
                delay = 5;
                break;
            case 10:
                text = kCries[Random(4)];
                // Waits 40 ticks plus a random part from Random(40) before the routine starts
                // over.
                delay = 40 + int32_t(Random(40));
                break;
            case 11:
                text = kThanks;
                SetBell(0);
                SetFrame("VENDOR", 0);
                delay = 50;
                break;
            case 12:
                text = kDontTouch;
                delay = 50;
                break;
            case 13:
                text = kPrizeWinner;
                // The prize speech is 100 pixels wider and its tail 100 further along: width 340,
                // tail offset 160.
                widthAdd = 100;
                SetFrame("NUTS", 1);
                SetFrame("VENDOR", 0);
                SetBell(0);
                HitBoxes.GetBox("NUTS")->SetEnabled(false);
                break;
            default:
                break;
        }
    }
    if (!text.empty()) {
        words_ = text;
        wordsWidthAdd_ = widthAdd;
        ShowWords(Work());
    }
    // Steps 10 to 13 all lead back to step 0, so after thanks or the bell warning the routine
    // starts from the beginning.
    VendorStep = VendorStep >= 10 ? 0 : VendorStep + 1;
    // Step 13 sets no delay, and once the coupon is redeemed no step rearms the timer, so he stays
    // still after the prize speech.
    if (delay != kNoTimer && !HasFlag(kRedeemedBit)) StartTimer(kAnimateTimer, delay);
}

void TFairRoom::ShowWords(TXB7ImageData* Target) {
    ShowBalloon(Target, words_, kBalloonTip, kTailOffset + wordsWidthAdd_,
                int16_t(kBalloonWidth + wordsWidthAdd_), false, true);
}

void TFairRoom::DrawOverlay(TXB7ImageData* Target) {
    RestoreUnder(Target);
    FreeSaveUnder();
    TRoom::DrawOverlay(Target);
    // Words are redrawn only while the SPEECH box is enabled, which each step and each jump below
    // clears first.
    if (Target && !words_.empty() && !HitBoxes.GetBox("SPEECH")->Disabled) ShowWords(Target);
}

void TFairRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Sender == "ANIMATE") {
        Animate();
    } else if (Script == "SPEECH") {
        // A second click before the reply is due changes nothing.
        if (VendorStep < 0) return;
        if (HasFlag(kRedeemedBit)) {
            RestoreUnder(Work());
            // Clicking his words after the prize speech sends him home; on later entries Enter
            // reads this frame and leaves him absent.
            SetFrame("VENDOR", kGoneFrame);
            VendorPresent = false;
            HitBoxes.GetBox("SPEECH")->SetEnabled(false);
            HitBoxes.GetBox("VENDOR")->SetEnabled(false);
        } else {
            // Stores the current step as a negative value, e.g. 5 becomes -6, and makes the reply
            // come one tick later.
            VendorStep = -1 - VendorStep;
            RestartTimer(kAnimateTimer, 1);
        }
    } else if (Sender == "NUTS") {
        TPack* pack = World ? World->Pack.get() : nullptr;
        // With no pack the player counts as having no money.
        if (!pack || pack->Ducats <= 0) {
            if (World)
                World->Say("Unfortunately, you can't afford to buy even one bag of chestnuts!");
        } else {
            World->Say("You buy a small bag of chestnuts. Mmmm! Good!");
            pack->SetDucats(int16_t(pack->Ducats - 1));
            // Step 11 thanks the player and hangs the bell back.
            VendorStep = 11;
            RestartTimer(kAnimateTimer, 1);
        }
    } else if (Sender == "BELL") {
        if (VendorPresent) {
            VendorStep = 12;
            RestartTimer(kAnimateTimer, 1);
        } else {
            // With the vendor gone the bell can be taken; the world flag keeps Enter from hanging
            // it back.
            if (World) World->SetFlag(wfBellFound);
            if (Work()) FrameSets.FindOrRaise("BELL")->SetFrame(Work(), 1);
            HitBoxes.GetBox("BELL")->SetEnabled(false);
            auto bell = std::make_unique<TBell>("", "BELL", "bell_i", TRect{0, 0, 24, 51});
            if (World) bell.release()->Click();
        }
    } else if (Script == "USE_COUPON") {
        RestoreUnder(Work());
        HitBoxes.GetBox("SPEECH")->SetEnabled(false);
        HitBoxes.GetBox("NUTS")->SetEnabled(false);
        // From now on Enter starts him at step 13 and Animate rearms no timer.
        SetFlag(kRedeemedBit);
        VendorStep = 13;
        RestartTimer(kAnimateTimer, 3);
    } else {
        TRoom::RunScript(Script, Sender);
    }
}

void RegisterFairRoomClass() {
    RegisterRoomType("FAIR", [](const std::string& ID) { return std::make_unique<TFairRoom>(ID); });
}

void TFairRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes({"BELL", "SPEECH", "NUTS", "VENDOR"})
        .FrameSets({"BELL", "VENDOR", "NUTS"})
        .Changes({"BELL", "NUTS", "VENDOR"})
        .Changes({"SPEECH"})
        .ChangesBalloonBounds("SPEECH");
}
