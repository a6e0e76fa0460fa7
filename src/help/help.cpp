/*
 * Runs the help and tutor box. RunHelp opens the help or tutor page file, keeps the screen under
 * the box, draws the frame and reads the help file's link table. It then hands a Session (the UI
 * context, the open file and the links) to the one dialogue the mode chooses. The page viewer and
 * the index viewer both read a page's 20 lines with ReadPageLines and turn keys and clicks into
 * the same four buttons; the index viewer opens an entry through its link in the page viewer. The
 * editor dialogue edits user pages on a PageGrid, with TypeCharacter doing the word wrap, and
 * writes each page and each new link straight back to the file. When the dialogue returns, the
 * kept screen is put back, the file is closed and the help topic is restored.
 */
#include "help/help.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "database/binfile.h"
#include "database/numerics.h"
#include "help/page_file.h"
#include "platform/files.h"
#include "platform/ports.h"
#include "ui/boxes.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// The box: its drawing area (156, 10)-(491, 187) with a frame and a shadow;
// the screen under it, x 152..495, y 8..191, is kept while help is shown.
constexpr int kSaveLeft = 152, kSaveTop = 8, kSaveRight = 495, kSaveBottom = 191;
// Text cells are 1-based screen rows and columns of 8 by 8 pixels: cell (r, c) starts at pixel ((c
// - 1) * 8, (r - 1) * 8). So column 21 begins at x 160 inside the box, and page line i (0-based)
// sits on row 3 + i.
constexpr int kTextCol = 21, kFirstRow = 3, kLastRow = 22, kButtonRow = 23;
constexpr int kLastCol = kTextCol + kLineText - 1;  // 61

// The four buttons of row 23 and where the mouse presses them.
enum class Button { None, Print, PageUp, PageDown, Escape };
// Row 23 covers y 176..183, which is why the click strip starts at 176; a click between the x
// ranges below hits no button.
constexpr int kButtonTop = 176, kButtonBottom = 184;
struct ButtonArea {
    Button b;
    int x1, x2;
};
constexpr ButtonArea kButtons[] = {
    {Button::Print, 176, 239}, {Button::PageUp, 264, 311}, {Button::PageDown, 336, 383}, {Button::Escape, 408, 471}};

// Each label is enclosed by the bytes 174 and 175, and the line ends with the end marker. The x
// ranges in kButtons match this layout: two blanks put the first label at column 23 (x 176), and
// its 8 characters end at x 239.
std::string ButtonLine() {
    const char open = char(174), close = char(175);
    return std::string("  ") + open + "PrPgF3" + close + "   " + open + "PgUp" + close + "   " + open + "PgDn" +
           close + "   " + open + "Escape" + close + "  " + kEndMarker;
}

// One run of the help system: the open page file and its link table.
struct Session {
    UiContext& p;
    BinFile f;
    // Maps an index entry number to a 0-based page. RunHelp reads it once, for the help file only,
    // and LinkUserEntry changes it in memory and on disk together. It stays all zero for the
    // tutor.
    std::array<int16_t, kLinkCount> links{};
    Screen& s() { return p.m.screen; }
};

void ReportFileError(UiContext& p, int err) { ShowMessage(p, "File error #" + Trim(StrInt(err)) + " !"); }

// The 20 shown lines of page n, 41 characters each. Bytes that cannot be
// shown in a line (the end marker, zeros of a short file) read as blanks.
std::array<std::string, kShownLines> ReadPageLines(Session& z, int n) {
    std::array<std::string, kShownLines> lines;
    // Seek positions are the 0-based offsets plus one, as everywhere else here. Each line takes
    // kLineBytes in the file, of which only the first 41 are text.
    z.f.Seek(PageOffset(n) + 1);
    for (auto& l : lines) {
        l = z.f.ReadBytes(kLineBytes).substr(0, kLineText);
        for (char& c : l)
            if (c == '\0' || c == kEndMarker) c = ' ';
    }
    // Reading past the end of a short file leaves an error behind; clearing it keeps that error
    // from being reported by a later flush in StorePage or LinkUserEntry.
    z.f.ClearError();
    return lines;
}

void DrawFrame(Session& z) {
    Screen& s = z.s();
    // Wipes the whole kept area, shadow included; RunHelp has saved it before this, so PutBlock
    // can restore it at the end.
    ClearArea(s, kSaveLeft, kSaveTop, kSaveRight, kSaveBottom);
    DrawBox(s, 154, 8, 493, 189, RoleColour(z.p, ColourRole::MenuLine));
    const int shadow = RoleColour(z.p, ColourRole::ShadowLine);
    // The shadow strips below and to the right of the box are XOR-drawn in the shadow colour.
    FillBox(s, 158, 190, 495, 191, shadow, DrawMode::Xor);
    FillBox(s, 494, 12, 495, 189, shadow, DrawMode::Xor);
}

void ShowLines(Session& z, const std::array<std::string, kShownLines>& lines) {
    for (int i = 0; i < kShownLines; ++i) {
        const bool title = i == 0 || i == kShownLines - 1;
        WriteText(z.s(), kFirstRow + i, kTextCol, lines[size_t(i)] + kEndMarker,
                  RoleColour(z.p, title ? ColourRole::TopText : ColourRole::HelpText));
    }
    WriteText(z.s(), kButtonRow, kTextCol, ButtonLine(), RoleColour(z.p, ColourRole::MenuText));
}

void ShowPage(Session& z, int n) { ShowLines(z, ReadPageLines(z, n)); }

// The button a key or a click stands for.
Button ButtonOf(Session& z, const Event& e) {
    UiContext& p = z.p;
    // A click counts only inside the button strip y 176..184 and inside one button's x range; each
    // of the four key roles maps onto one button.
    if (e.scan == kMouseClick) {
        if (e.y < kButtonTop || e.y > kButtonBottom) return Button::None;
        for (const ButtonArea& a : kButtons)
            if (e.x >= a.x1 && e.x <= a.x2) return a.b;
        return Button::None;
    }
    if (IsKey(p, e.scan, KeyRole::F3)) return Button::Print;
    if (IsKey(p, e.scan, KeyRole::PgUp)) return Button::PageUp;
    if (IsKey(p, e.scan, KeyRole::PgDn)) return Button::PageDown;
    if (IsKey(p, e.scan, KeyRole::Escape)) return Button::Escape;
    return Button::None;
}

// Shows a button pressed for a moment.
void PressButton(Session& z, Button b) {
    for (const ButtonArea& a : kButtons)
        if (a.b == b) {
            // Inverting the same 8-pixel strip twice restores it, so the button flashes for 0.15
            // seconds and then looks as before.
            InvertStrip(z.s(), a.x1, kButtonTop, a.x2, kButtonTop + 7);
            z.p.m.host.Pause(z.s(), 0.15);
            InvertStrip(z.s(), a.x1, kButtonTop, a.x2, kButtonTop + 7);
        }
}

// Prints the 41 characters of each of a page's 20 lines on the first
// parallel port, one printer line each.
void PrintPage(Session& z, int n, const char* message) {
    const auto lines = ReadPageLines(z, n);
    ShowMessage(z.p, message);
    PortStream port;
    int err = port.Open(z.p.m.ports, "LPT1");
    for (const std::string& l : lines) {
        // The loop stops at the first failing open or write. A close error is reported only when
        // everything before it succeeded, so at most one message appears.
        if (err != 0) break;
        const std::string out = l + "\r\n";
        err = port.Write(out.data(), out.size());
    }
    const int closed = port.Close();
    if (err == 0) err = closed;
    if (err != 0) ReportFileError(z.p, err);
}

// The page viewer from page n (outside 3..199: 3); answers the page shown
// when the user leaves.
int PageViewer(Session& z, int n) {
    // PgUp stops at kFirstShownPage and PgDn at kLastPage, so PgUp on page 3 just redraws page 3.
    // Any event that is not a button is ignored.
    n = ShownPage(n);
    ShowPage(z, n);
    for (;;) {
        const Button b = ButtonOf(z, WaitEvent(z.p));
        if (b == Button::None) continue;
        PressButton(z, b);
        // Print, PgUp and PgDn fall through to the redraw below. Escape leaves with the page
        // shown, which TutorChoice and RunHelp keep.
        switch (b) {
            case Button::Print: PrintPage(z, n, "Put printer lpt1 online !"); break;
            case Button::PageUp: n = std::max(n - 1, kFirstShownPage); break;
            case Button::PageDown: n = std::min(n + 1, kLastPage); break;
            default: return n;
        }
        ShowPage(z, n);
    }
}

// --- Index viewer -----------------------------------------------------------

constexpr int EntryScreenColumn(int column) { return kTextCol + EntryTextColumn(column) - 1; }  // 23, 43

// Column 1 text starts at screen column 23 (x 176) and column 2 at column 43 (x 336), and the
// strip is 136 pixels, 17 characters, wide. Entry row r is screen row r + 4, so y starts at 8 * r
// + 24: row 1 at y 32, row 17 at y 160.
void InvertEntry(Session& z, int column, int row) {
    const int x1 = column == 1 ? 176 : 336;
    InvertStrip(z.s(), x1, 8 * row + 24, x1 + 135, 8 * row + 31);
}

// The next entry starting with a letter: down the rest of the column, then
// the other column from the top, then this column from the top.
bool FindEntry(Session& z, int ch, int& column, int& row) {
    const int want = std::toupper(ch);
    auto starts = [&](int c, int r) { return std::toupper(ReadChar(z.s(), r + 4, EntryScreenColumn(c))) == want; };
    const int other = 3 - column;
    for (int r = row + 1; r <= kEntryRows; ++r)
        if (starts(column, r)) return row = r, true;
    for (int r = 1; r <= kEntryRows; ++r)
        if (starts(other, r)) return column = other, row = r, true;
    for (int r = 1; r <= row; ++r)
        if (starts(column, r)) return row = r, true;
    return false;
}

void IndexViewer(Session& z) {
    // page counts index pages from 0; the highlighted entry is (column, row), both 1-based.
    int page = 0, column = 1, row = 1;
    auto show = [&] {
        ShowPage(z, page);
        InvertEntry(z, column, row);
    };
    // Looks up the entry's link in the table RunHelp read. The page the viewer ends on is not
    // kept, and the index page is drawn again because the viewer drew over it.
    auto open = [&] {
        PageViewer(z, z.links[size_t(LinkEntry(page, column, row))]);
        show();
    };
    show();
    for (;;) {
        const Event e = WaitEvent(z.p);
        UiContext& p = z.p;
        // A click on the entry area picks an entry: y 32..167 gives r = y / 8 - 3 in 1..17 (y 100
        // gives row 9), and x up to 319 is column 1. Clicking the highlighted entry opens it; any
        // other click moves the highlight. Clicks elsewhere go on to the buttons.
        if (e.scan == kMouseClick && e.y >= 32 && e.y <= 167 && e.x >= 160 && e.x <= 495) {
            const int r = e.y / 8 - 3, c = e.x <= 319 ? 1 : 2;
            if (r == row && c == column) {
                open();
            } else {
                InvertEntry(z, column, row);
                column = c, row = r;
                InvertEntry(z, column, row);
            }
            continue;
        }
        const Button b = ButtonOf(z, e);
        if (b != Button::None) {
            PressButton(z, b);
            if (b == Button::Escape) return;
            if (b == Button::Print) {
                PrintPage(z, page, "Put printer lpt1 online");
                continue;
            }
            // Only PgUp and PgDn get here. The page is kept in 0..kIndexPages - 1 and redrawn only
            // when it changes, so PgUp on page 0 only flashes the button.
            const int next = std::clamp(page + (b == Button::PageUp ? -1 : 1), 0, kIndexPages - 1);
            if (next != page) {
                page = next;
                show();
            }
            continue;
        }
        // Arrow keys and letters only compute a new entry in c and r. The highlight moves once
        // below, and only when the entry differs: the old strip is inverted back before the new
        // one is inverted. Space and control characters start no search.
        int c = column, r = row;
        if (IsKey(p, e.scan, KeyRole::Enter)) {
            open();
            continue;
        } else if (IsKey(p, e.scan, KeyRole::Left)) {
            c = 1;
        } else if (IsKey(p, e.scan, KeyRole::Right)) {
            c = 2;
        } else if (IsKey(p, e.scan, KeyRole::Up)) {
            r = std::max(row - 1, 1);
        } else if (IsKey(p, e.scan, KeyRole::Down)) {
            r = std::min(row + 1, kEntryRows);
        } else if (e.ch > 32 && e.ch < 127) {
            FindEntry(z, e.ch, c, r);
        }
        if (c != column || r != row) {
            InvertEntry(z, column, row);
            column = c, row = r;
            InvertEntry(z, column, row);
        }
    }
}

// --- Page editor ------------------------------------------------------------

void StorePage(Session& z, int n, const PageGrid& g) {
    // Writes at the same offset ReadPageLines reads from: each row cut or padded to 41 characters
    // by PageLineText, then the end marker.
    z.f.Seek(PageOffset(n) + 1);
    for (const std::string& row : g.rows) {
        z.f.WriteBytes(PageLineText(row));
        z.f.WriteBytes(std::string(1, kEndMarker));
    }
    // Write errors gather in the file's error field; it is read after the flush and cleared so it
    // is not reported twice.
    z.f.Flush();
    const int err = z.f.error;
    z.f.ClearError();
    if (err != 0) ReportFileError(z.p, err);
}

void ToggleCursor(Session& z, const PageGrid& g) {
    // Grid cell (row, col), both 0-based, is screen cell (3 + row, 21 + col), so row 0 col 0 is
    // the 8 by 8 block at (160, 16).
    const int x = (kTextCol - 1 + g.col) * 8, y = (kFirstRow - 1 + g.row) * 8;
    InvertStrip(z.s(), x, y, x + 7, y + 7);
}

// Edits page n on the screen; answers -1 or +1 for the page to go on with,
// 0 when the editing ends. The page is stored whenever it is left.
int EditPageText(Session& z, int n) {
    UiContext& p = z.p;
    PageGrid g;
    const auto lines = ReadPageLines(z, n);
    for (int i = 0; i < kShownLines; ++i) g.rows[i] = lines[size_t(i)];
    const int typed = RoleColour(p, ColourRole::InputText);
    auto redraw = [&](int row) { WriteText(z.s(), kFirstRow + row, kTextCol, g.rows[row] + kEndMarker, typed); };
    ToggleCursor(z, g);
    for (;;) {
        const Event e = WaitEvent(p);
        // The cursor is an inversion. It is hidden here before any change and shown again at the
        // end of the loop, so redraw never paints over a visible cursor; when the page is left, it
        // stays hidden.
        ToggleCursor(z, g);
        int move = 2;  // 2: stay on the page
        if (IsKey(p, e.scan, KeyRole::Escape)) {
            move = 0;
        } else if (IsKey(p, e.scan, KeyRole::PgUp)) {
            move = -1;
        } else if (IsKey(p, e.scan, KeyRole::PgDn)) {
            move = 1;
        } else if (IsKey(p, e.scan, KeyRole::Enter)) {
            g.wrapped = 0;
            // Enter on the last row goes on to the next page, as PgDn does.
            if (g.row == kShownLines - 1) move = 1;
            else ++g.row, g.col = 0;
        } else if (IsKey(p, e.scan, KeyRole::Backspace)) {
            g.wrapped = 0;
            // Steps back, wrapping to the last cell of the row above, and blanks that cell; at row
            // 0 col 0 it only blanks cell (0, 0).
            if (g.col > 0) --g.col;
            else if (g.row > 0) --g.row, g.col = kLineText - 1;
            g.rows[g.row][size_t(g.col)] = ' ';
            redraw(g.row);
        } else if (IsKey(p, e.scan, KeyRole::Left)) {
            // Left and Right wrap within the row, while Up and Down stop at the first and last
            // rows. Every move clears wrapped, so a following blank is typed rather than used to
            // pull a word back.
            g.wrapped = 0, g.col = g.col == 0 ? kLineText - 1 : g.col - 1;
        } else if (IsKey(p, e.scan, KeyRole::Right)) {
            g.wrapped = 0, g.col = g.col == kLineText - 1 ? 0 : g.col + 1;
        } else if (IsKey(p, e.scan, KeyRole::Up)) {
            g.wrapped = 0, g.row = std::max(g.row - 1, 0);
        } else if (IsKey(p, e.scan, KeyRole::Down)) {
            g.wrapped = 0, g.row = std::min(g.row + 1, kShownLines - 1);
        } else if (e.scan == kMouseClick) {
            // Inverts ToggleCursor's mapping: pixel (x, y) lies in screen cell (y / 8 + 1, x / 8 +
            // 1). Only cells of the text area move the cursor; for example x 200, y 40 is cell (6,
            // 26), which is grid row 3, col 5.
            const int r = e.y / 8 + 1, c = e.x / 8 + 1;
            if (r >= kFirstRow && r <= kLastRow && c >= kTextCol && c <= kLastCol)
                g.wrapped = 0, g.row = r - kFirstRow, g.col = c - kTextCol;
        } else if (e.ch >= 32 && e.ch != 127 && e.ch != static_cast<unsigned char>(kEndMarker)) {
            const int before = g.row;
            TypeCharacter(g, static_cast<char>(e.ch));
            // TypeCharacter can change the row it started on and the next one (a word wrapped
            // down), or the row above the current one (a word pulled back). So rows from one above
            // the lower of the two rows up to the higher are redrawn: typing at row 4 col 40 that
            // wraps to row 5 redraws rows 3..5.
            for (int r = std::max(0, std::min(before, g.row) - 1); r <= std::max(before, g.row); ++r) redraw(r);
        }
        // Every way out, Escape included, stores the page first.
        if (move != 2) {
            StorePage(z, n, g);
            return move;
        }
        ToggleCursor(z, g);
    }
}

// Pages here are 0-based, while the question shows them 1-based, so the answer is taken minus one
// and the default is the last page edited plus one.
bool EditablePage(int n) { return n == kUserIndexPage || (n >= kFirstUserPage && n <= kLastPage); }

void EditPages(Session& z, HelpState& s) {
    bool cancelled = false;
    const std::string t = AskLine(z.p, "Page (3, 171-200) =", 5, Trim(StrInt(s.EditPage + 1)), cancelled);
    if (cancelled) return;
    int n = Cint(Val(t)) - 1;
    // PgUp and PgDn in the editor step through neighbouring pages. An answer or a step outside the
    // editable pages ends the dialogue, and each page reached is remembered so the next question
    // offers it.
    while (EditablePage(n)) {
        s.EditPage = n;
        ShowPage(z, n);
        const int move = EditPageText(z, n);
        if (move == 0) return;
        n += move;
    }
}

// Asks a number with the previous answer as its default; false when it is
// cancelled or outside lo..hi.
bool AskNumber(UiContext& p, const char* prompt, std::string& answer, int lo, int hi, int& v) {
    float typed = 0;
    if (!tess::AskNumber(p, prompt, 5, answer, typed)) return false;
    v = Cint(typed);
    return v >= lo && v <= hi;
}

void LinkUserEntry(Session& z, HelpState& s) {
    int column = 0, row = 0, page = 0;
    if (!AskNumber(z.p, "Index column (1-2) =", s.LinkColumn, 1, 2, column)) return;
    if (!AskNumber(z.p, "Index row (1-17) >", s.LinkRow, 1, kEntryRows, row)) return;
    if (!AskNumber(z.p, "Page to link to (4-200) =", s.LinkPage, kFirstShownPage + 1, kPageCount, page)) return;
    // Only entries of the user index page can be linked. The page is asked 1-based and stored
    // 0-based (an answer of 180 stores 179): first in the table the index viewer uses, then at the
    // entry's place in the file.
    const int e = LinkEntry(kUserIndexPage, column, row);
    z.links[size_t(e)] = int16_t(page - 1);
    z.f.Seek(LinkEntryOffset(e) + 1);
    z.f.WriteI16(int16_t(page - 1));
    z.f.Flush();
    const int err = z.f.error;
    z.f.ClearError();
    if (err != 0) ReportFileError(z.p, err);
}

// --- Dialogues ----------------------------------------------------------------

void HelpChoice(Session& z, int topic) {
    for (;;) {
        // Any answer other than Context or Index ends the dialogue; after either viewer closes,
        // the choice is asked again.
        const std::string a = AskChoice(z.p, "Help  < Context > < Index > < Exit >");
        if (a == "Context") PageViewer(z, topic);
        else if (a == "Index") IndexViewer(z);
        else return;
    }
}

void TutorChoice(Session& z) {
    // current refers to the configuration's TutorPage, so the page read is kept after help closes;
    // TutorLesson turns that page into the lesson number k.
    int16_t& current = z.p.cfg.TutorPage;
    for (;;) {
        const int k = TutorLesson(current);
        const std::string a = AskChoice(
            z.p, "Tutor lesson =" + StrInt(k) + "  < Current > < Next > < Previous > < First > < Exit >");
        if (a.empty() || a == "Exit") return;
        // Next goes to the start of lesson k + 1, or back to the first page once that is past
        // kLastLessonPage. Previous goes to the first page from lessons 1 and 2, and otherwise to
        // the start of lesson k - 1. An unlisted answer asks again without showing a page.
        if (a == "Next") {
            const int next = LessonStart(k + 1);
            current = int16_t(next > kLastLessonPage ? kFirstShownPage : next);
        } else if (a == "Previous") {
            current = int16_t(k - 2 <= 0 ? kFirstShownPage : LessonStart(k - 1));
        } else if (a == "First") {
            current = kFirstShownPage;
        } else if (a != "Current") {
            continue;
        }
        current = int16_t(PageViewer(z, current));
    }
}

void EditChoice(Session& z, HelpState& s) {
    for (;;) {
        const std::string a = AskChoice(z.p, " < Edit > < Link > < Exit >");
        if (a == "Edit") EditPages(z, s);
        else if (a == "Link") LinkUserEntry(z, s);
        else return;
    }
}

}  // namespace

PageGrid::PageGrid() {
    // Every row starts as 41 blanks, so every cell the cursor can reach exists.
    for (std::string& r : rows) r.assign(kLineText, ' ');
}

void TypeCharacter(PageGrid& g, char c) {
    const int last = kLineText - 1, lastRow = kShownLines - 1;
    if (g.wrapped > 0 && c == ' ' && g.row > 0) {
        // The word moved down ended exactly at the end of the line above:
        // it goes back there, and the blank only ends it.
        const int len = g.wrapped;
        g.rows[g.row - 1].replace(size_t(kLineText - len), size_t(len), g.rows[g.row].substr(0, size_t(len)));
        g.rows[g.row].replace(0, size_t(len), size_t(len), ' ');
        g.col = 0;
        g.wrapped = 0;
        return;
    }
    g.wrapped = 0;
    g.rows[g.row][size_t(g.col)] = c;
    if (++g.col <= last) return;
    // Past the end of the line: the word being typed moves to the next line.
    const size_t blank = g.rows[g.row].rfind(' ', size_t(last));
    // No wrap happens when the row has no blank, its last blank is in cell 0, the character just
    // typed is the blank, or the row is the last. The cursor then goes to col 0 of the next row,
    // or of the last row again.
    if (blank != std::string::npos && blank > 0 && int(blank) < last && g.row < lastRow) {
        const int len = last - int(blank);
        const std::string word = g.rows[g.row].substr(blank + 1);
        g.rows[g.row].replace(blank + 1, size_t(len), size_t(len), ' ');
        ++g.row;
        g.rows[g.row].replace(0, size_t(len), word);
        g.col = len;
        g.wrapped = len;
    } else {
        g.col = 0;
        g.row = std::min(g.row + 1, lastRow);
    }
}

int OpenPageFile(UiContext& p, const char* name, bool forEdit, BinFile& f) {
    // A file in the current directory is preferred; it is opened for reading only when viewing.
    if (FileExists(p.m.fs, name)) return f.Open(p.m.fs, name, forEdit ? OpenMode::ReadWrite : OpenMode::Read);
    HostFile shipped;
    if (shipped.OpenHost(p.m.programDir + "/" + name, OpenMode::Read) != 0) return fileerr::FileNotFound;
    if (!forEdit) {
        f = BinFile(std::move(shipped));
        return 0;
    }
    // The user's edits go to a copy in the current directory.
    std::string bytes(size_t(shipped.Length()), '\0');
    size_t got = 0;
    int err = shipped.Read(1, bytes.data(), bytes.size(), got);
    if (err == 0 && got != bytes.size()) err = fileerr::InputPastEnd;
    if (err != 0) return err;
    HostFile copy;
    err = copy.Open(p.m.fs, name, OpenMode::CreateNew);
    if (err != 0) return err;
    err = copy.Write(1, bytes.data(), bytes.size());
    const int closed = copy.Close();
    if (err == 0) err = closed;
    // A failed copy is deleted so that a partial file in the current directory is not found and
    // preferred by the next open.
    if (err != 0) {
        DeleteFiles(p.m.fs, name);
        return err;
    }
    return f.Open(p.m.fs, name, OpenMode::ReadWrite);
}

void RunHelp(UiContext& p, HelpState& s, HelpMode mode) {
    // Help never opens itself again from its own questions and messages.
    const int topic = p.ui.HelpTopic;
    p.ui.HelpTopic = helptopic::None;
    p.m.host.ShowPointer(false);
    const bool tutor = mode == HelpMode::Tutor || mode == HelpMode::TutorPage;
    Session z{p, {}, {}};
    int err = OpenPageFile(p, tutor ? kTutorFileName : kHelpFileName, mode == HelpMode::Edit, z.f);
    // On an open error nothing has been saved or drawn yet, so only the topic is put back.
    if (err != 0) {
        ReportFileError(p, err);
        p.ui.HelpTopic = topic;
        return;
    }
    ViewportScope whole(p.m.screen, kWholeScreen);
    // Saved before DrawFrame clears the same area; PutBlock puts it back at the same corner.
    const PixelBlock under = SaveBlock(p.m.screen, kSaveLeft, kSaveTop, kSaveRight, kSaveBottom);
    DrawFrame(z);
    // Only the help file has an index, so the tutor's links stay zero. The read error of a short
    // table is cleared.
    if (!tutor) {
        z.f.Seek(kLinkOffset + 1);
        for (int16_t& l : z.links) l = z.f.ReadI16();
        z.f.ClearError();
    }
    switch (mode) {
        case HelpMode::Index: IndexViewer(z); break;
        case HelpMode::Edit: EditChoice(z, s); break;
        case HelpMode::Tutor: TutorChoice(z); break;
        case HelpMode::Context: HelpChoice(z, topic); break;
        // F2 shows the tutor page last read and keeps the page the viewer leaves on.
        case HelpMode::TutorPage: p.cfg.TutorPage = int16_t(PageViewer(z, p.cfg.TutorPage)); break;
    }
    PutBlock(p.m.screen, under, kSaveLeft, kSaveTop);
    z.f.Close();
    p.ui.HelpTopic = topic;
}

}  // namespace tess
