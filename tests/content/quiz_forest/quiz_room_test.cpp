/*
 * Tests reading quiz files and playing matches in the quiz room. Question(N) builds one six-line
 * group: the question, the right answer, three wrong answers and an explanation. ReadQuiz writes
 * such lines, scrambles them with TObfText and reads them back through ReadQuizQuestions, which
 * fills one code per question. QuizFileTest covers parsing, answer dealing and the question limit.
 * QuizRoomTest builds a small world on the game's pictures and drives a match by running the
 * DELAY, SPEECH and ANSWER scripts, checking Step, PendingStep, scores, messages and which boxes
 * are enabled.
 */
#include "content/quiz_forest/quiz_room.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "content/content_fixture.h"
#include "content/items.h"
#include "content/quiz_forest/quiz_question.h"
#include "content/quiz_forest/quiz_show.h"
#include "core/exceptions.h"
#include "core/obf_text.h"
#include "core/util.h"
#include "engine/engine_fixture.h"
#include "media/xb7_font.h"
#include "platform/memory_stream.h"
#include "platform/random.h"

namespace {

// Lines keep the file's order within a group, and the number in every line makes each question and
// answer traceable after dealing.
std::vector<std::string> Question(int N) {
    const std::string n = std::to_string(N);
    return {"Question " + n,    "right " + n,       "wrong " + n + "a",
            "wrong " + n + "b", "wrong " + n + "c", "because " + n};
}

// Writes Lines as a plain quiz file and reads it back through the scrambled form.
TQuizQuestionList ReadQuiz(const std::string& Dir, const std::vector<std::string>& Lines,
                           uint16_t (&Codes)[kMaxQuizQuestions], bool Restore = false) {
    {
        // Binary mode keeps the "\r\n" endings exactly as written.
        std::ofstream out(Dir + "q.txt", std::ios::binary);
        for (const std::string& line : Lines) out << line << "\r\n";
    }
    // The plain text is turned into the scrambled .dat file, and only the .dat is read back.
    TObfText::MakeFile(Dir + "q.txt", Dir + "q.dat");
    TObfText reader(Dir + "q.dat");
    return ReadQuizQuestions(reader, Codes, Restore);
}

// Each test gets a fresh temporary folder, removed afterwards. The codes start at zero, which, as
// the fresh-deal loop below shows, makes a question deal anew and store its draws.
class QuizFileTest : public ::testing::Test {
  protected:
    void SetUp() override { dir = enginetest::TempDir(); }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
    uint16_t codes[kMaxQuizQuestions] = {};
};

TEST_F(QuizFileTest, StoredDrawsDealTheAnswersToTheirSlots) {
    const std::string lines[6] = {"Q", "right", "w1", "w2", "w3", "why"};
    // The dealt order sends right to slot 4, w1 to slot 2, w2 to slot 1 and w3 to slot 3.
    uint16_t code = 129;  // pos 4 draws 2, pos 3 draws 0, pos 2 draws 1: p = 4, 2, 1, 3
    TQuizQuestion q(lines, code);
    EXPECT_EQ(q.CorrectSlot, 4);
    EXPECT_EQ(q.Answers[4], "right");
    EXPECT_EQ(q.Answers[2], "w1");
    EXPECT_EQ(q.Answers[1], "w2");
    EXPECT_EQ(q.Answers[3], "w3");
    EXPECT_STREQ(q.GetQuestionText(), "Q");
    std::string s;
    q.GetCorrectAnswer(s);
    EXPECT_EQ(s, "right");

    // A fresh deal records its draws, and the same code deals the same way again.
    for (uint32_t seed = 1; seed < 40; ++seed) {
        platform::SetRandSeed(seed);
        uint16_t fresh = 0;
        TQuizQuestion dealt(lines, fresh);
        // A fresh code uses only its low nine bits.
        EXPECT_EQ(fresh & ~0x1FF, 0);
        // A zero code would ask for a fresh deal again, so it cannot be used to test replay.
        if (fresh == 0) continue;
        // Replaying a stored code must leave the code unchanged and give the same slots.
        uint16_t again = fresh;
        TQuizQuestion repeated(lines, again);
        EXPECT_EQ(again, fresh);
        EXPECT_EQ(repeated.CorrectSlot, dealt.CorrectSlot);
        for (int slot = 1; slot <= 4; ++slot)
            EXPECT_EQ(repeated.Answers[slot], dealt.Answers[slot]);
        // The partner of every position is one of the slots 1 to 3: slot 4 never stays empty.
        EXPECT_FALSE(dealt.Answers[4].empty());
    }
}

// "#" lines and blank lines are skipped even inside a group. The trailing Q3 has only three lines,
// so it yields no question and no error.
TEST_F(QuizFileTest, CommentsAndBlanksAreSkippedAndAShortGroupAtTheEndIsDropped) {
    std::vector<std::string> lines = {"# a quiz", "",  "Q1", "# note", "right 1",
                                      "",         "w", "w",  "w",      "why 1"};
    for (const std::string& l : Question(2)) lines.push_back(l);
    lines.insert(lines.end(), {"Q3", "right 3", "w"});
    const TQuizQuestionList q = ReadQuiz(dir, lines, codes);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0]->Question, "Q1");
    EXPECT_EQ(q[0]->Explanation, "why 1");
    EXPECT_EQ(q[1]->Question, "Question 2");
    std::string right;
    q[0]->GetCorrectAnswer(right);
    EXPECT_EQ(right, "right 1");
}

// Fifty full groups read without error. The fifty-first throws an AdvException whose text is
// "QuizRoom.Init".
TEST_F(QuizFileTest, FiftyQuestionsFitAndTheFiftyFirstIsAnError) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 50; ++n)
        for (const std::string& l : Question(n)) lines.push_back(l);
    EXPECT_EQ(ReadQuiz(dir, lines, codes).size(), 50u);
    for (const std::string& l : Question(51)) lines.push_back(l);
    try {
        ReadQuiz(dir, lines, codes);
        FAIL() << "no error";
    } catch (const AdvException& e) {
        EXPECT_STREQ(e.what(), "QuizRoom.Init");
    }
}

// The quiz room in a small world, on the shipped pictures (balloons need the game's fonts).
class QuizRoomTest : public contenttest::ScriptWorldTest {
  protected:
    // The fixed seed makes the dealt answers, the rival's name and the first speaker the same on
    // every run.
    void SetUp() override {
        EngineTest::SetUp();
        UseGamePictures();
        RegisterItemClasses();
        RegisterQuizClasses();
        platform::SetRandSeed(99);
    }
    // Writes plain quiz.txt into the world's folder; Count 0 leaves an empty file.
    void WriteQuiz(int Count) {
        std::ofstream out(dir + "quiz.txt", std::ios::binary);
        for (int n = 1; n <= Count; ++n)
            for (const std::string& l : Question(n)) out << l << "\r\n";
    }
    // The answer boxes are declared at zero size, so the room must lay them out. DISK is the
    // load/save room used by later tests. The DELAY run after entering gives the welcome speech.
    TQuizRoom& Show(int Questions = 3) {
        WriteQuiz(Questions);
        StartWorld({"BEGIN STUDIO", "ROOM STUDIO Theatre", "PIC hall", "QUIZROOM HALL Quiz",
                    "PIC quiz_bg", "FRAMESET MC quiz_mc 170 3 30 150 2",
                    "FRAMESET OPPONENT quiz_opp 120 4 210 150",
                    "ROOMSCRIPTBOX SPEECH 0 0 0 0 SPEECH", "CONTROLBOX ANS1 0 0 0 0 ANSWER",
                    "CONTROLBOX ANS2 0 0 0 0 ANSWER", "CONTROLBOX ANS3 0 0 0 0 ANSWER",
                    "CONTROLBOX ANS4 0 0 0 0 ANSWER", "QUIETDISKROOM DISK Options"});
        world->GoRoom("HALL");
        quiz = dynamic_cast<TQuizRoom*>(world->FindRoom("HALL"));
        quiz->RunScript("", "DELAY");
        return *quiz;
    }
    bool Enabled(const std::string& ID) { return !quiz->HitBoxes.GetBox(ID)->Disabled; }
    std::string Speech() { return quiz->SpeechText ? quiz->SpeechText->Str() : ""; }
    // Picks the first slot that is neither correct nor already judged, so it is a wrong answer
    // that is still open. Returns 0 when no such slot exists.
    int WrongSlot() {
        const int correct = quiz->CurrentQuestion()->CorrectSlot;
        for (int s = 1; s <= 4; ++s)
            if (s != correct && s != quiz->LastJudged) return s;
        return 0;
    }
    // Plays until the prize is announced: the player answers right, the rival always wrong.
    void PlayToTheEnd(bool PlayerRight = true) {
        for (int guard = 0; guard < 200 && quiz->PendingStep != 10; ++guard) {
            const uint8_t next = quiz->PendingStep;
            if ((next == 5 || next == 6) && quiz->Step != 9) {
                const TQuizQuestion* q = quiz->CurrentQuestion();
                const int slot = PlayerRight ? q->CorrectSlot : WrongSlot();
                quiz->RunScript("ANSWER", std::to_string(slot));
            } else {
                if (quiz->Step == 9 && PlayerRight) quiz->OpponentPick = uint8_t(WrongSlot());
                if (quiz->Step == 9 && !PlayerRight)
                    quiz->OpponentPick = quiz->CurrentQuestion()->CorrectSlot;
                quiz->RunScript("", "SPEECH");
            }
        }
        ASSERT_EQ(quiz->PendingStep, 10);
    }
    TQuizRoom* quiz = nullptr;
};

// Entering deals three questions with none asked yet. The welcome names the rival, and the test
// expects the word chosen by OpponentPicture to match the range of FirstNameID. Only the speech
// box is clickable until answers are due.
TEST_F(QuizRoomTest, EntryDealsANewMatchAndTheDelayWelcomesBothContestants) {
    Show();
    EXPECT_EQ(quiz->Questions.size(), 3u);
    EXPECT_EQ(quiz->QuestionIndex, -1);
    EXPECT_EQ(quiz->Step, 0);
    EXPECT_NE(Speech().find(LoadStr(1648)), std::string::npos);
    EXPECT_NE(Speech().find(LoadStr(quiz->FirstNameID) + " " + LoadStr(quiz->SurnameID)),
              std::string::npos);
    EXPECT_NE(Speech().find(LoadStr(2288)), std::string::npos);
    const bool her = quiz->OpponentPicture < 2;
    EXPECT_NE(Speech().find(" " + LoadStr(her ? 2291 : 2292) + " opponent"), std::string::npos);
    EXPECT_EQ(her, quiz->FirstNameID >= 1920 && quiz->FirstNameID < 1952);
    EXPECT_TRUE(Enabled("SPEECH"));
    EXPECT_FALSE(Enabled("ANS1"));
    EXPECT_GE(quiz->BalloonRect.Top, 0);
}

// With the player first, two SPEECH runs reach Step 3, which waits for the player's answer
// (PendingStep 5). The room gives the four zero-sized boxes a real width and makes them hoverable.
// A mouse-down on the right box answers directly: ControlEvent returns false, the score rises and
// the explanation is spoken.
TEST_F(QuizRoomTest, PlayersQuestionOpensTheAnswersAndARightAnswerScores) {
    Show();
    quiz->PlayerFirst = true;
    quiz->RunScript("", "SPEECH");  // first question announced
    quiz->RunScript("", "SPEECH");  // asked
    EXPECT_EQ(quiz->Step, 3);
    EXPECT_EQ(quiz->PendingStep, 5);
    EXPECT_EQ(world->MessageText, LoadStr(1650));
    EXPECT_FALSE(Enabled("SPEECH"));
    for (int s = 1; s <= 4; ++s) {
        THitBox* box = quiz->HitBoxes.GetBox("ANS" + std::to_string(s));
        EXPECT_FALSE(box->Disabled);
        EXPECT_TRUE(box->Hover);
        EXPECT_GT(box->Width(), 0);
    }
    // A press on the answer box runs the answer.
    THitBox* right =
        quiz->HitBoxes.GetBox("ANS" + std::to_string(quiz->CurrentQuestion()->CorrectSlot));
    EXPECT_FALSE(quiz->ControlEvent(right, ceMouseDown));
    EXPECT_EQ(quiz->PlayerScore, 1);
    EXPECT_EQ(quiz->PendingStep, 7);
    EXPECT_NE(Speech().find("because"), std::string::npos);
}

// The rival's wrong pick passes the same question to the player at Step 4, with PendingStep 6 and
// only the rival's slot disabled. A second wrong answer moves on to PendingStep 1 with the "also
// incorrect" speech.
TEST_F(QuizRoomTest, AWrongFirstAnswerPassesTheSameQuestionWithThatAnswerClosed) {
    Show();
    quiz->PlayerFirst = false;
    quiz->RunScript("", "SPEECH");  // announce
    quiz->RunScript("", "SPEECH");  // the rival's question
    EXPECT_EQ(quiz->PendingStep, 9);
    EXPECT_EQ(world->MessageText, LoadStr(1651));
    quiz->RunScript("", "SPEECH");  // the rival picks
    quiz->OpponentPick = uint8_t(WrongSlot());
    const int wrong = quiz->OpponentPick;
    quiz->RunScript("", "SPEECH");  // judged: wrong
    EXPECT_EQ(quiz->OpponentScore, 0);
    EXPECT_EQ(quiz->PendingStep, 2);
    quiz->RunScript("", "SPEECH");  // the same question for the player
    quiz->RunScript("", "SPEECH");
    EXPECT_EQ(quiz->Step, 4);
    EXPECT_EQ(quiz->PendingStep, 6);
    for (int s = 1; s <= 4; ++s) EXPECT_EQ(Enabled("ANS" + std::to_string(s)), s != wrong) << s;
    quiz->RunScript("ANSWER", std::to_string(WrongSlot()));  // wrong again
    EXPECT_EQ(quiz->PendingStep, 1);
    EXPECT_NE(Speech().find("is also incorrect"), std::string::npos);
}

// The whose-turn message stays through the rival's pick and is cleared once the answer is judged.
// A player answer clears only that message, so text said in its place with Say is kept.
TEST_F(QuizRoomTest, WhoseQuestionItIsShowsUntilItsAnswerIsJudged) {
    Show();
    auto said = [&] { return world->MessageVisible ? world->MessageText : std::string(); };
    quiz->PlayerFirst = false;
    quiz->RunScript("", "SPEECH");  // announce
    quiz->RunScript("", "SPEECH");  // the rival's question
    EXPECT_EQ(said(), LoadStr(1651));
    quiz->RunScript("", "SPEECH");  // the rival picks
    EXPECT_EQ(said(), LoadStr(1651));
    quiz->OpponentPick = uint8_t(WrongSlot());
    quiz->RunScript("", "SPEECH");  // judged: the host turns to the player
    EXPECT_EQ(quiz->PendingStep, 2);
    EXPECT_EQ(said(), "");
    quiz->RunScript("", "SPEECH");  // the same question for the player
    EXPECT_EQ(said(), "");
    quiz->RunScript("", "SPEECH");
    EXPECT_EQ(said(), LoadStr(1650));
    quiz->RunScript("ANSWER", std::to_string(quiz->CurrentQuestion()->CorrectSlot));
    EXPECT_EQ(said(), "");
    // A message that has taken its place since stays.
    for (int guard = 0; guard < 10 && quiz->PendingStep != 5 && quiz->PendingStep != 6; ++guard)
        quiz->RunScript("", "SPEECH");
    ASSERT_TRUE(quiz->PendingStep == 5 || quiz->PendingStep == 6);
    world->Say("Hello");
    quiz->RunScript("ANSWER", "1");
    EXPECT_EQ(said(), "Hello");
}

// last = correct % 4 + 1 is always a wrong slot, for example correct 4 gives 1. Over 300 picks it
// must never be chosen, and more than half the picks must be right.
TEST_F(QuizRoomTest, TheRivalsRandomPickIsNeverTheAnswerJudgedLast) {
    Show(1);
    quiz->QuestionIndex = 0;
    quiz->Step = 9;
    const int correct = quiz->CurrentQuestion()->CorrectSlot;
    const int last = correct % 4 + 1;
    int rightPicks = 0;
    for (int i = 0; i < 300; ++i) {
        quiz->LastJudged = uint8_t(last);
        quiz->OpponentPicks();
        EXPECT_NE(quiz->OpponentPick, last);
        rightPicks += quiz->OpponentPick == correct;
    }
    EXPECT_GT(rightPicks, 150);  // 60 % plus a share of the random picks
}

// With one question, every round asks it. The first win sets wfCastlePassWon, puts a TCastlePass
// in the pack, and one more SPEECH returns to STUDIO. A later win with 5 ducats pays 1.
TEST_F(QuizRoomTest, FirstWinGivesTheCastlePassLaterWinsPayDucats) {
    Show(1);  // one question: it is asked every time
    PlayToTheEnd();
    EXPECT_EQ(quiz->PlayerScore, 4);
    EXPECT_TRUE(world->HasFlag(wfCastlePassWon));
    ASSERT_TRUE(world->PackHas("CPASS"));
    EXPECT_NE(dynamic_cast<TCastlePass*>(world->Pack->Find("CPASS")), nullptr);
    EXPECT_NE(Speech().find("admission pass"), std::string::npos);
    quiz->RunScript("", "SPEECH");
    EXPECT_EQ(RoomID(), "STUDIO");

    world->GoRoom("HALL");
    quiz->RunScript("", "DELAY");
    world->Pack->SetDucats(5);
    PlayToTheEnd();
    EXPECT_EQ(world->Pack->Ducats, 6);
    EXPECT_NE(Speech().find("1 ducat!"), std::string::npos);

    // With all the magic items and no toy the prize tops the money up to 32.
    for (TWorldFlag f : {wfSackFound, wfBootsFound, wfBellFound, wfMidwaySolved}) world->SetFlag(f);
    world->GoRoom("STUDIO");
    world->GoRoom("HALL");
    quiz->RunScript("", "DELAY");
    world->Pack->SetDucats(20);
    PlayToTheEnd();
    EXPECT_EQ(world->Pack->Ducats, 32);
    EXPECT_NE(Speech().find("12 ducats!"), std::string::npos);
}

// Losing every round gives the rival 4 points and no pass. Each sampled PrizeName must start with
// "an " before a vowel and "a " otherwise.
TEST_F(QuizRoomTest, ALossGivesTheRivalASillyPrize) {
    Show(2);
    PlayToTheEnd(false);
    EXPECT_EQ(quiz->OpponentScore, 4);
    EXPECT_FALSE(world->HasFlag(wfCastlePassWon));
    EXPECT_NE(Speech().find("Grand Mystery Prize, a"), std::string::npos);
    for (int i = 0; i < 50; ++i) {
        std::string prize;
        quiz->PrizeName(prize);
        const bool an = prize.rfind("an ", 0) == 0;
        ASSERT_TRUE(an || prize.rfind("a ", 0) == 0) << prize;
        const char first = prize[an ? 3 : 2];
        EXPECT_EQ(an, std::string("aeiouAEIOU").find(first) != std::string::npos) << prize;
    }
}

// The state is saved while the first question is shown at Step 3, then the fields are overwritten
// before loading. The load must consume the whole stream and restore the step, question and rival
// name. Entering from DISK with wfFromUtilityRoom set and the questions cleared must rebuild them
// in the saved order.
TEST_F(QuizRoomTest, SavedMatchComesBackWithTheSameQuestionsAfterTheLoadSaveRoom) {
    Show(5);
    quiz->PlayerFirst = true;
    quiz->RunScript("", "SPEECH");
    quiz->RunScript("", "SPEECH");  // the first question is shown
    std::vector<std::string> order;
    for (const auto& q : quiz->Questions) order.push_back(q->Question + q->Answers[1]);
    platform::MemoryStream stream;
    quiz->SaveState(stream);

    const uint16_t firstName = quiz->FirstNameID;
    quiz->Step = quiz->PendingStep = 0;
    quiz->FirstNameID = 0;
    quiz->QuestionIndex = -1;
    quiz->SpeechText = NewCountedText("stale");
    stream.SetPosition(0);
    quiz->LoadState(stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(quiz->Step, 3);
    EXPECT_EQ(quiz->PendingStep, 5);
    EXPECT_EQ(quiz->QuestionIndex, 0);
    EXPECT_EQ(quiz->FirstNameID, firstName);
    EXPECT_EQ(quiz->SpeechText, nullptr);  // a question is shown, no speech

    world->SetFlag(wfFromUtilityRoom);
    quiz->Questions.clear();
    quiz->Enter("DISK");
    world->ClearFlag(wfFromUtilityRoom);
    std::vector<std::string> again;
    for (const auto& q : quiz->Questions) again.push_back(q->Question + q->Answers[1]);
    EXPECT_EQ(again, order);
    EXPECT_EQ(quiz->Step, 3);
}

// A trip to DISK and back during a match keeps its announcement, first speaker and steps. A match
// left before its welcome starts anew on return, and the welcome appears within 6 ticks.
TEST_F(QuizRoomTest, AVisitToTheLoadSaveRoomStartsTheMatchOnlyWhenNoneIsUnderWay) {
    Show();
    quiz->RunScript("", "SPEECH");  // the first question is announced
    const bool playerFirst = quiz->PlayerFirst;
    const std::string announcement = Speech();
    world->GoRoom("DISK");
    world->GoBack();
    ASSERT_EQ(RoomID(), "HALL");
    Ticks(30);
    EXPECT_EQ(Speech(), announcement);
    EXPECT_EQ(quiz->PlayerFirst, playerFirst);
    EXPECT_EQ(quiz->Step, 0);
    EXPECT_EQ(quiz->PendingStep, 3);

    world->GoRoom("STUDIO");
    world->GoRoom("HALL");  // a new match, left again before the welcome
    world->GoRoom("DISK");
    world->GoBack();
    Ticks(6);
    EXPECT_NE(Speech().find(LoadStr(1648)), std::string::npos);
}

// A balloon too tall for its place is pushed down until its top is at 0. Its bottom, with the
// tail, passes y = 142, and the speech box stays inside it.
TEST_F(QuizRoomTest, ATallBalloonIsPushedDownIntoTheView) {
    Show();
    std::string text;
    for (int i = 0; i < 40; ++i) text += "A very long speech of the quizmaster goes on and on. ";
    quiz->SpeechText = NewCountedText(text);
    quiz->UpdateBalloon(world->WorkData);
    EXPECT_EQ(quiz->BalloonRect.Top, 0);
    EXPECT_GT(quiz->BalloonRect.Bottom, 142);  // the tail's tip moved down with it
    const TRect body = quiz->HitBoxes.GetBox("SPEECH")->Bounds;
    EXPECT_GE(body.Top, 0);
    EXPECT_LE(body.Bottom, quiz->BalloonRect.Bottom);
}

// Show(0) writes an empty quiz. The other two cases delete both files, and "folder" puts a
// directory where quiz.dat was. Re-entering HALL reads the file again. Resetting the world at the
// end of each case lets the next case's Show build a new one.
TEST_F(QuizRoomTest, ADamagedOrEmptyQuizFileIsToldAtTheFirstQuestion) {
    // How the quiz file is damaged: an empty text, no file at all, or a folder in its place.
    for (const char* damage : {"empty", "missing", "folder"}) {
        SCOPED_TRACE(damage);
        const std::string how = damage;
        Show(0);
        if (how != "empty") {
            std::filesystem::remove(dir + "quiz.txt");
            std::filesystem::remove_all(dir + "quiz.dat");
        }
        if (how == "folder") std::filesystem::create_directory(dir + "quiz.dat");
        world->GoRoom("STUDIO");
        world->GoRoom("HALL");
        EXPECT_EQ(RoomID(), "HALL");
        quiz->RunScript("", "DELAY");
        quiz->RunScript("", "SPEECH");
        quiz->RunScript("", "SPEECH");
        EXPECT_EQ(quiz->CurrentQuestion(), nullptr);
        EXPECT_TRUE(world->MessageVisible);
        EXPECT_EQ(world->MessageText, LoadStr(1664));  // the quiz file is damaged or empty
        EXPECT_FALSE(Enabled("SPEECH"));
        for (int s = 1; s <= 4; ++s) EXPECT_FALSE(Enabled("ANS" + std::to_string(s)));
        world.reset();
    }
}

}  // namespace
