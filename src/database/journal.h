// The journal of an edit that rewrites many records of the open drawing in
// place (the group operations).
//
// Before the first byte is overwritten, the bytes of every region the edit
// may change are written to a journal file beside the drawing and put on
// the disk. The edit then writes the drawing; once the drawing is on the
// disk the journal is removed. A journal found when the drawing is opened
// means the edit was stopped halfway: its bytes are written back, so the
// drawing is as it was before the edit, never half edited.
//
// Journal file: "TSJ1", the drawing's length (i32), the region count (i32),
// each region as its position (i32, 1-based), its length (i32) and its
// bytes, then a check sum (i32) of everything before it and "END!". A
// journal that is not whole was cut while it was written, before the
// drawing was touched: it is dropped. The drawing file format is unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/binfile.h"

namespace tess {

struct DosFileSystem;

// A run of bytes of the drawing an edit may overwrite.
struct JournalRegion {
    int64_t pos = 0;  // 1-based
    int32_t len = 0;
};

// The journal of the edit in progress.
struct Journal {
    std::string path;  // "" when no journal is open
    // The kept bytes, to be written back by AbandonJournal.
    struct Kept {
        int64_t pos = 0;
        std::vector<uint8_t> bytes;
    };
    std::vector<Kept> kept;
};

// The journal's name beside a drawing: the extension's third character
// becomes "J" ("PART.GVF" has "PART.GVJ").
std::string JournalPathFor(const std::string& drawingPath);

// Writes the present bytes of the regions (overlapping ones merged) to the
// journal beside `drawingPath` and puts it on the disk. Answers 0 or the
// error; on an error no journal is left and nothing may be written.
int BeginJournal(const DosFileSystem& fs, BinFile& drawing, const std::string& drawingPath,
                 std::vector<JournalRegion> regions, Journal& j);
// The edit is done: the drawing is put on the disk, then the journal is
// removed. Answers 0 or the error of putting the drawing on the disk (the
// journal then stays, and the next opening rolls the edit back).
int EndJournal(const DosFileSystem& fs, BinFile& drawing, Journal& j);

// The edit failed halfway: the kept bytes go back into the drawing through
// its own handle and the journal is removed. When they cannot be written the
// journal stays, and the next opening rolls the edit back. Answers 0 or that
// error.
int AbandonJournal(const DosFileSystem& fs, BinFile& drawing, Journal& j);

// What a look for a journal found.
enum class JournalOutcome {
    None,        // no journal beside the drawing
    RolledBack,  // a whole journal: its bytes went back into the drawing
    Dropped,     // a journal cut while it was written (or not of this drawing): removed
};

// Rolls back the journal beside `drawingPath` when there is one. Answers 0
// or the file error (the journal then stays for the next try).
int RollBackJournal(const DosFileSystem& fs, const std::string& drawingPath, JournalOutcome& out);
// Removes a journal beside `drawingPath` without using it (a file that is
// about to be replaced or made anew).
void DropJournal(const DosFileSystem& fs, const std::string& drawingPath);

}  // namespace tess
