#include "display/display_pages.h"

#include <algorithm>

#include "platform/files.h"
#include "platform/stdcompat.h"

namespace tess {

namespace {

constexpr size_t kPageBytes = static_cast<size_t>(kDisplayPageEntries) * kDisplayEntryBytes;

void MarkEmpty(DisplayList& list) {
    std::fill(list.Entries.begin(), list.Entries.end(), DisplayEntry{dispcode::EndOfList, 0, 0});
}

void SetFile(DisplayPages& pages, int page, const std::string& path) {
    if (static_cast<size_t>(page) >= pages.File.size()) pages.File.resize(static_cast<size_t>(page) + 1);
    pages.File[static_cast<size_t>(page)] = path;
}

const std::string* FileOf(const DisplayPages& pages, int page) {
    if (page < 0 || static_cast<size_t>(page) >= pages.File.size()) return nullptr;
    const std::string& f = pages.File[static_cast<size_t>(page)];
    return f.empty() ? nullptr : &f;
}

bool SameEntries(const std::vector<DisplayEntry>& a, const std::vector<DisplayEntry>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].Code != b[i].Code || BitCast<uint32_t>(a[i].A) != BitCast<uint32_t>(b[i].A) ||
            BitCast<uint32_t>(a[i].B) != BitCast<uint32_t>(b[i].B))
            return false;
    }
    return true;
}

// True when the page in memory is what its file already holds.
bool Unchanged(const DisplayPages& pages, const DisplayList& list) {
    return pages.StoredPage == list.LoadedPage && FileOf(pages, list.LoadedPage) != nullptr &&
           SameEntries(pages.Stored, list.Entries);
}

// A page buffer of full size: a spare one when there is one.
std::vector<DisplayEntry> TakeBuffer(DisplayPages& pages) {
    if (pages.Spare.empty()) return std::vector<DisplayEntry>(kDisplayPageEntries);
    std::vector<DisplayEntry> b = std::move(pages.Spare.back());
    pages.Spare.pop_back();
    b.resize(kDisplayPageEntries);
    return b;
}

void GiveBack(DisplayPages& pages, std::vector<DisplayEntry>&& b) {
    if (b.size() == static_cast<size_t>(kDisplayPageEntries)) pages.Spare.push_back(std::move(b));
}

// The host path of page `page`'s file in `dir`: the directory is resolved
// only when it is not the one resolved last.
int PagePath(DisplayPages& pages, const DosFileSystem& fs, const std::string& dir, int page, std::string& path) {
    std::string full;
    if (int err = DosFullPath(fs, dir.empty() ? "." : dir, full)) return err;
    if (full != pages.DirDos || pages.DirHost.empty()) {
        std::string host;
        if (int err = HostPath(fs, full, host)) return err;
        pages.DirDos = std::move(full);
        pages.DirHost = std::move(host);
    }
    path = ScratchPath(pages.DirHost, PageFileName("", page));
    return 0;
}

// Writes the page in memory as one block to its page file. The entries stay
// where they are.
int StorePage(DisplayPages& pages, const DosFileSystem& fs, const std::string& dir,
              const DisplayList& list) {
    const int page = list.LoadedPage;
    std::string path;
    int err = PagePath(pages, fs, dir, page, path);
    if (err == 0) {
        pages.Block.resize(kPageBytes);
        EncodeDisplayEntries(list.Entries.data(), static_cast<size_t>(kDisplayPageEntries), pages.Block.data());
        HostFile f;
        // Overwritten in place, never emptied first: every copy of a page has
        // the same size, and emptying a file makes the system push it to disk
        // at once when it is closed.
        err = f.OpenScratch(path, OpenMode::ReadWrite);
        if (err == 0) {
            pages.Written.insert(path);
            err = f.Write(1, pages.Block.data(), kPageBytes);
            const int closed = f.Close();
            if (err == 0) err = closed;
        }
    }
    SetFile(pages, page, err == 0 ? path : "");
    return err;
}

// Puts the page being worked on aside: in memory within the budget (or when
// its file cannot be written), otherwise in its file.
int PutAside(DisplayPages& pages, const DosFileSystem& fs, const std::string& dir, DisplayList& list,
             int wanted, int64_t memoryBudget) {
    const int page = list.LoadedPage;
    // The pages held, this one, and the one about to be worked on, which
    // leaves its place among the held ones when it is there.
    const int64_t held = static_cast<int64_t>(pages.Held.size() - pages.Held.count(wanted));
    const int64_t needed = (held + 2) * kDisplayPageMemory;
    if (needed <= memoryBudget) {
        pages.Held[page] = std::move(list.Entries);
        SetFile(pages, page, "");
        return 0;
    }
    int err = Unchanged(pages, list) ? 0 : StorePage(pages, fs, dir, list);
    if (err != 0)
        pages.Held[page] = std::move(list.Entries);
    else
        GiveBack(pages, std::move(list.Entries));
    return err;
}

int LoadPage(DisplayPages& pages, DisplayList& list, int page) {
    if (auto held = pages.Held.find(page); held != pages.Held.end()) {
        list.Entries = std::move(held->second);
        pages.Held.erase(held);
        return 0;
    }
    list.Entries = TakeBuffer(pages);
    MarkEmpty(list);
    const std::string* path = FileOf(pages, page);
    if (!path) return 0;
    HostFile f;
    int err = f.OpenScratch(*path, OpenMode::Read);
    if (err != 0) return err;
    pages.Block.resize(kPageBytes);
    size_t got = 0;
    err = f.Read(1, pages.Block.data(), kPageBytes, got);
    if (err != 0) return err;
    DecodeDisplayPage(pages.Block.data(), got, list);
    if (got != kPageBytes) return fileerr::InputPastEnd;
    pages.Stored = list.Entries;
    pages.StoredPage = page;
    return 0;
}

}  // namespace

std::string PageFileName(const std::string& dir, int page) {
    return dir + "pag" + std::to_string(page) + ".2df";
}

int SwitchDisplayPage(DisplayPages& pages, const DosFileSystem& fs, const std::string& dir,
                      DisplayList& list, int page, PageUse use, int64_t memoryBudget) {
    if (page == list.LoadedPage) return 0;
    int err = PutAside(pages, fs, dir, list, page, memoryBudget);
    pages.StoredPage = -1;
    if (use == PageUse::Read) {
        const int readErr = LoadPage(pages, list, page);
        if (err == 0) err = readErr;
    } else {
        // Whatever was kept of this page is about to be replaced.
        if (auto held = pages.Held.find(page); held != pages.Held.end()) {
            list.Entries = std::move(held->second);
            pages.Held.erase(held);
        } else {
            list.Entries = TakeBuffer(pages);
        }
        SetFile(pages, page, "");
    }
    list.LoadedPage = page;
    return err;
}

bool PageAvailable(const DisplayPages& pages, const DisplayList& list, int page) {
    return page == list.LoadedPage || pages.Held.count(page) != 0 || FileOf(pages, page) != nullptr;
}

void ForgetDisplayPages(DisplayPages& pages, DisplayList& list) {
    pages.File.clear();
    for (auto& [page, entries] : pages.Held) GiveBack(pages, std::move(entries));
    pages.Held.clear();
    pages.StoredPage = -1;
    list.LoadedPage = 0;
}

int RemoveDisplayPageFiles(DisplayPages& pages) {
    int first = 0;
    for (const std::string& path : pages.Written) {
        const int err = RemoveScratch(path);
        if (err != 0 && err != fileerr::FileNotFound && first == 0) first = err;
    }
    pages.Written.clear();
    pages.File.clear();
    pages.StoredPage = -1;
    return first;
}

}  // namespace tess
