/*
 * Runs the midway word booth. A click on a letter hot spot swaps two letters in LeftWord or
 * RightWord, redraws both words and checks whether together they spell the answer. The winning
 * swap hands over the clock, disables every letter hot spot and starts a delay timer; its DELAY
 * tick closes the booth and draws the closed panel. Enter and Leave close a solved booth that was
 * left open. The two words are saved as fixed-size records, and Needs checks that they are still
 * the starting letters reordered and that they agree with the story flag.
 */
#include "content/garden_fair/midway_room.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "content/items.h"
#include "core/util.h"
#include "engine/image_access.h"
#include "engine/room_types.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "media/hot_image.h"
#include "media/xb7_image_data.h"

namespace {

// The answer is the two words joined, six letters then five, each an anagram of its starting word.
const char* const kAnswer = "SILENTNIGHT";
// A letter's index here is its column on the sheet: 'S' has index 3 and is drawn from x 54 to 72.
const char* const kLetters = "TINSELGH";
constexpr int32_t kLetterWidth = 18;
constexpr int32_t kLetterHeight = 15;
// Letter i of a word is drawn at the word's X plus 23 * (i + 1), so the left word starts at x 124.
constexpr int32_t kLetterStep = 23;
constexpr int32_t kLeftX = 101;
constexpr int32_t kRightX = 262;
constexpr int32_t kLettersY = 134;
constexpr TPoint kPanelPos{98, 31};
constexpr int kWinSound = 56;
constexpr int kSwapSound = 55;
// The ticks from the win to the booth's closing.
constexpr int32_t kCloseDelay = 50;

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

void WriteWord(platform::Stream& Stream, const std::string& Word) {
    // Each word takes a fixed 7 bytes, a length byte and six characters padded with zeros, so the
    // saved layout does not depend on the word; a longer word is cut to six.
    uint8_t bytes[1 + TMidwayRoom::kWordCapacity] = {};
    const size_t n = std::min(Word.size(), TMidwayRoom::kWordCapacity);
    bytes[0] = uint8_t(n);
    std::memcpy(bytes + 1, Word.data(), n);
    Stream.WriteBuffer(bytes, sizeof bytes);
}

std::string ReadWord(platform::Stream& Stream) {
    uint8_t bytes[1 + TMidwayRoom::kWordCapacity] = {};
    Stream.ReadBuffer(bytes, sizeof bytes);
    // The length is clamped to six so a bad length byte cannot read past the buffer.
    const size_t n = std::min<size_t>(bytes[0], TMidwayRoom::kWordCapacity);
    return std::string(reinterpret_cast<const char*>(bytes + 1), n);
}

}  // namespace

TMidwayRoom::TMidwayRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "mway_gfx";
}

TMidwayRoom::~TMidwayRoom() {
    ReleaseGraphics(true);
}

bool TMidwayRoom::Solved() const {
    return LeftWord + RightWord == kAnswer;
}

void TMidwayRoom::SwapLetter(std::string& Word, int N) {
    // An N outside the word does nothing.
    if (N < 1 || N > int(Word.size()) || Word.empty()) return;
    // Letter 1 wraps: "TINSEL" with N 1 becomes "LINSET", and N 3 swaps the second and third
    // letters, giving "TNISEL".
    if (N == 1)
        std::swap(Word.front(), Word.back());
    else
        std::swap(Word[N - 1], Word[N - 2]);
}

void TMidwayRoom::RunScript(const std::string& Script, const std::string& Sender) {
    if (Script == "PUZZLE") {
        // The sender's second character is the letter number; a first character S picks the left
        // word, and any other picks the right.
        const int n = TextToInt(Sender.substr(1, 1));
        SwapLetter(Sender.substr(0, 1) == "S" ? LeftWord : RightWord, n);
        if (HasFlag(rfShown)) DrawLetters(Work());
        // Each swap is checked at once, so the winning swap wins instead of playing the swap
        // sound.
        if (Solved())
            Win();
        else
            PlaySound(kSwapSound);
    } else if (Sender == "DELAY") {
        // The delayed close also shows the closed entry text and paints the panel over the
        // letters.
        Close();
        if (World) World->ShowInfo(EntryText.value_or(""));
        DrawPanel(Work());
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

void TMidwayRoom::Win() {
    PlaySound(kWinSound);
    if (World) {
        World->Say(
            "Congratulations! You've solved the puzzle. And your prize is... this handsome "
            "cuckoo clock!");
        World->SetFlag(wfMidwaySolved);
    }
    HintNumber = 0;
    // All fifteen puzzle hot spots are disabled, so the solved words can no longer change; Needs
    // relies on this.
    for (int i = 1; i <= 6; ++i) HitBoxes.GetBox("S" + std::to_string(i))->SetEnabled(false);
    for (int i = 1; i <= 5; ++i) HitBoxes.GetBox("N" + std::to_string(i))->SetEnabled(false);
    for (int i = 1; i <= 4; ++i) HitBoxes.GetBox("P" + std::to_string(i))->SetEnabled(false);
    TFrameSet* clock = FrameSets.FindOrRaise("CLOCK");
    // The clock's frame 1 is set only when there is a work image to draw on.
    if (Work()) clock->SetFrame(Work(), 1);
    auto curio = std::make_unique<TCurio>("", "C", "clock_i", TRect{0, 0, 43, 55});
    curio->SetDescription("This is the handsome cuckoo clock you won at the fair.");
    // Without a world the clock is not handed out, and the pointer frees it.
    if (World) curio.release()->Click();
    // Closing waits kCloseDelay ticks, after which the DELAY sender runs.
    StartTimer(kDelayTimer, kCloseDelay);
}

void TMidwayRoom::Close() {
    SetEntryText("This is an amusement booth. Right now it seems to be closed.");
    // DrawOverlay tests this flag to show the panel instead of the letters.
    SetFlag(kClosedBit);
}

void TMidwayRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    // A booth solved but still open (left for a look at the puzzle, and a game saved then
    // loaded) closes a while after the player comes back, as after the win; a look at the
    // puzzle itself only pauses the booth's closing.
    if (Solved() && !HasFlag(kClosedBit) && !Resumes()) StartTimer(kDelayTimer, kCloseDelay);
}

void TMidwayRoom::Leave(const std::string& ToRoomID) {
    // Leaving the solved booth closes it as its own closing does, closed entry text and all;
    // a look at the puzzle does not leave it.
    if (Solved() && !Paused()) Close();
    TAuxGfxRoom::Leave(ToRoomID);
}

void TMidwayRoom::LoadState(platform::Stream& Stream) {
    // The words are read after the base state, left then right, as SaveState writes them.
    TAuxGfxRoom::LoadState(Stream);
    LeftWord = ReadWord(Stream);
    RightWord = ReadWord(Stream);
}

void TMidwayRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
    WriteWord(Stream, LeftWord);
    WriteWord(Stream, RightWord);
}

void TMidwayRoom::DrawLetters(TXB7ImageData* Target) {
    if (!Target || !GfxData) return;
    auto draw = [&](const std::string& Word, int32_t X) {
        for (size_t i = 0; i < Word.size(); ++i) {
            const char* at = std::strchr(kLetters, Word[i]);
            // For a zero character, strchr matches the terminator, so that case is skipped along
            // with letters not in kLetters.
            if (!at || !*at) continue;
            const int32_t k = int32_t(at - kLetters);
            Target->CopyRect(TPoint{X + kLetterStep * int32_t(i + 1), kLettersY}, *GfxData,
                             TRect{kLetterWidth * k, 0, kLetterWidth * (k + 1), kLetterHeight});
        }
    };
    draw(LeftWord, kLeftX);
    draw(RightWord, kRightX);
}

void TMidwayRoom::DrawPanel(TXB7ImageData* Target) {
    if (!Target) return;
    // The panel image is loaded afresh on each draw and copied whole at kPanelPos.
    THotImage panel("boopanel", &GameLibrary());
    if (TXB7ImageData* data = panel.Image()) Target->CopyRect(kPanelPos, *data, data->GetBounds());
}

void TMidwayRoom::DrawOverlay(TXB7ImageData* Target) {
    TAuxGfxRoom::DrawOverlay(Target);
    if (HasFlag(kClosedBit))
        DrawPanel(Target);
    else
        DrawLetters(Target);
}

void RegisterMidwayRoomClass() {
    RegisterRoomType("MIDWAY",
                     [](const std::string& ID) { return std::make_unique<TMidwayRoom>(ID); });
}

void TMidwayRoom::Needs(TWorldCheck& Check) const {
    Check.Boxes(TWorldCheck::Numbered("S%d", 1, 6))
        .Boxes(TWorldCheck::Numbered("N%d", 1, 5))
        .Boxes(TWorldCheck::Numbered("P%d", 1, 4))
        .FrameSets({"CLOCK"})
        .Changes(TWorldCheck::Numbered("S%d", 1, 6))
        .Changes(TWorldCheck::Numbered("N%d", 1, 5))
        .Changes(TWorldCheck::Numbered("P%d", 1, 4));
    // The swaps only reorder the letters of each word.
    auto sameLetters = [](std::string A, std::string B) {
        std::sort(A.begin(), A.end());
        std::sort(B.begin(), B.end());
        return A == B;
    };
    // Sorted copies are compared, so any order of the same letters passes, such as "LINSET"
    // against "TINSEL".
    if (!sameLetters(LeftWord, kLeftStart) || !sameLetters(RightWord, kRightStart))
        Check.Fault("the words \"" + LeftWord + "\" and \"" + RightWord +
                    "\" are not the booth's letters reordered");
    // The swap that spells the answer wins the prize, and the letters stay so.
    if (Solved() != Check.World.HasFlag(wfMidwaySolved))
        Check.Fault(Solved() ? "the letters spell the answer, but the prize was never won"
                             : "the story flag says the booth is solved, but its letters do not "
                               "spell the answer");
}
