/*
 * Runs a quiz match between the player and a drawn opponent as a step machine. Each step's action
 * queues its successor in PendingStep, and the next click on the speech balloon or on an answer
 * box calls NextStep, which moves that value into Step and runs its action. Speak builds the
 * host's text from Step, the scores and the current question. UpdateBalloon shows either that text
 * or, at steps 3 and 4, the question with its four answers, and places the answer and speech hit
 * boxes to match. The question order and answer deals are recorded in QuestionDraws and
 * AnswerCodes, so they can be rebuilt from the quiz file after a load.
 */
#include "content/quiz_forest/quiz_room.h"

#include <cctype>
#include <cstdlib>
#include <utility>

#include "content/items.h"
#include "core/exceptions.h"
#include "core/load_save.h"
#include "core/obf_text.h"
#include "core/qem_lib.h"
#include "core/util.h"
#include "engine/format_text.h"
#include "engine/hit_box.h"
#include "engine/image_access.h"
#include "engine/pack.h"
#include "engine/sound_services.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "engine/world_script.h"
#include "media/speech_balloon.h"
#include "media/xb7_image_data.h"
#include "platform/exception.h"

namespace {

// A first name is the her or his base plus Random(count), and a surname likewise; IsPlayedState
// accepts only IDs inside these ranges.
constexpr uint16_t kFirstNamesHer = 1920;  // opponent pictures 0 and 1
constexpr int kFirstNamesHerCount = 32;
constexpr uint16_t kFirstNamesHis = 1856;  // opponent pictures 2 and 3
constexpr int kFirstNamesHisCount = 33;
constexpr uint16_t kSurnames = 1984;
constexpr int kSurnameCount = 33;
constexpr uint16_t kTheElf = 2288;
constexpr uint16_t kArticleA = 2289;
constexpr uint16_t kArticleAn = 2290;
constexpr uint16_t kHer = 2291;
constexpr uint16_t kHis = 2292;
constexpr uint16_t kAdjectives = 1712;
constexpr uint16_t kObjects = 1728;
constexpr uint16_t kEndings = 1760;
constexpr uint16_t kYourQuestion = 1650;
constexpr uint16_t kOpponentsQuestion = 1651;

constexpr int kRightSound = 42;
constexpr int kWrongSound = 43;
constexpr int kWinnerSound = 44;
constexpr int kAllMagicDucats = 32;

constexpr TPoint kMCTip{117, 142};
constexpr TPoint kOpponentTip{247, 132};
constexpr uint16_t kMCWidth = 393;
constexpr uint16_t kOpponentWidth = 250;

constexpr int32_t kLampWidth = 12;
constexpr int32_t kLampHeight = 17;
// The screen spots of the four score lamps on each side, lamp 1 first.
constexpr TPoint kPlayerLamps[4] = {{26, 24}, {39, 33}, {53, 41}, {66, 47}};
constexpr TPoint kOpponentLamps[4] = {{99, 68}, {109, 74}, {117, 79}, {125, 82}};

TXB7ImageData* Work() {
    return World ? World->WorkData : nullptr;
}

constexpr uint16_t kQuizDamaged = 1664;

// Gives box IDs such as ANS2; ControlEvent reads the slot back from the fourth character.
std::string AnswerBoxID(int Slot) {
    return "ANS" + std::to_string(Slot);
}

std::string Text(uint16_t ID) {
    return LoadStr(ID);
}

}  // namespace

TQuizRoom::TQuizRoom(std::string_view ID) : TAuxGfxRoom(ID) {
    GfxName = "quiz_gfx";
}

TQuizRoom::~TQuizRoom() {
    ReleaseGraphics(true);
}

// --- questions ---

void TQuizRoom::Init(bool Restore) {
    const std::string plain = DataDir + "quiz.txt";
    const std::string scrambled = DataDir + "quiz.dat";
    // Clearing first means a failed read leaves no questions, rather than the questions of an
    // earlier read.
    Questions.clear();
    try {
        TObfText reader = TObfText::Open(plain, scrambled);
        Questions = ReadQuizQuestions(reader, AnswerCodes, Restore);
    } catch (const platform::FileException&) {
        // A quiz file that cannot be read gives no questions: the show says so at its first
        // question, and the room is entered all the same.
    }
    ShuffleQuestions(Restore);
}

void TQuizRoom::ShuffleQuestions(bool Restore) {
    const int count = int(Questions.size());
    if (count > kMaxQuizQuestions) throw AdvException("QuizRoom.ShuffleQuestions");
    // A Fisher-Yates shuffle whose draws are kept. With Restore, the stored draw for each i is
    // reused, so the same questions come back in the same order. Entry 0 is never drawn or used.
    for (int i = count - 1; i >= 1; --i) {
        if (!Restore) QuestionDraws[i] = uint8_t(Random(i + 1));
        // Draws restored from a saved game of a longer quiz file may lie beyond i.
        if (QuestionDraws[i] <= i) std::swap(Questions[i], Questions[QuestionDraws[i]]);
    }
}

TQuizQuestion* TQuizRoom::CurrentQuestion() const {
    if (QuestionIndex < 0 || QuestionIndex >= int(Questions.size())) return nullptr;
    return Questions[QuestionIndex].get();
}

// QuestionIndex starts at -1, so the first call yields 0; past the last question it wraps to 0.
void TQuizRoom::AdvanceQuestion() {
    ++QuestionIndex;
    if (QuestionIndex >= int(Questions.size())) QuestionIndex = 0;
}

// --- contestants ---

void TQuizRoom::NewOpponent() {
    // Pictures 0 and 1 take a first name from the her block, and pictures 2 and 3 from the his
    // block; OpponentPronoun uses the same split.
    OpponentPicture = uint8_t(Random(4));
    FrameSets.FindOrRaise("OPPONENT")->SetFrameMaybeDraw(nullptr, OpponentPicture, false);
    if (OpponentPicture < 2)
        FirstNameID = uint16_t(kFirstNamesHer + Random(kFirstNamesHerCount));
    else
        FirstNameID = uint16_t(kFirstNamesHis + Random(kFirstNamesHisCount));
    SurnameID = uint16_t(kSurnames + Random(kSurnameCount));
}

void TQuizRoom::OpponentPronoun(std::string& S) const {
    S = Text(OpponentPicture < 2 ? kHer : kHis);
}

// The side is the player's when it equals PlayerFirst. For example, PlayerFirst false with Side
// false gives the player, and Side true gives the opponent. The long form adds the kTheElf text to
// the player's name, or the surname to the opponent's first name.
void TQuizRoom::SideName(bool Side, bool Short, std::string& S) const {
    if (Side == PlayerFirst) {
        if (World)
            World->PlayerName(S);
        else
            S.clear();
        if (!Short) S += Text(kTheElf);
    } else {
        S = Text(FirstNameID);
        if (!Short) S += " " + Text(SurnameID);
    }
}

// Steps 4 and 6 belong to the side answering second, and steps 3 and 5 to the side answering
// first. With PlayerFirst true, step 3 gives true and step 4 gives false.
bool TQuizRoom::IsPlayersTurn() const {
    return ((Step == 4) || (Step == 6)) != PlayerFirst;
}

void TQuizRoom::PrizeName(std::string& S) const {
    const std::string adjective = LoadRandomStr(kAdjectives, 8);
    const std::string object = LoadRandomStr(kObjects, 8);
    const std::string ending = LoadRandomStr(kEndings, 7);
    // The adjective and the ending are each kept 70 times in 100; the object is always there.
    std::string phrase = Random(100) < 70 ? adjective + " " + object : object;
    if (Random(100) < 70) phrase += " " + ending;
    // The article follows the phrase's first letter in upper case, so a phrase starting with a
    // vowel takes the kArticleAn text.
    const char first =
        phrase.empty() ? ' ' : char(std::toupper(static_cast<unsigned char>(phrase[0])));
    const bool vowel = first == 'A' || first == 'E' || first == 'I' || first == 'O' || first == 'U';
    S = Text(vowel ? kArticleAn : kArticleA) + " " + phrase;
}

// The prize is one ducat, except when the world reports all magic items, no toy and fewer than 32
// ducats. In that case the prize tops the purse up to 32: for example, 5 in hand gives 27.
int TQuizRoom::PrizeDucats() const {
    const int money = World && World->Pack ? World->Pack->Ducats : 0;
    if (World && World->AllMagicItems() && money < kAllMagicDucats && !World->HasToy())
        return kAllMagicDucats - money;
    return 1;
}

// --- the match ---

void TQuizRoom::StartQuiz() {
    // Called from the DELAY timer; the side that answers first is drawn evenly.
    PlayerScore = OpponentScore = 0;
    Step = 0;
    PlayerFirst = Random(100) >= 50;
    Speak(1);
    SetMCFrame(Work(), 1);
    UpdateBalloon(Work());
}

// Step takes the value queued by the last action. Answer matters only at steps 5 and 6 on the
// player's turn.
void TQuizRoom::NextStep(int Answer) {
    Step = PendingStep;
    switch (Step) {
        case 0:
            AnnounceFirstQuestion();
            break;
        case 1:
            AnnounceNextQuestion();
            break;
        case 2:
            AnnounceSameQuestion();
            break;
        case 3:
        case 4:
            AskQuestion();
            break;
        case 5:
        case 6:
            JudgeAnswer(Answer);
            break;
        case 7:
            ReportScore();
            break;
        case 8:
            AnnounceWinner();
            break;
        case 9:
            OpponentPicks();
            break;
        case 10:
            if (World) World->GoRoom("STUDIO");
            break;
        default:
            break;
    }
}

void TQuizRoom::AnnounceFirstQuestion() {
    // The host turns to the first answerer: frame 2 when that is the player, 0 for the opponent,
    // as in AskQuestion.
    Speak(PlayerFirst ? 2 : 3);
    SetMCFrame(Work(), PlayerFirst ? 2 : 0);
    UpdateBalloon(Work());
    PendingStep = 3;
}

void TQuizRoom::AnnounceNextQuestion() {
    PlayerFirst = !PlayerFirst;
    Speak(13);
    SetMCFrame(Work(), PlayerFirst ? 2 : 0);
    UpdateBalloon(Work());
    PendingStep = 3;
}

void TQuizRoom::AnnounceSameQuestion() {
    Speak(14);
    // The frames are reversed because the same question now goes to the side that answers second.
    SetMCFrame(Work(), PlayerFirst ? 0 : 2);
    UpdateBalloon(Work());
    PendingStep = 4;
}

void TQuizRoom::AskQuestion() {
    SetMCFrame(Work(), IsPlayersTurn() ? 2 : 0);
    if (Step == 3) AdvanceQuestion();
    Speak(4);
    UpdateBalloon(Work());
    // With no questions the damage message is said and PendingStep keeps its value.
    if (Questions.empty()) {
        if (World) World->Say(LoadStr(kQuizDamaged));
    } else if (IsPlayersTurn()) {
        // The player's answer is judged at step 5 when first and step 6 when second. On the
        // opponent's turn, step 9 makes the pick first.
        PendingStep = Step == 3 ? 5 : 6;
        if (World) World->Say(Text(kYourQuestion));
    } else {
        PendingStep = 9;
        if (World) World->Say(Text(kOpponentsQuestion));
    }
}

void TQuizRoom::JudgeAnswer(int Answer) {
    // The question has its answer: whose question it was is no longer news.
    if (World) World->Unsay(Text(kYourQuestion));
    if (World) World->Unsay(Text(kOpponentsQuestion));
    const bool playersTurn = IsPlayersTurn();
    // LastJudged outlives this step: at step 4 its answer box is disabled, and the opponent's
    // random guess avoids it.
    JudgedAnswer = uint8_t(playersTurn ? Answer : OpponentPick);
    LastJudged = JudgedAnswer;
    const TQuizQuestion* question = CurrentQuestion();
    if (question && JudgedAnswer == question->CorrectSlot) {
        if (playersTurn)
            ++PlayerScore;
        else
            ++OpponentScore;
        DrawOverlay(Work());
        PlaySound(kRightSound);
        Speak(playersTurn ? 5 : 6);
        PendingStep = 7;
    } else {
        PlaySound(kWrongSound);
        // A miss at step 6 was the second try, so the host names the correct answer and a new
        // question follows. A miss at step 5 passes the same question to the other side.
        if (Step == 6) {
            Speak(7);
            PendingStep = 1;
        } else {
            Speak(8);
            PendingStep = 2;
        }
    }
    UpdateBalloon(Work());
}

void TQuizRoom::OpponentPicks() {
    const TQuizQuestion* question = CurrentQuestion();
    int pick;
    // The opponent knows the answer 60 times in 100. Otherwise it guesses any slot except the last
    // judged one, and the guess may still be the correct slot.
    if (question && Random(100) < 60) {
        pick = question->CorrectSlot;
    } else {
        do {
            pick = Random(4) + 1;
        } while (pick == LastJudged);
    }
    OpponentPick = uint8_t(pick);
    Speak(9);
    UpdateBalloon(Work());
    // If the opponent answered at step 3, the player is not first, so the answer is judged at step
    // 5; if at step 4, it is judged at step 6.
    PendingStep = PlayerFirst ? 6 : 5;
}

void TQuizRoom::ReportScore() {
    // While neither side has the winning score the match goes on, and the host reports either a
    // tie or the lead.
    if (PlayerScore != kWinningScore && OpponentScore != kWinningScore) {
        PendingStep = 1;
        Speak(PlayerScore == OpponentScore ? 11 : 12);
        SetMCFrame(Work(), 1);
        UpdateBalloon(Work());
        return;
    }
    PendingStep = 8;
    // Winner is a side in SideName's sense. For example, the player first and winning gives false
    // != true, which is true: the first side, the player.
    Winner = (OpponentScore == kWinningScore) != PlayerFirst;
    Speak(10);
    PlaySound(kWinnerSound);
    SetMCFrame(Work(), OpponentScore == kWinningScore ? 0 : 2);
    UpdateBalloon(Work());
}

void TQuizRoom::AnnounceWinner() {
    PlaySound(kWinnerSound);
    // Only the first win hands out the castle pass: the flag is set, and a TCastlePass is made and
    // clicked. Later wins pay ducats through Speak(16) instead.
    if (PlayerScore == kWinningScore) {
        if (World && World->HasFlag(wfCastlePassWon)) {
            Speak(16);
        } else {
            Speak(15);
            if (World) World->SetFlag(wfCastlePassWon);
            auto pass =
                std::make_unique<TCastlePass>("HALL", "CPASS", "cpass_i", TRect{0, 0, 45, 22});
            pass.release()->Click();
        }
        SetMCFrame(Work(), 2);
    } else {
        Speak(17);
        SetMCFrame(Work(), 0);
    }
    UpdateBalloon(Work());
    PendingStep = 10;
}

// --- speech and balloon ---

void TQuizRoom::Speak(int K) {
    // The old text is dropped first, so a case that returns without text leaves the balloon
    // showing the question or nothing.
    SpeechText.reset();
    std::string name;
    // Cases 5 to 8 come from JudgeAnswer and name the side that just answered: the second side at
    // step 6, the first at step 5. Cases 15 to 17 name the side with more points.
    if (K >= 5 && K <= 8) SideName(Step != 6, true, name);
    if (K >= 15 && K <= 17) SideName((OpponentScore > PlayerScore) != PlayerFirst, true, name);
    const TQuizQuestion* question = CurrentQuestion();
    std::string correct, judged, explanation;
    // Slots outside 1 to 4, such as a JudgedAnswer of 0, give empty text.
    if (question) {
        question->GetCorrectAnswer(correct);
        question->GetAnswer(JudgedAnswer, judged);
        question->GetExplanation(explanation);
    }
    std::string text;
    switch (K) {
        case 1: {
            std::string opponent, pronoun, player;
            // Passing PlayerFirst as the side always names the player, and its negation always
            // names the opponent, whoever goes first.
            SideName(PlayerFirst, false, player);
            SideName(!PlayerFirst, false, opponent);
            OpponentPronoun(pronoun);
            text = Text(1648) + " " + FormatStr(1649, {opponent, pronoun, player});
            break;
        }
        case 2:
        case 3: {
            std::string first;
            SideName(true, true, first);
            text = K == 2 ? FormatStr(1618, {first, first}) : FormatStr(1619, {first});
            break;
        }
        case 4:
            // An asked question fills the balloon itself, so no speech text is kept.
            return;
        case 5:
            text = FormatStr(1652, {name}) + " " + explanation;
            break;
        case 6:
            text = FormatStr(1653, {name, correct}) + " " + explanation;
            break;
        case 7:
            text = FormatStr(1654, {name, judged, correct});
            break;
        case 8:
            text = FormatStr(1655, {name, judged});
            break;
        case 9: {
            std::string pick;
            if (question) question->GetAnswer(OpponentPick, pick);
            text = pick + "?";
            break;
        }
        case 10: {
            std::string full, short_;
            SideName(Winner, false, full);
            SideName(Winner, true, short_);
            text = FormatStr(1656, {full, short_});
            break;
        }
        case 11:
            text = Text(1657);
            break;
        case 12: {
            std::string ahead;
            SideName((OpponentScore > PlayerScore) != PlayerFirst, false, ahead);
            // The lead is the score difference: 3 to 1 gives 2.
            text = FormatStr(1658, {ahead, std::to_string(std::abs(OpponentScore - PlayerScore))});
            break;
        }
        case 13:
        case 14: {
            std::string side;
            // Case 13 follows AnnounceNextQuestion and names the new first side. Case 14 names the
            // second side, which gets the same question.
            SideName(K == 13, true, side);
            text = FormatStr(K == 13 ? 1659 : 1660, {side});
            break;
        }
        case 15:
            text = FormatStr(1661, {name});
            break;
        case 16: {
            // The prize is credited to the pack here, as part of speaking, and the word takes an s
            // unless the prize is 1.
            const int prize = PrizeDucats();
            if (World && World->Pack) World->Pack->SetDucats(int16_t(World->Pack->Ducats + prize));
            text = FormatStr(1662, {name, std::to_string(prize), prize == 1 ? "" : "s"});
            break;
        }
        case 17: {
            std::string prize;
            PrizeName(prize);
            text = FormatStr(1663, {name, prize});
            break;
        }
        default:
            return;
    }
    SpeechText = NewCountedText(text);
}

void TQuizRoom::UpdateBalloon(TXB7ImageData* Target) {
    // The area under the previous balloon is put back before a new balloon is built.
    RestoreUnder(Target);
    // The opponent speaks only at step 9, from its own tip and with the narrower width. At steps 3
    // and 4 the current question is shown instead of SpeechText.
    const bool opponentSpeaks = Step == 9;
    const TQuizQuestion* question = (Step == 3 || Step == 4) ? CurrentQuestion() : nullptr;
    Balloon.reset();
    // With nothing to show, every answer box and the speech box are disabled, so clicks do
    // nothing.
    if (!SpeechText && !question) {
        for (int i = 1; i <= 4; ++i) HitBoxes.GetBox(AnswerBoxID(i))->SetEnabled(false);
        HitBoxes.GetBox("SPEECH")->SetEnabled(false);
        return;
    }
    Balloon = std::make_unique<TSpeechBalloon>(GameLibrary(),
                                               question ? question->Question : SpeechText->Str());
    Balloon->SetMaxWidth(opponentSpeaks ? kOpponentWidth : kMCWidth);
    Balloon->SetTailLeft(true);
    Balloon->SetTailOffset(0);
    if (question) {
        TSpeechBalloon::TOptionTexts options;
        for (int i = 1; i <= 4; ++i) options[i - 1] = question->Answers[i];
        Balloon->SetOptions(options);
        Balloon->SetVMargin(6);
    } else {
        Balloon->SetVMargin(17);
    }
    Balloon->Compose();

    TPoint tip = opponentSpeaks ? kOpponentTip : kMCTip;
    BalloonRect = Balloon->BoundsAt(tip);
    // A balloon that reaches above the screen is pushed down by the overflow. For example, a Top
    // of -10 moves the host's tip from y 142 to 152, and the bounds are measured again.
    if (BalloonRect.Top < 0) {
        tip.Y -= BalloonRect.Top;
        BalloonRect = Balloon->BoundsAt(tip);
    }
    // The background under the new bounds is saved, so the next update or overlay draw can erase
    // the balloon.
    SaveUnder(Target, BalloonRect);

    THitBox* speech = HitBoxes.GetBox("SPEECH");
    // Answer boxes take clicks only while the player answers: step 3 with PlayerFirst, or step 4
    // without it. At step 4 the slot that was missed stays disabled. Otherwise the balloon body
    // becomes the speech box, and a click on it runs NextStep(0).
    if (question && ((Step == 4) != PlayerFirst)) {
        for (int i = 1; i <= 4; ++i) {
            THitBox* box = HitBoxes.GetBox(AnswerBoxID(i));
            box->Bounds = Balloon->OptionRectAt(tip, i);
            box->Hover = true;
            box->SetEnabled(!(Step == 4 && i == LastJudged));
        }
        speech->SetEnabled(false);
    } else {
        for (int i = 1; i <= 4; ++i) HitBoxes.GetBox(AnswerBoxID(i))->SetEnabled(false);
        speech->Bounds = Balloon->BodyRectAt(tip);
        speech->SetEnabled(true);
    }
    if (Target && Balloon->ImageData)
        Target->CopyRect(TPoint{BalloonRect.Left, BalloonRect.Top}, *Balloon->ImageData,
                         Balloon->ImageData->GetBounds());
}

void TQuizRoom::DrawScoreboard(TXB7ImageData* Target) {
    if (!Target || !GfxData) return;
    for (int j = 1; j <= 4; ++j) {
        // Lamp cells sit in GfxData by row j-1, 17 pixels high. The player's cell is at x 0 once
        // the score reaches that lamp and at x 12 before; the opponent's cells are at x 24 and 36.
        // PlayerScore 2 puts lamps 1 and 2 at x 0 and lamps 3 and 4 at x 12.
        const int32_t y = kLampHeight * (j - 1);
        const int32_t player = PlayerScore >= j ? 0 : kLampWidth;
        const int32_t opponent = (OpponentScore >= j ? 0 : kLampWidth) + 2 * kLampWidth;
        Target->CopyRect(kPlayerLamps[j - 1], *GfxData,
                         TRect{player, y, player + kLampWidth, y + kLampHeight});
        Target->CopyRect(kOpponentLamps[j - 1], *GfxData,
                         TRect{opponent, y, opponent + kLampWidth, y + kLampHeight});
    }
}

void TQuizRoom::SetMCFrame(TXB7ImageData* Target, int32_t Index) {
    FrameSets.FindOrRaise("MC")->SetFrame(Target, Index);
}

// --- room hooks ---

void TQuizRoom::RunScript(const std::string& Script, const std::string& Sender) {
    // DELAY is the start timer and SPEECH is a click on the balloon body. ANSWER comes from
    // ControlEvent with the slot digit as sender; a sender that is not a number answers 0, which
    // matches no slot.
    if (Sender == "DELAY") {
        StartQuiz();
    } else if (Sender == "SPEECH") {
        NextStep(0);
    } else if (Script == "ANSWER") {
        NextStep(TryTextToInt(Sender).value_or(0));
    } else {
        TAuxGfxRoom::RunScript(Script, Sender);
    }
}

bool TQuizRoom::ControlEvent(THitBox* Box, uint8_t Event) {
    if (!Box || Box->ID.size() < 4) return false;
    const int slot = Box->ID[3] - '0';
    if (Event == ceMouseHover || Event == ceMouseDrag) {
        auto* control = dynamic_cast<TControlBox*>(Box);
        const bool inside = control && control->LocalInside();
        // A hover draws the option in its inside or outside look. A drag redraws it only once the
        // pointer has left. The return value tells whether the pointer is over the option.
        if ((Event == ceMouseHover || !inside) && Balloon && Work())
            Balloon->DrawOption(*Work(), slot, inside, TPoint{BalloonRect.Left, BalloonRect.Top});
        return inside;
    }
    if (Event == ceMouseDown) RunScript("ANSWER", std::string(1, Box->ID[3]));
    return false;
}

void TQuizRoom::LoadState(platform::Stream& Stream) {
    // Fields are read in exactly the order SaveState writes them. QuestionDraws skips entry 0,
    // which the shuffle never uses.
    TAuxGfxRoom::LoadState(Stream);
    ReadWord(Stream, FirstNameID);
    ReadWord(Stream, SurnameID);
    ReadBool(Stream, Winner);
    ReadBool(Stream, PlayerFirst);
    ReadByte(Stream, Step);
    ReadByte(Stream, PendingStep);
    ReadByte(Stream, OpponentPicture);
    ReadSmallInt(Stream, QuestionIndex);
    ReadCountedText(Stream, SpeechText);
    ReadByte(Stream, PlayerScore);
    ReadByte(Stream, OpponentScore);
    ReadByte(Stream, JudgedAnswer);
    ReadByte(Stream, LastJudged);
    ReadByte(Stream, OpponentPick);
    Stream.ReadBuffer(&QuestionDraws[1], kMaxQuizQuestions - 1);
    for (uint16_t& code : AnswerCodes) ReadWord(Stream, code);
    CheckStreamValue(IsPlayedState());
}

// The fields hold what a match makes: an opponent of the picture's names (or none before the
// first match), steps of the table, scores up to the win, answer slots, a question of the file,
// and the draws of the two shuffles.
bool TQuizRoom::IsPlayedState() const {
    const bool her = OpponentPicture < 2;
    const int firstNames = her ? kFirstNamesHer : kFirstNamesHis;
    const int firstNameCount = her ? kFirstNamesHerCount : kFirstNamesHisCount;
    const bool named = FirstNameID >= firstNames && FirstNameID < firstNames + firstNameCount &&
                       SurnameID >= kSurnames && SurnameID < kSurnames + kSurnameCount;
    if (!(named || (FirstNameID == 0 && SurnameID == 0))) return false;
    if (OpponentPicture >= 4 || Step > kLastStep || PendingStep > kLastStep) return false;
    if (PlayerScore > kWinningScore || OpponentScore > kWinningScore) return false;
    for (uint8_t slot : {JudgedAnswer, LastJudged, OpponentPick})
        if (slot > TQuizQuestion::kSlots) return false;
    // A QuestionIndex of -1 is the state before the first question.
    if (QuestionIndex < -1 || QuestionIndex >= kMaxQuizQuestions) return false;
    // Each draw i of the question shuffle lies in 0 to i, as Random(i + 1) gives.
    for (int i = 1; i < kMaxQuizQuestions; ++i)
        if (QuestionDraws[i] > i) return false;
    // Three draws of 0 to 2, three bits each.
    for (uint16_t code : AnswerCodes) {
        if (code >> 9) return false;
        for (int shift = 0; shift < 9; shift += 3)
            if (((code >> shift) & 7) > 2) return false;
    }
    return true;
}

void TQuizRoom::SaveState(platform::Stream& Stream) {
    TAuxGfxRoom::SaveState(Stream);
    WriteWord(Stream, FirstNameID);
    WriteWord(Stream, SurnameID);
    WriteBool(Stream, Winner);
    WriteBool(Stream, PlayerFirst);
    WriteByte(Stream, Step);
    WriteByte(Stream, PendingStep);
    WriteByte(Stream, OpponentPicture);
    WriteSmallInt(Stream, QuestionIndex);
    WriteCountedText(Stream, SpeechText);
    WriteByte(Stream, PlayerScore);
    WriteByte(Stream, OpponentScore);
    WriteByte(Stream, JudgedAnswer);
    WriteByte(Stream, LastJudged);
    WriteByte(Stream, OpponentPick);
    // Draw entries 1 to 49 go out as raw bytes, then every answer code as a word, however many
    // questions the file held.
    Stream.WriteBuffer(&QuestionDraws[1], kMaxQuizQuestions - 1);
    for (uint16_t code : AnswerCodes) WriteWord(Stream, code);
}

void TQuizRoom::Enter(const std::string& FromRoomID) {
    TAuxGfxRoom::Enter(FromRoomID);
    if (World && World->HasFlag(wfFromUtilityRoom)) {
        // Back from a look at the puzzle the questions are those of the match as it was (a deal
        // recorded as 0 would be dealt anew); from the load/save room they are read again.
        if (!Resumes() || Questions.empty()) Init(true);
        // Before the welcome nothing of the match has been said yet.
        if (Step == 0 && PendingStep == 0 && !SpeechText) StartTimer(kDelayTimer, 5);
        return;
    }
    // A fresh visit deals and orders the questions anew, draws a new opponent and starts the delay
    // timer, whose DELAY script then calls StartQuiz.
    Init(false);
    Step = 0;
    PendingStep = 0;
    NewOpponent();
    QuestionIndex = -1;
    SpeechText.reset();
    FrameSets.FindOrRaise("MC")->SetFrameMaybeDraw(nullptr, 2, false);
    StartTimer(kDelayTimer, 20);
    PlayerScore = OpponentScore = 0;
}

void TQuizRoom::DrawOverlay(TXB7ImageData* Target) {
    // The saved background is put back and dropped before the base overlay draws, so it is not
    // laid over the new picture later; UpdateBalloon then saves anew.
    RestoreUnder(Target);
    FreeSaveUnder();
    TAuxGfxRoom::DrawOverlay(Target);
    DrawScoreboard(Target);
    UpdateBalloon(Target);
}

void TQuizRoom::ReleaseGraphics(bool Destroying) {
    // Questions survive a pause, which lets Enter reuse them; otherwise they are dropped and read
    // again on Enter. The speech text is kept until destruction, so UpdateBalloon can show it
    // again.
    if (Destroying || !Paused()) Questions.clear();
    Balloon.reset();
    if (Destroying) SpeechText.reset();
    TAuxGfxRoom::ReleaseGraphics(Destroying);
}

void TQuizRoom::Needs(TWorldCheck& Check) const {
    // The answers and the host's balloon stand where the balloon shows them.
    for (int i = 1; i <= 4; ++i)
        Check.Box<TControlBox>(AnswerBoxID(i))
            .Changes({AnswerBoxID(i)})
            .ChangesBalloonBounds(AnswerBoxID(i));
    Check.Boxes({"SPEECH"})
        .Changes({"SPEECH"})
        .ChangesBalloonBounds("SPEECH")
        .FrameSets({"OPPONENT", "MC"})
        .Rooms({"STUDIO"});
}
