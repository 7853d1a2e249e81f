/*
 * Builds quiz questions from groups of six text lines. It deals each question's four answers to
 * slots 1 to 4 by three recorded draws, so a stored code repeats the same deal.
 */
#include "content/quiz_forest/quiz_question.h"

#include <utility>

#include "core/exceptions.h"
#include "core/obf_text.h"
#include "core/qem_lib.h"

TQuizQuestion::TQuizQuestion(const std::string (&Lines)[kLines], uint16_t& Code) {
    const bool restore = Code != 0;
    Question = Lines[0];
    Explanation = Lines[5];
    int p[kSlots + 1] = {0, 1, 2, 3, 4};
    // Each pass swaps the slot at pos with slot d+1. For example, draws 0, 1 and 2 for pos 4, 3
    // and 2 (Code 10) give p = {0,4,2,3,1}, so the correct answer lands in slot 4 and the wrong
    // ones in slots 2, 3 and 1.
    for (int pos = 4; pos >= 2; --pos) {
        const int shift = 3 * (pos - 2);
        int d;
        if (restore) {
            d = (Code >> shift) & 7;
        } else {
            d = Random(3);
            Code = uint16_t(Code | (d << shift));
        }
        // A stored draw above 2 cannot come from a deal; it keeps the slot where it is.
        if (d > 2) d = pos - 1;
        std::swap(p[pos], p[d + 1]);
    }
    for (int i = 1; i <= kSlots; ++i) Answers[p[i]] = Lines[i];
    CorrectSlot = uint8_t(p[1]);
}

void TQuizQuestion::GetAnswer(int Slot, std::string& S) const {
    S = Slot >= 1 && Slot <= kSlots ? Answers[Slot] : std::string();
}

const char* TQuizQuestion::GetAnswerText(int Slot) const {
    return Slot >= 1 && Slot <= kSlots ? Answers[Slot].c_str() : "";
}

TQuizQuestionList ReadQuizQuestions(TObfText& Reader, uint16_t (&AnswerCodes)[kMaxQuizQuestions],
                                    bool Restore) {
    TQuizQuestionList questions;
    int n = 0;
    while (!Reader.Eof()) {
        std::string lines[TQuizQuestion::kLines];
        int got = 0;
        while (got < TQuizQuestion::kLines && !Reader.Eof()) {
            std::string line;
            Reader.ReadLine(line);
            // Blank and comment lines are skipped and do not count toward the six.
            if (line.empty() || line[0] == '#') continue;
            lines[got++] = line;
        }
        if (got < TQuizQuestion::kLines) break;
        if (n == kMaxQuizQuestions) throw AdvException("QuizRoom.Init");
        if (!Restore) AnswerCodes[n] = 0;
        questions.push_back(std::make_unique<TQuizQuestion>(lines, AnswerCodes[n]));
        ++n;
    }
    return questions;
}
