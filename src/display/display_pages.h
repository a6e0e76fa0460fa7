// Paging of the display list to page files.
//
// The DisplayList holds one page of 6551 entries in memory; the other pages
// live in page files "pag" + page number + ".2df", each one block of 65510
// bytes (the page's entries 0..6550, 10 bytes each). Only one page is in
// memory at a time: making another page current writes the one in memory
// out and reads the wanted one in. The page in memory is never re-read.
//
// Each page remembers the file its latest copy was written to, so a page is
// only ever read back from a file this run wrote (stale files of earlier runs
// are never taken for pages), and the files can be removed at the end.
//
// A page file that cannot be written does not lose the page: its entries are
// kept in memory (Held) and handed back when the page is wanted again; the
// next switch away from it tries the file again.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "database/drawing_db.h"

namespace tess {

struct DosFileSystem;

struct DisplayPages {
    // Per page number: the full DOS path of the file holding its latest copy
    // ("" when no copy was written since the list was last rebuilt).
    std::vector<std::string> File;
    // Pages whose file could not be written, kept in memory instead.
    std::map<int, std::vector<DisplayEntry>> Held;
    // Every page file this run wrote (distinct full paths), for removal.
    std::vector<std::string> Written;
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

// Makes `page` the page in memory (nothing when it already is): writes the
// page in memory to its file in `dir` (unless the file already holds it as
// it is), then reads the wanted page (Read) or
// leaves the entries as they are (Fresh). A page never stored reads as an
// empty list (end marks). The switch always takes place; the answer is 0 or
// the first file error met on the way (the page that could not be written is
// held in memory; a page that could not be read is empty).
int SwitchDisplayPage(DisplayPages& pages, const DosFileSystem& fs, const std::string& dir,
                      DisplayList& list, int page, PageUse use);

// True when the page has entries to replay: it is in memory, held, or was
// written to a file since the list was last rebuilt.
bool PageAvailable(const DisplayPages& pages, const DisplayList& list, int page);

// A rebuild of the whole list starts: page 0 becomes the page in memory
// (without writing or reading anything) and every other page is forgotten.
// The files stay on disk until RemoveDisplayPageFiles.
void ForgetDisplayPages(DisplayPages& pages, DisplayList& list);

// Deletes every page file this run wrote; answers the first error other
// than a file already gone.
int RemoveDisplayPageFiles(DisplayPages& pages, const DosFileSystem& fs);

}  // namespace tess
