// The quiz show (type word QUIZ): the player against a computer opponent, four right answers win.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "content/quiz_forest/quiz_question.h"
#include "core/counted_text.h"
#include "engine/room.h"
#include "platform/geometry.h"

class TSpeechBalloon;
class TXB7ImageData;

class TQuizRoom : public TAuxGfxRoom {
  public:
    static constexpr uint8_t kDelayTimer = 12;  // sender "DELAY"
    static constexpr uint8_t kWinningScore = 4;
    static constexpr uint8_t kLastStep = 10;  // the show ends

    explicit TQuizRoom(std::string_view ID);
    ~TQuizRoom() override;
    void Needs(TWorldCheck& Check) const override;

    void RunScript(const std::string& Script, const std::string& Sender) override;
    bool ControlEvent(THitBox* Box, uint8_t Event) override;
    void LoadState(platform::Stream& Stream) override;
    void SaveState(platform::Stream& Stream) override;
    void Enter(const std::string& FromRoomID) override;
    void DrawOverlay(TXB7ImageData* Target) override;
    void ReleaseGraphics(bool Destroying) override;

    // Reads the quiz file of the data folder; Restore repeats the stored deals and draws.
    void Init(bool Restore);
    void ShuffleQuestions(bool Restore);
    void StartQuiz();
    void NewOpponent();
    // Side True is the one that answers the current question first.
    void SideName(bool Side, bool Short, std::string& S) const;
    void PrizeName(std::string& S) const;
    void NextStep(int Answer);
    void AnnounceFirstQuestion();
    void AnnounceNextQuestion();
    void AnnounceSameQuestion();
    void AskQuestion();
    void JudgeAnswer(int Answer);
    void OpponentPicks();
    void ReportScore();
    void AnnounceWinner();
    TQuizQuestion* CurrentQuestion() const;
    void AdvanceQuestion();
    void Speak(int K);
    void UpdateBalloon(TXB7ImageData* Target);
    void DrawScoreboard(TXB7ImageData* Target);
    void OpponentPronoun(std::string& S) const;
    bool IsPlayersTurn() const;
    void SetMCFrame(TXB7ImageData* Target, int32_t Index);
    // The saved fields are ones that play makes.
    bool IsPlayedState() const;

    TQuizQuestionList Questions;
    uint16_t FirstNameID = 0;
    uint16_t SurnameID = 0;
    bool Winner = false;
    bool PlayerFirst = false;
    uint8_t Step = 0;
    uint8_t PendingStep = 0;
    uint8_t OpponentPicture = 0;
    int16_t QuestionIndex = -1;
    PCountedText SpeechText;
    std::unique_ptr<TSpeechBalloon> Balloon;
    TRect BalloonRect;
    uint8_t PlayerScore = 0;
    uint8_t OpponentScore = 0;
    uint8_t JudgedAnswer = 0;
    uint8_t LastJudged = 0;
    uint8_t OpponentPick = 0;
    uint8_t QuestionDraws[kMaxQuizQuestions] = {};  // entries 1..49
    uint16_t AnswerCodes[kMaxQuizQuestions] = {};

  private:
    int PrizeDucats() const;
};
