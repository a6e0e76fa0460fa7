/*
 * Checks the DOS-style file layer that sits over host directories. It covers how DOS paths with
 * drive letters, either slash and any letter case resolve to host paths inside a mapped drive
 * root, and how full paths and per-drive current directories are formed. It also covers wildcard
 * matching, listing, deleting, renaming and making directories, and the buffered HostFile compared
 * against a copy in memory. The DosFiles fixture builds a fresh tree for each test, including
 * symbolic links that lead outside the drive, and maps it as drive C through MakeFileSystem. Every
 * operation returns an integer code, zero on success, and the tests fix which code each failure
 * gives.
 */
#include "platform/files.h"

#include <gtest/gtest.h>

#include "support/test_support.h"
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace tess {
namespace {

namespace stdfs = std::filesystem;

// The temporary stream is closed at the end of the statement, so the file is complete on disk
// before any later check reads it; an existing file is truncated.
void MakeFile(const std::string& path, const std::string& content = "x") {
    std::ofstream(path, std::ios::binary) << content;
}

// C: holds Draw/Part.GVF, Draw/b.gvf, Draw/Notes.TXT, Draw/Sub/, AB, ab;
// links: Escape to a directory outside the drive, Draw/leak.gvf to a file
// outside, Draw/dangle.gvf to a missing file outside, Draw/Alias.gvf to
// Part.GVF.
class DosFiles : public ::testing::Test {
protected:
    // outside lies beyond the drive root and is the only target of the escaping links; dir holds
    // the drive, whose root SetUp sets to its c subdirectory.
    test::TempDir outside, dir;
    std::string root;
    // The drive state passed to every call; SetUp replaces it with one whose drive C is root, and
    // tests then change its current directory or drive.
    DosFileSystem fs;

    void SetUp() override {
        root = dir.path + "/c";
        stdfs::create_directories(root + "/Draw/Sub");
        MakeFile(root + "/Draw/Part.GVF");
        MakeFile(root + "/Draw/b.gvf", "12345");
        MakeFile(root + "/Draw/Notes.TXT");
        // AB and ab differ only in case, so lookups that ignore case must still prefer the exact
        // spelling when both exist.
        MakeFile(root + "/AB");
        MakeFile(root + "/ab");
        MakeFile(outside.path + "/secret");
        // A directory link, so any path through Escape would leave the drive and must be refused,
        // whether the file there exists or not.
        stdfs::create_directory_symlink(outside.path, root + "/Escape");
        stdfs::create_symlink(outside.path + "/secret", root + "/Draw/leak.gvf");
        stdfs::create_symlink(outside.path + "/nothing", root + "/Draw/dangle.gvf");
        // A relative link that stays inside Draw, so Alias.gvf resolves and lists like an ordinary
        // file, unlike leak.gvf and dangle.gvf.
        stdfs::create_symlink("Part.GVF", root + "/Draw/Alias.gvf");
        // Made only after the tree and links exist, mapping root as drive C with C current.
        fs = MakeFileSystem(root);
    }
};

TEST_F(DosFiles, PathsResolveWithoutRegardToCaseAndStayInsideTheDrive) {
    // The path is typed in lower case, yet the stored directory takes the spelling found on disk,
    // as the next check shows.
    ASSERT_EQ(ChangeDirectory(fs, "c:\\draw"), 0);
    EXPECT_EQ(CurrentDirectory(fs), "C:\\Draw");
    struct Case {
        std::string dos;
        int error;
        // Empty means the drive root itself.
        std::string host;  // relative to the drive root
    } cases[] = {
        {"C:\\DRAW\\PART.GVF", 0, "Draw/Part.GVF"},
        {"part.gvf", 0, "Draw/Part.GVF"},
        {"sub\\..\\.\\Part.gvf", 0, "Draw/Part.GVF"},
        {"c:/draw/New.gvf", 0, "Draw/New.gvf"},  // a new name keeps its spelling
        {"..\\..\\..\\ab", 0, "ab"},             // ".." stops at the root
        {"\\AB", 0, "AB"},                        // the exact spelling wins
        {"\\aB", 0, "AB"},
        {"\\", 0, ""},
        {"\\nodir\\x.gvf", 76, ""},
        {"\\draw\\part.gvf\\x", 76, ""},
        {"\\escape\\secret", 70, ""},
        {"\\escape\\new", 70, ""},
        {"leak.gvf", 70, ""},
        {"dangle.gvf", 70, ""},  // creating through it would write outside
        {"alias.gvf", 0, "Draw/Alias.gvf"},
        {"*.gvf", 64, ""},
        {"a?.gvf", 64, ""},
        {"a|b", 64, ""},
        {"a<b", 64, ""},
        {"a\"b", 64, ""},
        {"a:b", 64, ""},
        {"bad\tname", 64, ""},
        {std::string("a\0b", 3), 64, ""},
        {"", 64, ""},
        {"Q:\\x", 64, ""},
        {"1:\\x", 64, ""},
    };
    // The expected codes group the failures: 76 where a directory on the way is missing or is
    // really a file, 70 where resolving would leave the drive through a link (a dangling one
    // included), and 64 for wildcards, reserved or control characters, an empty name, or a drive
    // letter that is unmapped or not a letter.
    for (const Case& c : cases) {
        std::string host;
        EXPECT_EQ(HostPath(fs, c.dos, host), c.error) << c.dos;
        if (c.error == 0) {
            // The root comes back with no trailing slash, so an empty expected path compares
            // against root alone.
            EXPECT_EQ(host, c.host.empty() ? root : root + "/" + c.host) << c.dos;
        }
    }
}

TEST_F(DosFiles, FullPathsAndCurrentDirectories) {
    test::TempDir d;
    // Maps drive D to a fresh directory; mapping E to a directory that does not exist is refused.
    ASSERT_TRUE(MapDrive(fs, 'd', d.path));
    EXPECT_FALSE(MapDrive(fs, 'E', d.path + "/missing"));
    stdfs::create_directory(d.path + "/Work");
    // A drive-relative path sets D's own current directory, which the d: cases below build on,
    // while C stays the current drive.
    ASSERT_EQ(ChangeDirectory(fs, "D:work"), 0);
    EXPECT_EQ(CurrentDirectory(fs), "C:\\") << "the current drive stays";
    // A directory that does not exist and a path that names a file both give 76, and the current
    // directory stays as it was.
    EXPECT_EQ(ChangeDirectory(fs, "\\nodir"), 76);
    EXPECT_EQ(ChangeDirectory(fs, "\\draw\\part.gvf"), 76);

    struct Case {
        std::string dos;
        int error;
        std::string full;
    } cases[] = {
        {"x.gvf", 0, "C:\\x.gvf"},
        {"d:x.gvf", 0, "D:\\Work\\x.gvf"},
        {"D:..\\..\\y", 0, "D:\\y"},
        {"d:", 0, "D:\\Work"},
        {"C:\\Draw\\*.GVF", 0, "C:\\Draw\\*.GVF"},
        {"C:\\*\\x", 64, ""},
        {"Q:x", 64, ""},
    };
    // DosFullPath keeps a wildcard in the last component, so listing patterns can be made full,
    // but rejects one in a directory component. A '..' above the root stops at the root, so
    // D:..\..\y from D:\Work gives D:\y, and a bare d: gives D's current directory with no
    // trailing backslash.
    for (const Case& c : cases) {
        std::string full;
        EXPECT_EQ(DosFullPath(fs, c.dos, full), c.error) << c.dos;
        if (c.error == 0) {
            EXPECT_EQ(full, c.full) << c.dos;
        }
    }
    // currentDrive is set directly, and CurrentDirectory then reports the directory that the
    // ChangeDirectory call above saved for D.
    fs.currentDrive = 'D';
    EXPECT_EQ(CurrentDirectory(fs), "D:\\Work");
}

// Matching ignores case. '*' covers any run including dots, with backtracking, so abcabd matches
// *abd. '?' stands for exactly one character, and PART.* also matches a name with no extension. A
// pattern ending in a dot matches only names that have no extension, and an empty pattern matches
// nothing.
TEST(DosPattern, MatchesLikeDos) {
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"PART.GVF", "*.gvf", true},   {"part.gvf", "*.GVF", true},   {"part.gvfx", "*.gvf", false},
        {"README", "*.*", true},       {"a.b.c", "*.*", true},        {"PART", "PART.*", true},
        {"PARTS", "PART.*", false},    {"PART.X", "PART.", false},    {"PART", "PART.", true},
        {"P1.GVF", "P?.GVF", true},    {"P.GVF", "P?.GVF", false},    {"P12.GVF", "P?.GVF", false},
        {"abcabd", "*abd", true},      {"x", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.match) << c.name << " ~ " << c.pattern;
}

TEST_F(DosFiles, ListsSortedMatchesAndDirectoriesOnRequest) {
    // Joins the names in the order they are returned, with a slash after directories, so a single
    // string pins the order, the kinds of entry and, through the EXPECT inside, the error code.
    auto names = [&](std::string_view pattern, bool dirs, int expectError = 0) {
        std::vector<DirEntry> out;
        EXPECT_EQ(ListFiles(fs, pattern, dirs, out), expectError) << pattern;
        std::string s;
        for (const DirEntry& e : out) s += e.name + (e.directory ? "/ " : " ");
        return s;
    };
    // Links leading outside are not listed.
    EXPECT_EQ(names("C:\\DRAW\\*.GVF", false), "Alias.gvf b.gvf Part.GVF ");
    // The order ignores case, since b.gvf comes before Part.GVF. Directories such as Sub appear
    // only when the second argument asks for them.
    EXPECT_EQ(names("draw\\*.*", true), "Alias.gvf b.gvf Notes.TXT Part.GVF Sub/ ");
    // A pattern ending in a backslash lists the whole directory, like *.*.
    EXPECT_EQ(names("c:\\draw\\", false), "Alias.gvf b.gvf Notes.TXT Part.GVF ");
    EXPECT_EQ(names("\\draw\\*.dxf", false), "");
    // A missing directory gives 76 and a reserved character in the pattern gives 64, and in both
    // cases no entries come back.
    EXPECT_EQ(names("\\nodir\\*.*", false, 76), "");
    EXPECT_EQ(names("\\draw\\a|*", false, 64), "");

    std::vector<DirEntry> out;
    ASSERT_EQ(ListFiles(fs, "\\draw\\b.*", false, out), 0);
    ASSERT_EQ(out.size(), 1u);
    // size is the byte length on the host; b.gvf was written with five bytes in SetUp.
    EXPECT_EQ(out[0].size, 5);
}

TEST_F(DosFiles, DeletesRenamesAndMakesDirectories) {
    // The pattern removes the Alias.gvf link itself, and the file outside that leak.gvf points to
    // survives.
    EXPECT_EQ(DeleteFiles(fs, "\\draw\\*.gvf"), 0);
    EXPECT_FALSE(stdfs::exists(root + "/Draw/Part.GVF"));
    EXPECT_FALSE(stdfs::is_symlink(root + "/Draw/Alias.gvf"));
    EXPECT_FALSE(stdfs::exists(root + "/Draw/b.gvf"));
    EXPECT_TRUE(stdfs::exists(outside.path + "/secret"));
    EXPECT_TRUE(stdfs::exists(root + "/Draw/Notes.TXT"));
    // A pattern that matches nothing gives 53, as do a directory name and a file already deleted.
    EXPECT_EQ(DeleteFiles(fs, "\\draw\\*.gvf"), 53);
    EXPECT_EQ(DeleteFiles(fs, "\\draw\\sub"), 53) << "directories are not deleted";
    EXPECT_EQ(DeleteFiles(fs, "\\draw\\notes.txt"), 0);
    EXPECT_EQ(DeleteFiles(fs, "\\draw\\notes.txt"), 53);

    MakeFile(root + "/Draw/a.txt", "A");
    MakeFile(root + "/Draw/b.txt", "B");
    // Renaming onto an existing name replaces it, and the target keeps its host spelling b.txt
    // even though the DOS name was typed in upper case.
    EXPECT_EQ(RenameFile(fs, "\\draw\\A.TXT", "\\draw\\B.TXT"), 0);
    EXPECT_EQ(test::ReadHostFile(root + "/Draw/b.txt"), "A") << "the target is replaced in its own spelling";
    // After the rename a.txt is gone, so 53; a target in a missing directory gives 76.
    EXPECT_EQ(RenameFile(fs, "\\draw\\a.txt", "\\x.txt"), 53);
    EXPECT_EQ(RenameFile(fs, "\\draw\\b.txt", "\\nodir\\x.txt"), 76);
    EXPECT_TRUE(FileExists(fs, "\\DRAW\\B.TXT"));
    // FileExists is false for directories, even ones that exist.
    EXPECT_FALSE(FileExists(fs, "\\DRAW\\SUB"));

    EXPECT_EQ(MakeDirectory(fs, "\\New"), 0);
    EXPECT_TRUE(stdfs::is_directory(root + "/New"));
    // The name already exists in another spelling, so 58; a missing parent gives 76.
    EXPECT_EQ(MakeDirectory(fs, "\\NEW"), 58);
    EXPECT_EQ(MakeDirectory(fs, "\\nodir\\x"), 76);
    // 75 both for a directory that is not empty and for the current directory, which can be
    // removed only after moving away from it.
    EXPECT_EQ(RemoveDirectory(fs, "\\draw"), 75) << "not empty";
    ASSERT_EQ(ChangeDirectory(fs, "\\new"), 0);
    EXPECT_EQ(RemoveDirectory(fs, "\\new"), 75) << "the current directory";
    ASSERT_EQ(ChangeDirectory(fs, "\\"), 0);
    EXPECT_EQ(RemoveDirectory(fs, "\\new"), 0);
    // Removing the same directory a second time gives 76.
    EXPECT_EQ(RemoveDirectory(fs, "\\new"), 76);
    EXPECT_GT(FreeDiskSpace(fs, "C:\\"), 0);
    // An unmapped drive reports -1 rather than a size.
    EXPECT_EQ(FreeDiskSpace(fs, "Q:\\"), -1);
}

TEST_F(DosFiles, OpenReportsMissingFilesDirectoriesAndPermissions) {
    HostFile f;
    // A missing file gives 53, a missing directory 76, and a directory opened as a file 75 in
    // either mode.
    EXPECT_EQ(f.Open(fs, "\\draw\\none.gvf", OpenMode::Read), 53);
    EXPECT_EQ(f.Open(fs, "\\nodir\\none.gvf", OpenMode::Write), 76);
    EXPECT_EQ(f.Open(fs, "\\draw\\sub", OpenMode::Read), 75);
    EXPECT_EQ(f.Open(fs, "\\draw\\sub", OpenMode::ReadWrite), 75);
    // Failed opens leave the handle closed, so Read and Write then give 52.
    EXPECT_FALSE(f.IsOpen());
    size_t got = 0;
    char c;
    EXPECT_EQ(f.Read(1, &c, 1, got), 52);
    EXPECT_EQ(f.Write(1, "x", 1), 52);

    // A process running as root ignores the mode bits, so the checks below could not fail as
    // expected.
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    ::chmod((root + "/Draw/Sub").c_str(), 0555);
    // Creating a file or a directory in the read-only directory gives 70, the same code as leaving
    // the drive through a link.
    EXPECT_EQ(f.Open(fs, "\\draw\\sub\\x.gvf", OpenMode::Write), 70);
    EXPECT_EQ(MakeDirectory(fs, "\\draw\\sub\\x"), 70);
    ::chmod((root + "/Draw/Sub").c_str(), 0755);
}

// Random reads, writes, truncations and flushes checked against a copy in
// memory, with sizes around the cache size so that every boundary is crossed.
TEST(HostFileBuffering, AgreesWithAModelAcrossBufferBoundaries) {
    test::TempDir d;
    std::string path = d.path + "/f.bin";
    std::mt19937 rng(7);
    std::vector<uint8_t> model;
    HostFile f;
    ASSERT_EQ(f.OpenHost(path, OpenMode::ReadWrite), 0);
    const size_t K = HostFile::kCacheSize;
    // Sizes just under, at, just over and three times the cache size, so transfers start, end and
    // straddle cache boundaries.
    const size_t sizes[] = {1, 2, 7, 100, K - 1, K, K + 3, 3 * K};
    // Uniform in 0..n, both ends included.
    auto pick = [&](size_t n) { return size_t(rng() % (n + 1)); };
    size_t lastWrite = 0;
    for (int step = 0; step < 2000; ++step) {
        int op = int(rng() % 10);
        size_t n = sizes[rng() % std::size(sizes)];
        if (op < 4) {  // write at the end, after the last write, anywhere, or past the end
            size_t off = op == 0 ? model.size()
                         : op == 1 ? lastWrite
                         : op == 2 ? pick(model.size())
                                   : model.size() + pick(100);
            std::vector<uint8_t> data(n);
            for (auto& b : data) b = uint8_t(rng());
            // Positions are one-based, so byte offset off is position off + 1. A write past the
            // end leaves a gap that the model fills with zeros, so the file must read back zeros
            // there as well.
            ASSERT_EQ(f.Write(int64_t(off) + 1, data.data(), n), 0);
            lastWrite = off + n;
            if (model.size() < off + n) model.resize(off + n, 0);
            std::copy(data.begin(), data.end(), model.begin() + off);
        } else if (op < 8) {  // read, possibly past the end, often just before the last write
            // Half of the reads land within one cache size before the last write, where bytes may
            // still be pending.
            size_t off = op < 6 ? pick(model.size() + 5) : lastWrite - std::min(lastWrite, pick(K));
            std::vector<uint8_t> buf(n);
            // Any value other than the expected count fails, so a Read that left got unset would
            // not pass.
            size_t got = 99;
            ASSERT_EQ(f.Read(int64_t(off) + 1, buf.data(), n, got), 0);
            // The count is clipped at the end of the file: with a 10-byte model, off 8 and n 7,
            // two bytes come back, and none at or past the end.
            size_t expect = off >= model.size() ? 0 : std::min(n, model.size() - off);
            ASSERT_EQ(got, expect) << "step " << step;
            ASSERT_TRUE(std::equal(buf.begin(), buf.begin() + got, model.begin() + off))
                << "step " << step;
        } else if (op == 8) {
            // The new length may exceed the file by up to one cache size, and the model grows with
            // zeros to match.
            size_t len = pick(model.size() + K);
            ASSERT_EQ(f.Truncate(int64_t(len)), 0);
            model.resize(len, 0);
        } else {
            ASSERT_EQ(f.Flush(), 0);
        }
        // Length must include pending writes after every operation, not only after Flush.
        ASSERT_EQ(f.Length(), int64_t(model.size()));
    }
    ASSERT_EQ(f.Close(), 0);
    // After Close the bytes on disk equal the model, so Close writes out anything still pending.
    std::string disk = test::ReadHostFile(path);
    ASSERT_EQ(disk.size(), model.size());
    EXPECT_TRUE(std::equal(model.begin(), model.end(), disk.begin(),
                           [](uint8_t a, char b) { return a == uint8_t(b); }));
}

TEST(HostFileBuffering, ModesPositionsAndAppend) {
    test::TempDir d;
    std::string path = d.path + "/a.txt";
    HostFile f;
    ASSERT_EQ(f.OpenHost(path, OpenMode::Write), 0);
    EXPECT_EQ(f.Write(1, "abc", 3), 0);
    size_t got = 0;
    char buf[8];
    // A handle opened for Write refuses reads with 54, and position 0 gives 63.
    EXPECT_EQ(f.Read(1, buf, 3, got), 54) << "written, not readable";
    EXPECT_EQ(f.Write(0, "x", 1), 63);
    ASSERT_EQ(f.Close(), 0);

    ASSERT_EQ(f.OpenHost(path, OpenMode::Append), 0);
    // In Append mode the given position is ignored: both writes at position 1 land after abc,
    // giving a length of 6.
    EXPECT_EQ(f.Write(1, "de", 2), 0);
    EXPECT_EQ(f.Write(1, "f", 1), 0);
    EXPECT_EQ(f.Length(), 6);
    // Moving transfers the open file and leaves the source closed, so only moved is closed here.
    HostFile moved = std::move(f);
    EXPECT_FALSE(f.IsOpen());
    ASSERT_EQ(moved.Close(), 0);
    EXPECT_EQ(test::ReadHostFile(path), "abcdef");

    ASSERT_EQ(f.OpenHost(path, OpenMode::Read), 0);
    // Position 0 gives 63 for reads too; reading 8 bytes from position 5 gets the last two, and
    // writing through a Read handle gives 54.
    EXPECT_EQ(f.Read(0, buf, 1, got), 63);
    EXPECT_EQ(f.Read(5, buf, 8, got), 0);
    EXPECT_EQ(std::string(buf, got), "ef");
    EXPECT_EQ(f.Write(1, "x", 1), 54);

    // Writes continuing a pending block inside the cached part of the file.
    HostFile c;
    ASSERT_EQ(c.OpenHost(d.path + "/c.bin", OpenMode::ReadWrite), 0);
    ASSERT_EQ(c.Write(1, std::string(1000, '.').data(), 1000), 0);
    ASSERT_EQ(c.Flush(), 0);
    // The write at 501 stays pending, the read at 1 uses the cache, and the write at 503 must
    // extend the same pending block; the read from 500 then shows both writes between unchanged
    // dots.
    EXPECT_EQ(c.Write(501, "ab", 2), 0);
    EXPECT_EQ(c.Read(1, buf, 1, got), 0);
    EXPECT_EQ(c.Write(503, "cd", 2), 0);
    EXPECT_EQ(c.Read(500, buf, 6, got), 0);
    EXPECT_EQ(std::string(buf, got), ".abcd.");

    // A second handle sees the first one's writes after Flush and Refresh.
    HostFile w;
    ASSERT_EQ(w.OpenHost(path, OpenMode::ReadWrite), 0);
    // Writing g at position 7 extends the six-byte file by one byte.
    EXPECT_EQ(w.Write(1, "XY", 2), 0);
    EXPECT_EQ(w.Write(7, "g", 1), 0);
    ASSERT_EQ(w.Flush(), 0);
    // Refresh makes f drop what it had cached, so it sees the bytes that w flushed.
    ASSERT_EQ(f.Refresh(), 0);
    EXPECT_EQ(f.Read(1, buf, 8, got), 0);
    EXPECT_EQ(std::string(buf, got), "XYcdefg");
}

}  // namespace
}  // namespace tess
