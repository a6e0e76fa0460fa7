// Paging of the display list.
//
// The DisplayList works on one page of 6551 entries at a time. The other
// pages stay in memory as long as the whole list fits a memory budget (a
// program setting); beyond it they spill to page files "pag" + page number
// + ".2df", each one block of 65510 bytes (the page's entries 0..6550, 10
// bytes each), and are read back from there when wanted. Making another
// page current never loses the one it replaces.
//
// Spilling is kept cheap. A page goes to its file in one write of its whole
// block, and only when the file does not already hold it as it is, so a
// replay that streams spilled pages through memory writes nothing. A page
// made current from memory leaves its place there to the page it replaces,
// so that one is kept rather than written and read back. The page directory
// is resolved once, and the files are named in it as spelled: thousands of
// page files never cost a search of the directory each (the drawing's own
// files are looked up there too).
//
// Each page remembers the file its latest copy was written to, so a page is
// only ever read back from a file this run wrote (stale files of earlier runs
// are never taken for pages), and the files can be removed at the end.
//
// A page file that cannot be written does not lose the page: its entries are
// kept in memory (Held) beyond the budget and handed back when the page is
// wanted again; the next switch away from it tries the file again.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "database/drawing_db.h"

namespace tess {

struct DosFileSystem;

struct DisplayPages {
    // Per page number: the host path of the file holding its latest copy
    // ("" when no copy was written since the list was last rebuilt).
    std::vector<std::string> File;
    // Pages kept in memory: within the budget, or because their file could
    // not be written.
    std::map<int, std::vector<DisplayEntry>> Held;
    // Page buffers no page uses any more, reused before new ones are made.
    std::vector<std::vector<DisplayEntry>> Spare;
    // Every page file this run wrote (host paths), for removal.
    std::set<std::string> Written;
    // The page directory as last resolved: its full DOS path and host path.
    std::string DirDos, DirHost;
    // The block a page is written from and read into.
    std::vector<uint8_t> Block;
    // The page in memory as its file holds it, when it was read from there
    // (StoredPage -1 otherwise): an unchanged page is not written again.
    std::vector<DisplayEntry> Stored;
    int StoredPage = -1;
};

// How the page made current is going to be used.
enum class PageUse {
    Read,   // its entries are wanted: they are read back
    Fresh,  // it is about to be written from index 0: nothing is read
};

// "pag" + page + ".2df" in dir (a directory ending in "\", or "" for the
// current directory).
std::string PageFileName(const std::string& dir, int page);

// Bytes of memory one page takes.
inline constexpr int64_t kDisplayPageMemory = int64_t{kDisplayPageEntries} * sizeof(DisplayEntry);

// Makes `page` the page being worked on (nothing when it already is). The
// page it replaces stays in memory when the pages held there, it and the
// wanted one included (counted once), fit `memoryBudget` bytes; otherwise it
// is written to its file in `dir` (unless the file already holds it as it
// is). Then the
// wanted page is taken from memory or its file (Read), or starts from
// whatever a page buffer holds (Fresh: it is about to be written from index
// 0). A page never stored reads as an empty list (end marks). The switch
// always takes place; the answer is 0 or the first file error met on the
// way (the page that could not be written is held in memory; a page that
// could not be read is empty). A budget of 0 keeps no page but the current
// one in memory.
int SwitchDisplayPage(DisplayPages& pages, const DosFileSystem& fs, const std::string& dir,
                      DisplayList& list, int page, PageUse use, int64_t memoryBudget = 0);

// True when the page has entries to replay: it is in memory, held, or was
// written to a file since the list was last rebuilt.
bool PageAvailable(const DisplayPages& pages, const DisplayList& list, int page);

// A rebuild of the whole list starts: page 0 becomes the page worked on
// (without writing or reading anything) and every other page is forgotten
// (its memory is kept for reuse).
// The files stay on disk until RemoveDisplayPageFiles.
void ForgetDisplayPages(DisplayPages& pages, DisplayList& list);

// Deletes every page file this run wrote; answers the first error other
// than a file already gone.
int RemoveDisplayPageFiles(DisplayPages& pages);

}  // namespace tess
