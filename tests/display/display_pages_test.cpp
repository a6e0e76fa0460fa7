// The display list's pages, switched directly: they come back as they were
// made whatever the budget, each spilled page is written once, and a page
// file's place taken by a link is not written through.
#include "display/display_pages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "support/test_support.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

constexpr int kPages = 5;

DisplayEntry EntryOf(int page, int i) {
    return {static_cast<int16_t>(1 + (page + i) % 9), static_cast<float>(page) + 0.25f * static_cast<float>(i),
            -static_cast<float>(i) / 3.0f};
}

int PageFiles(const std::string& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir)) n += e.path().extension() == ".2df";
    return n;
}

TEST(DisplayPages, PagesComeBackAsMadeAndEachSpilledPageIsWrittenOnce) {
    struct Case {
        int64_t budget;
        int files;  // pages that spilled to their files
    };
    for (const Case& c : {Case{0, 5}, Case{kDisplayPageMemory, 5}, Case{3 * kDisplayPageMemory, 4},
                          Case{100 * kDisplayPageMemory, 0}}) {
        SCOPED_TRACE(c.budget / kDisplayPageMemory);
        test::TempDir dir;
        const DosFileSystem dos = MakeFileSystem(dir.path);
        DisplayPages pages;
        DisplayList list;
        ArmFileFault({0});
        for (int page = 0; page < kPages; ++page) {
            EXPECT_EQ(SwitchDisplayPage(pages, dos, "", list, page, PageUse::Fresh, c.budget), 0);
            for (int i = 0; i < kDisplayPageEntries; ++i) list.Entries[static_cast<size_t>(i)] = EntryOf(page, i);
        }
        // There and back, twice over some: pages from memory and from files.
        for (int page : {0, 3, 1, 4, 2, 0, 3, 1}) {
            EXPECT_EQ(SwitchDisplayPage(pages, dos, "", list, page, PageUse::Read, c.budget), 0);
            int wrong = 0;
            for (int i = 0; i < kDisplayPageEntries; ++i) {
                const DisplayEntry& e = list.Entries[static_cast<size_t>(i)];
                const DisplayEntry want = EntryOf(page, i);
                wrong += e.Code != want.Code || e.A != want.A || e.B != want.B;
            }
            EXPECT_EQ(wrong, 0) << "page " << page;
        }
        EXPECT_EQ(PageFiles(dir.path), c.files);
        EXPECT_EQ(DisarmFileFault(), c.files) << "each page file is written once";
        EXPECT_EQ(RemoveDisplayPageFiles(pages), 0);
        EXPECT_EQ(PageFiles(dir.path), 0);
    }
}

TEST(DisplayPages, ALinkInAPageFilesPlaceIsNotWrittenThrough) {
    test::TempDir dir, outside;
    const std::string target = outside.path + "/keep.txt";
    test::WriteHostFile(target, "keep");
    fs::create_symlink(target, dir.path + "/pag0.2df");
    const DosFileSystem dos = MakeFileSystem(dir.path);
    DisplayPages pages;
    DisplayList list;
    list.Entries[7] = {dispcode::DrawTo, 1, 2};
    EXPECT_EQ(SwitchDisplayPage(pages, dos, "", list, 1, PageUse::Fresh, 0), fileerr::PermissionDenied);
    EXPECT_EQ(test::ReadHostFile(target), "keep");
    // The page that could not be written is kept in memory.
    EXPECT_EQ(SwitchDisplayPage(pages, dos, "", list, 0, PageUse::Read, 0), 0);
    EXPECT_EQ(list.Entries[7].A, 1);
    EXPECT_EQ(list.Entries[7].B, 2);
}

}  // namespace
}  // namespace tess
