// One question of the quiz show with its answers dealt to four slots, and the quiz file reader.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TObfText;

class TQuizQuestion {
  public:
    static constexpr int kLines = 6;
    static constexpr int kSlots = 4;

    // Lines: the question, the correct answer, three wrong ones, the explanation. A Code of 0
    // deals the answers anew and records the three draws in Code; any other Code repeats them.
    TQuizQuestion(const std::string (&Lines)[kLines], uint16_t& Code);

    void GetAnswer(int Slot, std::string& S) const;
    void GetCorrectAnswer(std::string& S) const { GetAnswer(CorrectSlot, S); }
    void GetExplanation(std::string& S) const { S = Explanation; }
    const char* GetQuestionText() const { return Question.c_str(); }
    const char* GetAnswerText(int Slot) const;

    uint8_t CorrectSlot = 1;
    std::string Answers[kSlots + 1];  // indexed by slot 1..4
    std::string Question;
    std::string Explanation;
};

using TQuizQuestionList = std::vector<std::unique_ptr<TQuizQuestion>>;

// The most questions a quiz file may hold.
constexpr int kMaxQuizQuestions = 50;

// Reads every complete group of six significant lines (not empty, not starting with "#") from
// Reader into questions; a short group at the end is dropped. Unless Restore, each question's
// answer code in AnswerCodes starts at 0 and records the new deal. A 51st question raises
// AdvException "QuizRoom.Init".
TQuizQuestionList ReadQuizQuestions(TObfText& Reader, uint16_t (&AnswerCodes)[kMaxQuizQuestions],
                                    bool Restore);
