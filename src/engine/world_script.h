// The world-script parser: "init.txt" compiled into "init.dat" and read line by line.
#pragma once

#include <cstdint>
#include <string>

class TRoom;
class TWorld;

// The folder of the game's data files ("dat" of the base folder, or the base folder), with a
// trailing '/'; set by the start-up.
extern std::string DataDir;

// Compiles DataDir + "init.txt" into "init.dat" when the text is newer, then parses every line
// of "init.dat" into World. The errors that ScriptError reports are gathered meanwhile and,
// when there were any, raise one AdvException "Script Error:" with the first few and their
// count after the last line. Exceptions the parser does not catch (a bad rectangle or number, a
// rejected customization step) end the loading and pass on.
void LoadWorldScript();
void LoadWorldScript(TWorld& World, const std::string& Folder);
// The line filter used when "init.txt" is converted: trims the line, abbreviates its keyword;
// returns whether the line goes into the file.
bool CompileWorldLine(std::string& Line);
// Parses one line; returns the room that later lines apply to.
TRoom* ParseWorldLine(const std::string& Line, TRoom* CurrentRoom);
TRoom* ParseWorldLine(TWorld& World, const std::string& Line, TRoom* CurrentRoom);
std::string AbbreviateKeyword(const std::string& W);
std::string ExpandKeyword(const std::string& W);
// The cursor code of a keyword (case-insensitive); raises AdvException "Invalid cursor keyword".
int16_t StrToCursorCode(const std::string& W);
// An error box "Script Error:\r\n\r\n" + Message with an OK button; while a script is loaded,
// the message is kept for the one report at its end.
void ScriptError(const std::string& Message);

// The receivers of the book-text lines (STORYPAGE ... BOOKPAGEADD): a room class that takes them
// derives from this as well.
class TBookTextTarget {
  public:
    virtual ~TBookTextTarget() = default;
    virtual void AddStoryPage(const std::string& Text) { (void)Text; }
    virtual void AppendStoryPage(const std::string& Text) { (void)Text; }
    virtual void NewLibraryBook(const std::string& Text) { (void)Text; }
    virtual void AddLibraryBookPage(const std::string& Text) { (void)Text; }
    virtual void AppendLibraryBookPage(const std::string& Text) { (void)Text; }
};
