/*
 * Checks the batch conversion layer from planning to the command line. PlanBatch turns input paths
 * into output paths in one directory and refuses inputs whose output would collide. ProgressLine
 * formats one progress record as text. RunBatch hands each planned file to a caller-supplied
 * Conversion on several workers and reports failures, notes and progress through the BatchEvents
 * callbacks. The last test runs the built executable on generated DXF files and compares parallel
 * output byte for byte with output made one file per run.
 */
#include "converting/batch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.h"

namespace tess {
namespace {

using test::RunCommand;
using test::RunExecutable;

namespace fs = std::filesystem;


// The output name is the input's base name with its last extension replaced, so "d.part.dxf" gives
// "d.part.gvf", while "/x/y/c" and ".hidden" keep their whole name and gain the extension.
TEST(Batch, OutputsAreNamedAfterTheInputsAndNeverShared) {
    std::vector<std::string> refused;
    // The first of two inputs with the same base name is planned; the later one goes into refused
    // and not into the plan.
    const std::vector<BatchFile> files =
        PlanBatch({"plans/a.dxf", "b.DXF", "/x/y/c", "other/a.dxf", "d.part.dxf", ".hidden"}, "out/", ".gvf", refused);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"plans/a.dxf", "out/a.gvf"}, {"b.DXF", "out/b.gvf"}, {"/x/y/c", "out/c.gvf"},
        {"d.part.dxf", "out/d.part.gvf"}, {".hidden", "out/.hidden.gvf"}};
    ASSERT_EQ(files.size(), expected.size());
    for (size_t k = 0; k < files.size(); ++k) {
        EXPECT_EQ(files[k].input, expected[k].first);
        EXPECT_EQ(files[k].output, expected[k].second);
    }
    // The second a.dxf would overwrite the first one's drawing.
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_NE(refused[0].find("other/a.dxf"), std::string::npos);
    // An output directory without a trailing slash still gets one, and the extension argument
    // alone decides the suffix.
    EXPECT_EQ(PlanBatch({"a.dxf"}, "out", ".svg", refused)[0].output, "out/a.svg");
}

TEST(Batch, ProgressLineShowsCountNameAndTimeLeft) {
    struct Case {
        BatchProgress p;
        const char* line;
    };
    // The done count is padded to the width of the total, so 0 of 2000 shows as four characters. A
    // negative time left drops the "left" part. Seconds are rounded, so 59.6 shows as 1:00, and
    // 3*3600+61 seconds shows hours as 3:01:01.
    const Case cases[] = {
        {{0, 2000, "plans/first.dxf", -1}, "[   0/2000] first.dxf"},
        {{3, 12, "x.gvf", 42.4}, "[ 3/12] x.gvf  0:42 left"},
        {{1, 9, "x.gvf", 59.6}, "[1/9] x.gvf  1:00 left"},
        {{10, 100, "x.gvf", 3 * 3600 + 61}, "[ 10/100] x.gvf  3:01:01 left"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgressLine(c.p), c.line);
}

// Every file is converted exactly once whatever the number of workers; a
// file that fails, or throws, is reported and the others still go on.
TEST(Batch, EveryFileOnceAndFailuresReportedWhileTheRestGoOn) {
    std::vector<BatchFile> files;
    for (int k = 0; k < 40; ++k) files.push_back({"in" + std::to_string(k), "out" + std::to_string(k)});
    for (int workers : {1, 3}) {
        SCOPED_TRACE(workers);
        std::mutex lock;
        std::map<std::string, int> converted;
        std::vector<std::string> workDirs;
        // Workers call the conversion concurrently, so the counts and work directories are updated
        // under the lock. It throws for in7, returns 1 with a message for in13 and sets a note for
        // in21.
        const Conversion convert = [&](const std::string& in, const std::string& out, const std::string& workDir,
                                       std::string& message, std::string& note) {
            {
                std::lock_guard<std::mutex> hold(lock);
                ++converted[in + ">" + out];
                workDirs.push_back(workDir);
            }
            // Yielding gives other workers a chance to interleave, which makes a file taken twice
            // more likely to show.
            std::this_thread::yield();
            if (in == "in7") throw std::runtime_error("out of memory");
            if (in == "in13") {
                message = "in13 is damaged";
                return 1;
            }
            if (in == "in21") note = "in21: left out 1 HATCH";
            return 0;
        };
        std::vector<std::string> failures, notes;
        std::vector<BatchProgress> shown;
        BatchEvents events;
        events.failure = [&](const std::string& line) { failures.push_back(line); };
        events.note = [&](const std::string& line) { notes.push_back(line); };
        events.progress = [&](const BatchProgress& p) { shown.push_back(p); };
        // The expected result, 2, matches the two failing files: one that threw and one that
        // returned nonzero.
        EXPECT_EQ(RunBatch(files, workers, convert, events), 2);
        ASSERT_EQ(converted.size(), files.size());
        for (const auto& [file, times] : converted) EXPECT_EQ(times, 1) << file;
        std::sort(failures.begin(), failures.end());
        // A thrown exception is reported as the input name, a colon and the exception's text; a
        // returned failure is reported with its message unchanged.
        EXPECT_EQ(failures, (std::vector<std::string>{"in13 is damaged", "in7: out of memory"}));
        EXPECT_EQ(notes, (std::vector<std::string>{"in21: left out 1 HATCH"}));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.back().done, 40);
        for (const BatchProgress& p : shown) EXPECT_EQ(p.total, 40);
        // Each worker has a scratch directory of its own, gone afterwards.
        std::sort(workDirs.begin(), workDirs.end());
        workDirs.erase(std::unique(workDirs.begin(), workDirs.end()), workDirs.end());
        // Duplicates are removed first, so the check is that no more distinct directories were
        // used than workers, and none of them survives RunBatch.
        EXPECT_LE(workDirs.size(), static_cast<size_t>(workers));
        for (const std::string& d : workDirs) {
            EXPECT_FALSE(d.empty());
            EXPECT_FALSE(fs::exists(d)) << d;
        }
    }
    // A request of 8 workers for 3 files gives 3; a request of 0 still gives at least one.
    EXPECT_EQ(BatchWorkers(0, 1), 1);
    EXPECT_EQ(BatchWorkers(8, 3), 3);
    EXPECT_GE(BatchWorkers(0, 100), 1);
}

// The command line over several DXF files, one of them damaged and one not
// DXF at all: the others become drawings, the bad ones are named and leave
// nothing, and the exit code is 1. The drawings and their pictures made two
// at a time are the same bytes as those made one file per run.
TEST(Batch, SeveralFilesFromTheCommandLine) {
    // make_dxf.py needs ezdxf to write the input files, so the test skips without it.
    if (RunCommand("/usr/bin/python3 -c 'import ezdxf'") != 0) GTEST_SKIP() << "python3-ezdxf is not installed";
    test::ProgramRig r;
    const std::string in = r.dir + "/in", out = r.dir + "/out", one = r.dir + "/one", pics = r.dir + "/pics";
    for (const std::string& d : {in, out, one, pics}) fs::create_directories(d);
    const char* kinds[][2] = {{"every", "R12"}, {"every", "R2000"}, {"every", "R2018"}, {"paper", "R2010"}};
    std::vector<std::string> good;
    for (const auto& [kind, version] : kinds) {
        const std::string name = std::string(kind) + "-" + version;
        ASSERT_EQ(RunCommand("/usr/bin/python3 '" TESS_TEST_DATA "/make_dxf.py' " + std::string(kind) + " " + version +
                             " '" + in + "/" + name + ".dxf'"),
                  0);
        good.push_back(name);
    }
    const std::string whole = test::ReadHostFile(in + "/every-R2018.dxf");
    // The damaged file is the first half of a valid R2018 file; notes.dxf is not DXF at all.
    test::WriteHostFile(in + "/damaged.dxf", whole.substr(0, whole.size() / 2));
    test::WriteHostFile(in + "/notes.dxf", "shopping: milk, bread\n");

    // Exit code 1 means some inputs failed. Such inputs must leave neither a .gvf nor a .lyr
    // behind.
    EXPECT_EQ(RunExecutable("--import '" + in + "'/*.dxf --out-dir '" + out + "' --jobs 2"), 1);
    for (const std::string bad : {"damaged", "notes"}) {
        EXPECT_FALSE(fs::exists(out + "/" + bad + ".gvf")) << bad;
        EXPECT_FALSE(fs::exists(out + "/" + bad + ".lyr")) << bad;
    }
    EXPECT_EQ(RunExecutable("--export '" + out + "'/*.gvf --format png --out-dir '" + pics + "' --jobs 2"), 0);
    for (const std::string& name : good) {
        SCOPED_TRACE(name);
        ASSERT_EQ(RunExecutable("--import '" + in + "/" + name + ".dxf' --out '" + one + "/" + name + ".gvf'"), 0);
        EXPECT_EQ(test::ReadHostFile(out + "/" + name + ".gvf"), test::ReadHostFile(one + "/" + name + ".gvf"));
        EXPECT_EQ(test::ReadHostFile(out + "/" + name + ".lyr"), test::ReadHostFile(one + "/" + name + ".lyr"));
        ASSERT_EQ(RunExecutable("--export '" + one + "/" + name + ".gvf' --format png --out '" + one + "/" + name +
                                ".png'"),
                  0);
        EXPECT_EQ(test::ReadHostFile(pics + "/" + name + ".png"), test::ReadHostFile(one + "/" + name + ".png"));
    }
    // Wrong uses are wrong options.
    EXPECT_EQ(RunExecutable("--import a.dxf b.dxf --out x.gvf"), 2);
    EXPECT_EQ(RunExecutable("--out-dir '" + out + "'"), 2);
    EXPECT_EQ(RunExecutable("--import a.dxf --out x.gvf --jobs 2"), 2);
}

}  // namespace
}  // namespace tess
