// The hint button's texts on the real main window: every hint, under each heading it can be
// shown with, fits the message area whole.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

#include "content/content_classes.h"
#include "engine/form_tlm_fixture.h"
#include "media/text_area.h"
#include "media/xb7_font.h"
#include "platform/string_table.h"

namespace {

// The main window started on a fresh copy of the install folder and its world.
class HintTextsTest : public formtest::HeadlessFormTest {
  protected:
    void SetUp() override {
        HeadlessFormTest::SetUp();
        RegisterContentClasses();
        dir = std::filesystem::temp_directory_path() / ("tlm_hints_" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::copy(TLM_GAME_DIR, dir, std::filesystem::copy_options::recursive);
        ASSERT_TRUE(platform::SetCurrentDir(dir.string()));
    }
    void TearDown() override {
        HeadlessFormTest::TearDown();
        std::filesystem::remove_all(dir);
    }

    std::filesystem::path dir;
};

// Every text HintText can give, keyed by what it is: each hint number of the string table once
// free, and each positive one under the heading of each special hint it can spend, and the
// texts for no hint and for all special hints spent.
std::map<std::string, std::string> EveryHintText(TWorld& World) {
    std::map<std::string, std::string> texts;
    const auto hint = [&](int16_t N, uint16_t Used, bool Given) {
        World.SpecialHintsUsed = Used;
        World.HintsGiven = Given ? 1u << N : 0;
        std::string text;
        World.HintText(N, text);
        texts["hint " + std::to_string(N) + ", " + std::to_string(Used) + " spent" +
              (Given ? ", given" : "")] = text;
    };
    for (int16_t n = -10; n <= 31; ++n) {
        if (n != 0 && !platform::HasString(uint16_t(TWorld::kHintTextBase + n))) continue;
        if (n <= 0) {
            hint(n, 0, false);
            continue;
        }
        for (uint16_t used = 0; used <= uint16_t(TWorld::kSpecialHints); ++used)
            hint(n, used, false);
        hint(n, TWorld::kSpecialHints, true);
    }
    return texts;
}

// Laid out by the message area in its font at its size, every line of a hint lies inside the
// area's paint box, none above or below it, and no word is broken between characters; a hint
// under a heading does not begin by saying "Hint" again.
TEST_F(HintTextsTest, EveryHintFitsTheMessageAreaUnderEachHeading) {
    ASSERT_NE(Start(), nullptr) << (Messages().empty() ? "" : Messages().front());
    TTextArea& area = *form->taE;
    const int32_t height = area.PaintBox->Height();
    const int32_t available = area.PaintBox->Width() - 2 * area.HMargin;
    ASSERT_GT(height, 0);
    const auto texts = EveryHintText(*World);
    ASSERT_GT(texts.size(), 23u * 5);
    for (const auto& [what, text] : texts) {
        const size_t heading = text.find("\\n");
        if (heading != std::string::npos) {
            EXPECT_NE(text.compare(heading + 2, 4, "Hint"), 0) << what << ": " << text;
        }
        ASSERT_TRUE(World->Say(text)) << what;
        ASSERT_EQ(area.GetText(), World->MessageText) << what;
        EXPECT_LE(area.BlockHeight, height)
            << what << ": " << area.BlockHeight / area.Font->Height() << " lines in an area of "
            << height / area.Font->Height() << ": " << text;
        EXPECT_LE(area.BlockWidth, available) << what << ": " << text;
        std::string word;
        for (const char c : area.GetText() + " ") {
            if (c != ' ' && c != '\r' && c != '\n') {
                word += c;
                continue;
            }
            EXPECT_LE(area.Font->TextWidth(word), available) << what << ": " << word;
            word.clear();
        }
    }
}

}  // namespace
