// Fuzz target of the quiz file reader: the input is a scrambled quiz file as the game reads it.
// Every complete question must deal its four answers to the four slots, the stored
// deal must repeat itself, and a file of too many questions must end with the reader's error.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "content/quiz_forest/quiz_question.h"
#include "core/exceptions.h"
#include "core/obf_text.h"
#include "platform/random.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::SetRandSeed(uint32_t(size));
    const std::vector<uint8_t> content(data, data + size);
    uint16_t codes[kMaxQuizQuestions] = {};
    TQuizQuestionList first;
    try {
        TObfText reader(content);
        first = ReadQuizQuestions(reader, codes, false);
    } catch (const AdvException&) {
        return 0;  // more than the file may hold
    }
    if (first.size() > size_t(kMaxQuizQuestions)) std::abort();
    for (const auto& q : first) {
        if (q->CorrectSlot < 1 || q->CorrectSlot > 4) std::abort();
        // Significant lines are never empty, so an empty slot would be one the deal missed.
        for (int s = 1; s <= 4; ++s)
            if (q->Answers[s].empty()) std::abort();
    }
    // A question whose draws were all 0 has the code 0, which the restoring read deals anew.
    uint16_t stored[kMaxQuizQuestions];
    std::copy(std::begin(codes), std::end(codes), std::begin(stored));
    TObfText again(content);
    const TQuizQuestionList second = ReadQuizQuestions(again, codes, true);
    if (second.size() != first.size()) std::abort();
    for (size_t i = 0; i < first.size(); ++i) {
        if (stored[i] == 0) continue;
        if (second[i]->CorrectSlot != first[i]->CorrectSlot) std::abort();
        for (int s = 1; s <= 4; ++s)
            if (second[i]->Answers[s] != first[i]->Answers[s]) std::abort();
    }
    return 0;
}
