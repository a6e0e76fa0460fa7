// Scratch files of copies and purges never take the name of a file that
// exists: whatever the user keeps under NAME.$$$ stays as it is.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "database/directories.h"
#include "database/drawing_file.h"
#include "database/object_writer.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

// Every file under a directory with its bytes.
std::map<std::string, std::string> Files(const std::string& dir) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file()) out[fs::relative(e.path(), dir).string()] = test::ReadHostFile(e.path().string());
    return out;
}

// A drawing loaded through a working copy in D:, purged there and taken
// home, with files of the scratch names already present in both places (in
// another case spelling, and the next scratch name too).
TEST(ScratchFiles, WorkingCopiesAndPurgeLeaveFilesOfTheScratchNamesAlone) {
    test::ProgramRig r;
    Program& p = r.p;
    fs::create_directories(r.dir + "/opt");
    ASSERT_TRUE(MapDrive(p.m.fs, 'D', r.dir + "/opt"));
    r.NewDrawing("PART");
    r.AddObject({{{0, 0, 0}, {1, 1, 1}}}, true);
    const int64_t deleted = p.db.Open.HeaderPos;
    r.AddObject({{{2, 2, 2}, {3, 3, 3}}}, false);
    BinFile& f = p.db.file;
    f.Seek(deleted);
    f.WriteI16(reccode::SkipClosed);
    CloseDrawingFile(p);
    test::WriteHostFile(r.dir + "/PART.$$$", "mine, at home");
    test::WriteHostFile(r.dir + "/opt/part.$$$", "mine, in the optimisation directory");
    test::WriteHostFile(r.dir + "/opt/PART.$01", "mine too");
    const auto before = Files(r.dir);

    p.cfg.DrawingOptSwitch() = "On ";
    p.cfg.DrawingOptPath() = "D:\\";
    int copyError = 0;
    ASSERT_EQ(OpenDrawingFiles(p, "PART.gvf", DrawingKind::Drawing, copyError), 0);
    ASSERT_EQ(copyError, 0);
    ASSERT_EQ(p.drawing.DrawingPath, "D:\\PART.gvf");
    PurgeResult res;
    ASSERT_EQ(PurgeOpenDrawing(p.m.fs, p.db, p.drawing.DrawingPath, {}, p.attrs, res), 0);
    EXPECT_EQ(res.objectsRemoved, 1);
    const std::string purged = test::ReadHostFile(r.dir + "/opt/PART.gvf");
    ASSERT_EQ(CopyWorkingCopyHome(p), 0);

    // The purged drawing went home; nothing else changed, nothing was left.
    auto after = Files(r.dir);
    EXPECT_EQ(after["PART.gvf"], purged);
    after["PART.gvf"] = before.at("PART.gvf");
    EXPECT_EQ(after, before);
}

}  // namespace
}  // namespace tess
