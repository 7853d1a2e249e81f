/*
 * Reads the world script into a TWorld and reports what went wrong as one message. LoadWorldScript
 * opens the script through TObfText with CompileWorldLine as its line compiler, then hands each
 * line to ParseWorldLine. A line whose keyword ends in ROOM starts a new room, which becomes the
 * current room. Before any room, only BEGIN is accepted; after that, every line goes to
 * ParseRoomCommand for the current room. While loading, the file-level LoadErrors pointer makes
 * ScriptError collect errors instead of showing them. Once every line is read, those errors and
 * the faults CheckWorld finds are thrown together.
 */
#include "engine/world_script.h"

#include <cstdint>
#include <memory>
#include <vector>

#include "core/exceptions.h"
#include "core/obf_text.h"
#include "core/qem_lib.h"
#include "core/util.h"
#include "engine/app_messages.h"
#include "engine/frame_set.h"
#include "engine/hit_box.h"
#include "engine/image_access.h"
#include "engine/room.h"
#include "engine/room_types.h"
#include "engine/thing.h"
#include "engine/world.h"
#include "engine/world_check.h"
#include "platform/exception.h"
#include "platform/message_box.h"

// The folder the argument-free LoadWorldScript reads from; "init.txt" is appended to it directly,
// so a non-empty value needs its trailing separator.
std::string DataDir;

namespace {

// Pairs of FULL_SHORT keywords, separated by single spaces, with a space at each end, so that
// every pair has a space on both sides; the searches " WORD_" and "_SHORT " in AbbreviateKeyword
// and ExpandKeyword depend on that.
const std::string kAbbreviations =
    " HITBOX_HBX INFORMONENTRY_IOE HITACTION_HACT HITCURSOR_HCUR FRAMESET_FS ";

struct TCursorKeyword {
    const char* Word;
    int16_t Code;
};

// StrToCursorCode compares the upper-cased word with each entry in turn; the first exact match
// gives the code.
const TCursorKeyword kCursorKeywords[] = {
    {"NONE", crNone},         {"DEFAULT", crDefault}, {"ACTION", crAction},
    {"EXAMINE", crExamine},   {"GO", crGo},           {"TAKE", crTake},
    {"LEFT", crLeft},         {"RIGHT", crRight},     {"INLEFT", crInLeft},
    {"INRIGHT", crInRight},   {"OUTLEFT", crOutLeft}, {"OUTRIGHT", crOutRight},
    {"OUT", crOut},           {"UP", crUp},           {"DOWN", crDown},
    {"TURN", crTurn},         {"TURNCW", crTurnCW},   {"QTURN", crQTurn},
    {"QTURNCW", crQTurnCW},   {"PAY", crPay},         {"BALL", crBall},
    {"SAY", crSay},           {"GLASSES", crGlasses}, {"DYNAMIC1", crDynamic1},
    {"DYNAMIC2", crDynamic2}, {"TUNNEL", crTunnel},   {"TURNSTILE", crTurnstile},
};

std::string Quoted(const std::string& S) {
    return "\"" + S + "\"";
}

// Takes the first word off Rest and leaves the remainder in Rest, so successive calls walk through
// the fields of a line.
std::string NextWord(std::string& Rest) {
    std::string word;
    SplitWord(Rest, word);
    return word;
}

int32_t IntWord(std::string& Rest) {
    return TextToInt(NextWord(Rest));
}

// Applies the rest of a box line as its cursor keyword; a bad keyword is reported and the box
// keeps its default cursor.
void ApplyCursorWord(THitBox* Box, const std::string& Rest) {
    // No cursor word is not an error: the box keeps its default cursor and nothing is reported.
    if (Rest.empty()) return;
    try {
        Box->SetCursor(StrToCursorCode(Rest));
    } catch (const AdvException&) {
        ScriptError("Invalid cursor keyword " + Quoted(Rest));
    }
}

// Takes both the full keyword of a box line (GOBOX) and the short kind of a HITBOX line (GO); any
// other keyword gives nil.
std::unique_ptr<THitBox> MakeBox(const std::string& Keyword, const std::string& ID,
                                 const TRect& Rect) {
    if (Keyword == "GOBOX" || Keyword == "GO") return std::make_unique<TGoBox>(ID, Rect);
    if (Keyword == "ACCESSBOX" || Keyword == "ACCESS")
        return std::make_unique<TAccessBox>(ID, Rect);
    if (Keyword == "ROOMSCRIPTBOX" || Keyword == "ROOMSCRIPT")
        return std::make_unique<TRoomScriptBox>(ID, Rect);
    if (Keyword == "SCRIPTBOX" || Keyword == "SCRIPT")
        return std::make_unique<TScriptBox>(ID, Rect);
    if (Keyword == "CONTROLBOX" || Keyword == "CONTROL")
        return std::make_unique<TControlBox>(ID, Rect);
    if (Keyword == "SAYBOX" || Keyword == "SAY") return std::make_unique<TSayBox>(ID, Rect);
    if (Keyword == "RETURNBOX" || Keyword == "RETURN")
        return std::make_unique<TReturnBox>(ID, Rect);
    return nullptr;
}

// Sets the argument of a box from a text, as its kind takes it.
void SetBoxArgument(THitBox* Box, const std::string& Text, bool UpperTarget) {
    // Access, control and return boxes take no argument, so Text is dropped for them. Only
    // HITACTION passes UpperTarget, because a box line has already upper-cased its argument word.
    if (auto* go = dynamic_cast<TGoBox*>(Box)) {
        go->SetTarget(UpperTarget ? UpperCaseAscii(Text) : Text);
    } else if (auto* say = dynamic_cast<TSayBox*>(Box)) {
        say->SetText(Text);
    } else if (auto* script = dynamic_cast<TScriptBox*>(Box)) {
        script->SetScript(Text);
    } else if (auto* roomScript = dynamic_cast<TRoomScriptBox*>(Box)) {
        roomScript->SetScriptName(Text);
    }
}

// Line form: ID, rectangle, argument, optional cursor word. A say box's argument is quoted text
// that may hold spaces. Without a closing quote, the text is not set and the whole rest, quote
// included, goes on as the cursor word. A return box takes no argument.
void ParseBoxLine(TRoom* Room, const std::string& Keyword, std::string Rest) {
    const std::string id = UpperCaseAscii(NextWord(Rest));
    TRect rect;
    ExtractRect(Rest, rect);
    std::unique_ptr<THitBox> box = MakeBox(Keyword, id, rect);
    if (Keyword == "SAYBOX") {
        if (!Rest.empty() && Rest[0] == '"') {
            const size_t close = Rest.find('"', 1);
            if (close != std::string::npos) {
                static_cast<TSayBox*>(box.get())->SetText(Rest.substr(1, close - 1));
                Rest = TrimLeadingSpaces(Rest.substr(close + 1));
            }
        }
    } else if (Keyword != "RETURNBOX") {
        SetBoxArgument(box.get(), UpperCaseAscii(NextWord(Rest)), false);
    }
    // The room's hot spot list is given the raw pointer, so the unique_ptr lets go of it first;
    // the cursor is applied only after the box is in the room.
    THitBox* added = box.release();
    Room->HitBoxes.Add(added);
    ApplyCursorWord(added, Rest);
}

// A HITBOX line gives only the kind, ID and rectangle; any argument or cursor is set by later
// HITACTION and HITCURSOR lines that name the ID.
void ParseHitBoxLine(TRoom* Room, std::string Rest) {
    const std::string kind = UpperCaseAscii(NextWord(Rest));
    const std::string id = UpperCaseAscii(NextWord(Rest));
    static const char* const kKinds[] = {"GO",         "SAY",     "RETURN", "SCRIPT",
                                         "ROOMSCRIPT", "CONTROL", "ACCESS"};
    bool known = false;
    // The kind must match one of the seven short names exactly, so MakeBox below never returns nil
    // here.
    for (const char* k : kKinds) known = known || kind == k;
    if (!known) {
        ScriptError("Invalid hitbox type " + Quoted(kind) + " (ID=" + Quoted(id) + ")");
        return;
    }
    TRect rect;
    ExtractRect(Rest, rect);
    Room->HitBoxes.Add(MakeBox(kind, id, rect).release());
}

// Reports an unknown ID and returns nil, so the caller skips the rest of the line.
THitBox* BoxOrReport(TRoom* Room, const std::string& ID) {
    THitBox* box = Room->FindHitBox(ID);
    if (!box) ScriptError("Invalid hitbox ID " + Quoted(ID));
    return box;
}

// Also reports an ID that names a hot spot of another kind, because the dynamic_cast then yields
// nil.
template <class T>
T* ThingOrReport(TRoom* Room, const std::string& ID) {
    auto* thing = dynamic_cast<T*>(Room->FindHitBox(ID));
    if (!thing) ScriptError("Invalid hitbox ID " + Quoted(ID));
    return thing;
}

// Keyword has already been expanded. A command that names a hot spot finds it by its upper-cased
// ID, so it must come after the line that makes that hot spot in the same room.
void ParseRoomCommand(TWorld& World, TRoom* Room, const std::string& Keyword, std::string Rest) {
    (void)World;
    if (Keyword == "PIC") {
        Room->SetPicName(NextWord(Rest));
    } else if (Keyword == "INFORMONENTRY") {
        Room->SetEntryText(Rest);
    } else if (Keyword == "ROOMFLAG") {
        // Example: ROOMFLAG 3 sets rfFlipVert, while ROOMFLAG 1 or 7 sets rfNoBehaviour.
        switch (IntWord(Rest)) {
            case 2:
                Room->SetFlag(rfUtility);
                break;
            case 3:
                Room->SetFlag(rfFlipVert);
                break;
            case 4:
                Room->SetFlag(rfMirrorHorz);
                break;
            default:
                Room->SetFlag(rfNoBehaviour);
                break;
        }
    } else if (Keyword == "GOBOX" || Keyword == "ACCESSBOX" || Keyword == "ROOMSCRIPTBOX" ||
               Keyword == "SCRIPTBOX" || Keyword == "CONTROLBOX" || Keyword == "SAYBOX" ||
               Keyword == "RETURNBOX") {
        ParseBoxLine(Room, Keyword, Rest);
    } else if (Keyword == "HITBOX") {
        ParseHitBoxLine(Room, Rest);
    } else if (Keyword == "HITACTION") {
        const std::string id = UpperCaseAscii(NextWord(Rest));
        if (THitBox* box = BoxOrReport(Room, id)) SetBoxArgument(box, Rest, true);
    } else if (Keyword == "HITDISABLE") {
        const std::string id = UpperCaseAscii(NextWord(Rest));
        if (THitBox* box = BoxOrReport(Room, id)) box->SetEnabled(false);
    } else if (Keyword == "HITCURSOR") {
        const std::string id = UpperCaseAscii(NextWord(Rest));
        if (THitBox* box = BoxOrReport(Room, id)) {
            try {
                box->SetCursor(StrToCursorCode(Rest));
            } catch (const AdvException&) {
                ScriptError("Invalid cursor keyword " + Quoted(Rest));
            }
        }
    } else if (Keyword == "FRAMESET") {
        // FRAMESET ID picture height count x y [frame]. The picture name is lower-cased ASCII
        // while the ID is upper-cased, and a missing start frame means frame 0.
        const std::string id = UpperCaseAscii(NextWord(Rest));
        std::string pic = NextWord(Rest);
        for (char& c : pic)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        const int32_t height = IntWord(Rest);
        const int32_t count = IntWord(Rest);
        const int32_t x = IntWord(Rest);
        const int32_t y = IntWord(Rest);
        const std::string frameWord = NextWord(Rest);
        const int32_t frame = frameWord.empty() ? 0 : TextToInt(frameWord);
        auto* frameSet =
            new TFrameSet(id, ImageLibrary, pic, uint16_t(height), int16_t(count), TPoint{x, y});
        frameSet->CurrentFrame = uint16_t(frame);
        Room->AddFrameSet(frameSet);
    } else if (Keyword == "THING") {
        const std::string kind = NextWord(Rest);
        const std::string id = UpperCaseAscii(NextWord(Rest));
        const std::string pic = NextWord(Rest);
        // The kind is compared as written, not upper-cased, so only an exact "PROP" makes a thing.
        if (kind != "PROP") {
            ScriptError("Can't create " + kind + "-thing " + Quoted(id));
            return;
        }
        TRect rect;
        ExtractRect(Rest, rect);
        auto* thing = new TThing(Room->ID, id, pic, rect);
        Room->HitBoxes.Add(thing);
        // The thing is told which list holds it only after it has been added to the room.
        thing->Owner = &Room->HitBoxes;
    } else if (Keyword == "THINGPOS") {
        const std::string id = UpperCaseAscii(NextWord(Rest));
        if (auto* thing = ThingOrReport<TThing>(Room, id)) {
            const int32_t x = IntWord(Rest);
            const int32_t y = IntWord(Rest);
            // THINGPOS places the thing in this room as well as at the point.
            thing->SetLocation(Room->ID);
            thing->SetPosition(TPoint{x, y});
        }
    } else if (Keyword == "THINGDESC") {
        const std::string id = UpperCaseAscii(NextWord(Rest));
        if (auto* thing = ThingOrReport<TThing>(Room, id)) thing->SetDescription(Rest);
    } else if (Keyword == "INVIMAGE") {
        const std::string id = UpperCaseAscii(NextWord(Rest));
        if (auto* thing = ThingOrReport<TInvThing>(Room, id)) {
            const std::string pic = NextWord(Rest);
            TRect rect;
            ExtractRect(Rest, rect);
            thing->SetInvPicName(pic);
            thing->InvRect = rect;
        }
    } else if (Keyword == "HIDE") {
        const std::string id = UpperCaseAscii(NextWord(Rest));
        // Sets the hidden bit and keeps the thing's other flags; an ID that is missing or is not a
        // thing is reported.
        THitBox* box = Room->HitBoxes.GetBox(id);
        if (auto* thing = dynamic_cast<TThing*>(box))
            thing->SetFlags(thing->Flags | TThing::kFlagHidden);
        else
            ScriptError("Invalid hitbox ID " + Quoted(id));
    } else if (Keyword == "STORYPAGE" || Keyword == "STORYPAGEADD" || Keyword == "NEWBOOK" ||
               Keyword == "BOOKPAGE" || Keyword == "BOOKPAGEADD") {
        // In a room that cannot take book text, these lines are ignored without an error.
        auto* target = dynamic_cast<TBookTextTarget*>(Room);
        if (!target) return;
        if (Keyword == "STORYPAGE")
            target->AddStoryPage(Rest);
        else if (Keyword == "STORYPAGEADD")
            target->AppendStoryPage(Rest);
        else if (Keyword == "NEWBOOK")
            target->NewLibraryBook(Rest);
        else if (Keyword == "BOOKPAGE")
            target->AddLibraryBookPage(Rest);
        else
            target->AppendLibraryBookPage(Rest);
    } else if (Keyword == "CUSTOM") {
        // The number and the rest of the line are passed as they are to the room's own Customize.
        const int16_t step = int16_t(IntWord(Rest));
        Room->Customize(step, Rest);
    } else if (Keyword == "HINT") {
        Room->HintNumber = int16_t(IntWord(Rest));
    }
    // TRAP and every other keyword: no effect.
}

}  // namespace

// --- keywords ---

std::string AbbreviateKeyword(const std::string& W) {
    // Example: "frameset" becomes "FRAMESET", " FRAMESET_" is found, and start skips the space and
    // underscore to return "FS". An unknown word comes back upper-cased.
    const std::string upper = UpperCaseAscii(W);
    if (upper.empty()) return upper;
    const size_t at = kAbbreviations.find(" " + upper + "_");
    if (at == std::string::npos) return upper;
    const size_t start = at + upper.size() + 2;
    return kAbbreviations.substr(start, kAbbreviations.find(' ', start) - start);
}

// Case-sensitive. Example: "HACT" finds "_HACT ", and rfind goes back to the space before
// "HITACTION" to return it. A word that is not a short form, full keywords included, comes back
// unchanged.
std::string ExpandKeyword(const std::string& W) {
    if (W.empty()) return W;
    const size_t at = kAbbreviations.find("_" + W + " ");
    if (at == std::string::npos) return W;
    const size_t start = kAbbreviations.rfind(' ', at) + 1;
    return kAbbreviations.substr(start, at - start);
}

// Throws on an unknown word; the script parsers catch this and report it with ScriptError.
int16_t StrToCursorCode(const std::string& W) {
    const std::string upper = UpperCaseAscii(W);
    for (const TCursorKeyword& k : kCursorKeywords)
        if (upper == k.Word) return k.Code;
    throw AdvException("Invalid cursor keyword");
}

namespace {

// Heads both the single-error box and the summary of a load.
constexpr const char* kScriptErrorTitle = "Script Error:\r\n\r\n";
// How many errors of a loaded script the one box names.
constexpr size_t kErrorsShown = 5;

// The errors of the script being loaded; nil outside LoadWorldScript, when every error is shown
// at once.
std::vector<std::string>* LoadErrors = nullptr;

// How many characters of one error the box shows.
constexpr size_t kErrorWidth = 100;

// An error as one line of the box: control characters (a damaged file's bytes) shown as '?',
// and a long one cut.
std::string ErrorLine(const std::string& Error) {
    // Characters below 32, tabs and line breaks among them, become '?' so each error stays on one
    // line. Example: a 130-character error shows its first 100 characters followed by "...".
    std::string line = Error.substr(0, kErrorWidth);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 32) c = '?';
    if (Error.size() > kErrorWidth) line += "...";
    return line;
}

// The one message for the errors of a script: the first few, one a line, and their count.
std::string ErrorSummary(const std::vector<std::string>& Errors) {
    // Example: with 7 errors, the first 5 are listed, then "...", a blank line and "7 errors in
    // the world script."
    std::string text = kScriptErrorTitle;
    for (size_t i = 0; i < Errors.size() && i < kErrorsShown; ++i)
        text += ErrorLine(Errors[i]) + "\r\n";
    if (Errors.size() > kErrorsShown) text += "...\r\n";
    text += "\r\n" + std::to_string(Errors.size()) + (Errors.size() == 1 ? " error" : " errors") +
            " in the world script.";
    return text;
}

}  // namespace

// During a load the message is only collected; otherwise it is shown at once in its own modal box.
void ScriptError(const std::string& Message) {
    if (LoadErrors) {
        LoadErrors->push_back(Message);
        return;
    }
    platform::MessageDlg(kScriptErrorTitle + Message, platform::MsgDlgType::Error,
                         platform::MsgDlgButtons::Ok);
}

// --- lines ---

bool CompileWorldLine(std::string& Line) {
    // Stores a line trimmed, with its keyword upper-cased and abbreviated and one space before the
    // rest. Example: "  frameset B1 ..." becomes "FS B1 ...". A blank line returns false.
    std::string rest = TrimSpaces(Line);
    std::string word;
    SplitWord(rest, word);
    const std::string keyword = AbbreviateKeyword(word);
    Line = rest.empty() ? keyword : keyword + " " + rest;
    return !Line.empty();
}

TRoom* ParseWorldLine(const std::string& Line, TRoom* CurrentRoom) {
    // The overload for the global world; it throws when there is none.
    if (!World) throw AdvException(LoadStr(kNilPointer));
    return ParseWorldLine(*World, Line, CurrentRoom);
}

TRoom* ParseWorldLine(TWorld& World, const std::string& Line, TRoom* CurrentRoom) {
    std::string rest = TrimSpaces(Line);
    // Blank lines and lines starting with '#' leave the current room as it is.
    if (rest.empty() || rest[0] == '#') return CurrentRoom;
    const std::string keyword = ExpandKeyword(NextWord(rest));

    // The part before ROOM names the room type for FindRoomType, and the rest of the line after
    // the ID is the title. If the factory is missing or throws, the failure is reported and the
    // previous room stays current, so the following lines go to it.
    if (keyword.size() >= 4 && keyword.compare(keyword.size() - 4, 4, "ROOM") == 0) {
        const std::string typeWord = keyword.substr(0, keyword.size() - 4);
        const std::string id = UpperCaseAscii(NextWord(rest));
        std::unique_ptr<TRoom> room;
        if (const TRoomFactory* factory = FindRoomType(typeWord)) {
            try {
                room = (*factory)(id);
            } catch (const std::exception&) {
                room.reset();
            }
        }
        if (!room) {
            ScriptError("Can't create room " + Quoted(id));
            return CurrentRoom;
        }
        if (!rest.empty()) room->SetTitle(rest);
        TRoom* added = room.release();
        World.AddRoom(added);
        return added;
    }

    // Before the first room, BEGIN, which names the start room, is the only command accepted.
    if (!CurrentRoom) {
        if (keyword == "BEGIN")
            World.SetStartRoom(UpperCaseAscii(NextWord(rest)));
        else
            ScriptError("Unknown command " + Quoted(keyword) + " in prologue");
        return CurrentRoom;
    }

    ParseRoomCommand(World, CurrentRoom, keyword, rest);
    return CurrentRoom;
}

void LoadWorldScript() {
    if (!World) throw AdvException(LoadStr(kNilPointer));
    LoadWorldScript(*World, DataDir);
}

// The loop is do-while, so a line is read before Eof is first tested. LoadErrors points at the
// local vector only for the duration of the loop. On any exception it is reset before rethrowing,
// so it never outlives the vector and later errors are shown directly again.
void LoadWorldScript(TWorld& World, const std::string& Folder) {
    const std::string text = Folder + "init.txt";
    const std::string dat = Folder + "init.dat";
    TObfText file = TObfText::Open(text, dat, CompileWorldLine);
    std::vector<std::string> errors;
    LoadErrors = &errors;
    try {
        TRoom* current = nullptr;
        do {
            std::string line;
            file.ReadLine(line);
            current = ParseWorldLine(World, line, current);
            ProcessPendingMessages();
        } while (!file.Eof());
    } catch (...) {
        LoadErrors = nullptr;
        throw;
    }
    LoadErrors = nullptr;
    // The reference is taken only after every line has been parsed, so it records the world as the
    // script built it; CheckWorld then compares hot spots and pictures against it.
    World.HotSpotReference.Take(World);
    // What the rooms' code and the world look up must be there before play starts; a script
    // cut short lacks rooms that others lead to or the boxes of its last room.
    if (!World.OnlySomeRooms)
        for (std::string& fault : CheckWorld(World)) errors.push_back(std::move(fault));
    // Script errors and check faults reach the caller as one exception whose text is the summary.
    if (!errors.empty()) throw AdvException(ErrorSummary(errors));
}
