// Help and tutor: pages from the page files "vexal.hlp" and "vexal.tut"
// shown in a box in the middle of the screen, the index of the help pages,
// the tutor's lessons, and an editor for the user's own pages.
//
// The files are looked for in the current directory first, then beside the
// program. Viewing only reads them; the page editor works on the copy in the
// current directory (copying the shipped file there first), so a user's
// edits never change the shipped pages. The screen under the box is kept in
// memory.
#pragma once

#include <string>

namespace tess {

struct UiContext;
class BinFile;

inline constexpr char kHelpFileName[] = "vexal.hlp";
inline constexpr char kTutorFileName[] = "vexal.tut";

// What the help system remembers until the program ends (the tutor page
// lives in the configuration).
struct HelpState {
    int EditPage = 170;  // page edited last (0-based); the page question offers it
    std::string LinkColumn, LinkRow, LinkPage;  // answers of the last Link
};

enum class HelpMode {
    Index = 1,      // Help menu, Index: the index viewer
    Edit = 2,       // Help menu, HelpEdit: the page editor dialogue
    Tutor = 3,      // Help menu, Tutor: the tutor dialogue
    Context = 4,    // F1: the help dialogue for the current HelpTopic
    TutorPage = 5,  // F2: the tutor page last read
};

void RunHelp(UiContext& p, HelpState& s, HelpMode mode);

// F1: the help dialogue for the current HelpTopic.
inline void HelpDialogue(UiContext& p, HelpState& s) { RunHelp(p, s, HelpMode::Context); }
// F2: the tutor at the page last read.
inline void TutorViewer(UiContext& p, HelpState& s) { RunHelp(p, s, HelpMode::TutorPage); }

// Opens a page file: the one in the current directory, else the shipped one
// beside the program. For editing, a shipped file is first copied into the
// current directory and that copy is opened for reading and writing.
// Answers 0 or the file error (53 when neither exists).
int OpenPageFile(UiContext& p, const char* name, bool forEdit, BinFile& f);

// The word wrap of the page editor, on a grid of 20 rows of 41 characters:
// types one character at (row, col) (0-based) and moves the cursor on.
struct PageGrid {
    std::string rows[20];
    int row = 0, col = 0;
    int wrapped = 0;  // length of the word the last key moved down, 0 when none
    PageGrid();
};
void TypeCharacter(PageGrid& g, char c);

}  // namespace tess
