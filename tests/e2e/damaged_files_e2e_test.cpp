// Every file the game and the hint browser read, damaged in each of five ways (missing, empty,
// cut in half, garbled, a folder in its place): a file a program needs to start ends the start
// at once with its message and a failing exit code; a file read later is met by driving the game
// to it, and the player is told what the file's reader tells, or nothing, and the game goes on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSettings>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/obf_text.h"
#include "engine/music.h"
#include "engine/sound_services.h"
#include "game_driver.h"
#include "hint/qt/hint_dialogs.h"
#include "hint/qt/hint_program.h"
#include "platform/audio/fluid_midi_renderer.h"
#include "platform/data_file.h"
#include "platform/exception.h"
#include "platform/midi_device.h"

namespace {

namespace fs = std::filesystem;

enum Damage { kMissing, kEmpty, kCut, kGarbled, kFolder, kDamages };
const char* const kDamageNames[kDamages] = {"missing", "empty", "cut in half", "garbled",
                                            "a folder"};

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whole cut in half or with every third byte changed; Variant (0 to 2) moves the cut a byte or
// two back, the garbling a byte or two on.
std::string CutOrGarbled(Damage damage, const std::string& whole, size_t variant) {
    std::string bytes = whole;
    if (damage == kCut) bytes.resize(bytes.size() / 2 - std::min(variant, bytes.size() / 2));
    if (damage == kGarbled)
        for (size_t i = variant; i < bytes.size(); i += 3) bytes[i] = char(bytes[i] * 7 + 1);
    return bytes;
}

// The cut or garbled copy of File. A scrambled line file (those of the dat folder) can only be
// told damaged by the shape of its records, and a cut or a garbling can by chance leave records
// that still run to the padding, whatever words the file holds: its copy is the first of three
// whose damage its reader sees, so the row tests the program's answer to a damaged file, not the
// luck of one text.
std::string Damaged(const fs::path& file, Damage damage, const std::string& whole) {
    const bool scrambledLines = file.parent_path().filename() == "dat";
    std::string bytes;
    for (size_t variant = 0; variant < 3; ++variant) {
        bytes = CutOrGarbled(damage, whole, variant);
        if (!scrambledLines || !TObfText(std::vector<uint8_t>(bytes.begin(), bytes.end())).Whole())
            break;
    }
    return bytes;
}

// Puts the damaged copy of Whole (the file's sound content) in the place of File.
void Apply(const fs::path& file, Damage damage, const std::string& whole) {
    fs::remove_all(file);
    if (damage == kMissing) return;
    fs::create_directories(file.parent_path());
    if (damage == kFolder) {
        fs::create_directory(file);
        return;
    }
    const std::string bytes = damage == kEmpty ? "" : Damaged(file, damage, whole);
    std::ofstream(file, std::ios::binary) << bytes;
}

// What a damaged file leads to.
enum class Outcome {
    kEnds,    // the program ends at once with a failing exit code and the message
    kGoesOn,  // the program goes on; the message is what the player is told ("" nothing)
};
struct Expect {
    Outcome outcome;
    const char* message;
};
constexpr Outcome kEnds = Outcome::kEnds;
constexpr Outcome kGoesOn = Outcome::kGoesOn;

// The game driven to where it reads a file that it reads after the start.
using Meet = std::function<void(e2e::GameDriver& game)>;

struct Row {
    const char* program;  // "tlmgame" or "TLMHint"
    const char* file;     // in the install folder; "settings" for the stored settings
    Expect expect[kDamages];
    Meet meet = nullptr;         // for the game's files read later
    const char* made = nullptr;  // the sound content of a file the install does not hold
};

const char kNeeded[] = "Sorry! We cannot find the needed file";
const char kNoFile[] = "it is not a regular file";
const char kPictures[] = "Sorry! The picture file \"game.xb7\" is damaged.";
const char kQuiz[] = "The quiz file \"quiz.dat\" is damaged or empty";
const char kUnloaded[] = "The saved game could not be loaded.";
const char kUnreadPicture[] = "Cannot load the picture";
const char kHintUnread[] = "its hint file could not be read. Please install the program again.";

void EnterQuizAndAskTheFirstQuestion(e2e::GameDriver& game) {
    World->GoRoom("HALL");
    ASSERT_EQ(game.RoomID(), "HALL");
    // The show's welcome, the announcement of the first question, and the question.
    World->CurrentRoom->RunScript("", "DELAY");
    World->CurrentRoom->RunScript("", "SPEECH");
    World->CurrentRoom->RunScript("", "SPEECH");
}

void PlayTheWelcome(e2e::GameDriver&) {
    PlaySound(33);  // wav/welcome.wav
}

void PlayTheFirstSong(e2e::GameDriver& game) {
    PlayMusic(0);  // mid/platypus.mid, named to the game's MIDI device
    // The file itself is read as the Qt device reads it, and played by its synthesiser.
    platform::FluidMidiRenderer renderer;
    std::vector<uint8_t> song;
    try {
        song = platform::ReadDataFile(game.GameDir() + "/mid/platypus.mid",
                                      platform::kMaxSongFileSize);
    } catch (const platform::FileException&) {
        return;
    }
    if (renderer.Start(song)) {
        int16_t samples[2 * 1024];
        for (int i = 0; i < 64 && renderer.Render(samples, 1024) > 0; ++i) {
        }
    }
}

void LoadTheSavedGame(e2e::GameDriver& game) {
    World->GoRoom("DISK");
    ASSERT_EQ(game.RoomID(), "DISK");
    // A slot whose file is no game shows empty and cannot be loaded.
    const THitBox* slot = World->CurrentRoom->FindHitBox("1");
    if (slot->Disabled) return;
    game.Answers.push_back(platform::ModalResult::Yes);  // the game played so far may go
    game.ClickView((slot->Bounds.Left + slot->Bounds.Right) / 2,
                   (slot->Bounds.Top + slot->Bounds.Bottom) / 2);
    EXPECT_EQ(game.RoomID(), "DISK");
}

const Row kRows[] = {
    {"tlmgame",
     "start.xb7",
     {{kEnds, kNeeded}, {kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}, {kEnds, kNeeded}}},
    {"tlmgame",
     "game.xb7",
     {{kEnds, kNeeded},
      {kEnds, kPictures},
      {kEnds, kPictures},
      {kEnds, kPictures},
      {kEnds, kNeeded}}},
    {"tlmgame",
     "dat/init.dat",
     {{kEnds, kNeeded},
      {kEnds, "init.dat\" is damaged."},
      {kEnds, "init.dat\" is damaged."},
      {kEnds, "init.dat\" is damaged."},
      {kEnds, kNeeded}}},
    {"tlmgame",
     "dat/sounds.dat",
     {{kEnds, kNeeded},
      {kEnds, "sounds.dat\" is damaged."},
      {kEnds, "sounds.dat\" is damaged."},
      {kEnds, "sounds.dat\" is damaged."},
      {kEnds, kNeeded}}},
    {"tlmgame",
     "dat/quiz.dat",
     {{kGoesOn, kQuiz}, {kGoesOn, kQuiz}, {kGoesOn, kQuiz}, {kGoesOn, kQuiz}, {kGoesOn, kQuiz}},
     EnterQuizAndAskTheFirstQuestion},
    // The letter is plain text: whatever it holds is the child's name, greeting and letter; one
    // that cannot be read gives the default letter, as a missing one does.
    {"tlmgame",
     "dirudo.dat",
     {{kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}},
     nullptr,
     "Anna\r\nDear Anna,\r\nHappy adventuring!\r\n"},
    // A sound or song that cannot be read is not played.
    {"tlmgame",
     "wav/welcome.wav",
     {{kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}},
     PlayTheWelcome},
    {"tlmgame",
     "mid/platypus.mid",
     {{kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}},
     PlayTheFirstSong},
    {"tlmgame",
     "TLM_sg1.dat",
     {{kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, kUnloaded}, {kGoesOn, ""}, {kGoesOn, ""}},
     LoadTheSavedGame},
    // Settings that cannot be read leave sound and music on.
    {"tlmgame",
     "settings",
     {{kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}},
     nullptr,
     "[General]\nEnable%20sound=false\nEnable%20music=true\n"},
    // Without its hint file the browser warns and shows empty pages.
    {"TLMHint",
     "dat/wizard.dat",
     {{kGoesOn, "Load incomplete. Last page loaded: \n"},
      {kEnds, kHintUnread},
      {kEnds, kHintUnread},
      {kEnds, kHintUnread},
      {kEnds, kHintUnread}}},
    // A page picture that is missing is skipped, one that is there but cannot be read is
    // reported (one cut in half shows what is there); the about box's logo is not shown.
    {"TLMHint",
     "img/hintelf.bmp",
     {{kGoesOn, ""},
      {kGoesOn, kUnreadPicture},
      {kGoesOn, ""},
      {kGoesOn, kUnreadPicture},
      {kGoesOn, ""}}},
    {"TLMHint",
     "img/lifering.bmp",
     {{kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}, {kGoesOn, ""}}},
};

class DamagedFilesTest : public ::testing::TestWithParam<Row> {
  protected:
    // The file's place in Game's folders.
    static fs::path Place(const e2e::GameDriver& game, const Row& row) {
        if (std::string(row.file) == "settings")
            return QSettings("Qem! Software", "TLM").fileName().toStdString();
        return game.Root() / "game" / row.file;
    }
    // A saved game of the story's first room, as the game writes it.
    static std::string SavedGame() {
        static const std::string saved = [] {
            e2e::GameDriver game("DamagedFilesSave", e2e::GameDriver::Script::Story);
            if (!game.Start()) return std::string();
            World->SaveGameSlot('1');
            return ReadFile(game.Root() / "game" / "TLM_sg1.dat");
        }();
        return saved;
    }
    static std::string Whole(const e2e::GameDriver& game, const Row& row) {
        if (row.made) return row.made;
        return ReadFile(Place(game, row));
    }
    // What the player is told in the game: the message boxes, then the message area.
    static std::string Told(const e2e::GameDriver& game) {
        std::string told;
        for (const std::string& box : game.Messages) told += box + "\n";
        if (World && World->MessageVisible) told += World->MessageText + "\n";
        return told;
    }
};

// The player was told Message, or nothing when it is "".
void ExpectTold(const std::string& told, const char* message) {
    if (*message)
        EXPECT_NE(told.find(message), std::string::npos) << told;
    else
        EXPECT_EQ(told, "");
}

void ExpectNoReport(const std::string& errors) {
    EXPECT_EQ(errors.find("Sanitizer"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("runtime error"), std::string::npos) << errors;
}

// The program itself over the damaged file: it ends at once, or (Until) goes on after telling.
void ExpectProgramRun(e2e::GameDriver& game, const Row& row, const Expect& expect) {
    const bool hint = std::string(row.program) == "TLMHint";
    const std::string title = hint ? "Santa's Tillowmere Hint Utility: " : "Santa's Tillowmere: ";
    const std::string told = title + expect.message;
    const auto run =
        game.RunProgram(game.GameDir(), 15000, row.program, expect.outcome == kGoesOn ? told : "");
    ExpectNoReport(run.errors);
    EXPECT_NE(run.errors.find(expect.message), std::string::npos) << run.errors;
    if (expect.outcome == kGoesOn) {
        EXPECT_FALSE(run.finished) << "it goes on";
        return;
    }
    ASSERT_TRUE(run.finished) << "a window would keep it running";
    EXPECT_NE(run.exitCode, 0);
    if (hint) return;  // the reading error, then the broken installation
    size_t boxes = 0;
    for (size_t at = run.errors.find(title); at != std::string::npos;
         at = run.errors.find(title, at + 1))
        ++boxes;
    EXPECT_EQ(boxes, 1u) << run.errors;
}

// The hint browser run here until its window has shown its first page and the about box.
void ExpectHintGoesOn(const Expect& expect) {
    std::string told;
    HintMessageHook = [&told](THintMessageKind, const QString& text) {
        told += text.toStdString() + "\n";
    };
    HintModalHook = [](QDialog&) {};
    QTimer::singleShot(300, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible()) window->close();
    });
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::quit(); });
    watchdog.start(10000);
    EXPECT_EQ(RunHintBrowser(), 0);
    EXPECT_TRUE(watchdog.isActive()) << "it ended by its window closing";
    ExpectTold(told, expect.message);
    HintMessageHook = nullptr;
    HintModalHook = nullptr;
}

TEST_P(DamagedFilesTest, EndsTheStartOrGoesOnAsItsReaderSays) {
    const Row& row = GetParam();
    // Made before any driver of a damage changes the folders of this run.
    const std::string saved = row.file == std::string("TLM_sg1.dat") ? SavedGame() : "";
    for (int damage = 0; damage < kDamages; ++damage) {
        const Expect& expect = row.expect[damage];
        SCOPED_TRACE(std::string(row.file) + ": " + kDamageNames[damage]);
        e2e::GameDriver game(std::string("Damaged") + std::to_string(damage),
                             e2e::GameDriver::Script::Story);
        const fs::path file = Place(game, row);
        Apply(file, Damage(damage), saved.empty() ? Whole(game, row) : saved);
        if (std::string(row.program) == "TLMHint") {
            if (row.file == std::string("dat/wizard.dat"))
                ExpectProgramRun(game, row, expect);
            else
                ExpectHintGoesOn(expect);
        } else if (expect.outcome == kEnds) {
            ExpectProgramRun(game, row, expect);
        } else {
            ASSERT_TRUE(game.Start()) << Told(game);
            if (row.meet) row.meet(game);
            game.Ticks(2);
            EXPECT_NE(game.RoomID(), "(none)");
            ExpectTold(Told(game), expect.message);
        }
        fs::remove_all(file);
    }
}

std::string RowName(const ::testing::TestParamInfo<Row>& info) {
    std::string name = info.param.program + std::string("_") + info.param.file;
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name;
}

void PrintTo(const Row& row, std::ostream* out) {
    *out << row.program << " " << row.file;
}

INSTANTIATE_TEST_SUITE_P(EveryFile, DamagedFilesTest, ::testing::ValuesIn(kRows), RowName);

}  // namespace
