// Loading damaged drawings, and drawings left by a program stopped in the
// middle of a write: a drawing is either loaded as it is, loaded after its
// damaged end has been cut (with a copy of the file kept), or refused and
// left exactly as it was.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "construction/lines.h"
#include "construction/modify.h"
#include "database/drawing_file.h"
#include "database/layer_file.h"
#include "database/object_writer.h"
#include "database/record_reader.h"
#include "display/regen.h"
#include "shell/file_commands.h"
#include "shell/program.h"
#include "support/test_support.h"

namespace tess {
namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "PART.gvf";
// Where the second object of the drawing below starts.
constexpr int64_t kSecondObject = kFirstRecordPos + 30 + 44 + 32 + 8;

std::vector<Point3> Line(int n, float k) {
    std::vector<Point3> pts;
    for (int i = 0; i < n; ++i) pts.push_back({k + i, 2 * k - i, k * i});
    return pts;
}

// A program on a fresh directory holding PART.gvf: a closed and an open
// object (when `small`, a closed one of one line and an open one of one line
// on the hidden layer 2), then the object under construction with a
// polyline of `pending` points (none when 0). The drawing is closed again.
struct Rig : test::ProgramRig {
    explicit Rig(const std::string& script = "", int pending = 3, bool small = false) : ProgramRig(script) {
        NewDrawing("PART");
        if (small) {
            AddObject({Line(2, 1)}, true, {1, 1, 0});
            EXPECT_EQ(WriteLayerRecord(p.drawing.LayerFile, 2, {"HIDDEN", '-'}), 0);
            p.attrs.CurLayer = 2;
            AddObject({Line(2, 3)}, false, {});
            p.attrs.CurLayer = 1;
        } else {
            AddObject({Line(3, 1), Line(2, 5)}, true, {1, 1, 0});
            AddObject({Line(4, 9)}, false, {9, 9, 0});
        }
        if (pending > 0) {
            EXPECT_EQ(AppendPolyline(p.db, Line(pending, 20)), 0);
        }
        CloseDrawingFile(p);
        original = Bytes();
    }
    std::string Host() const { return dir + "/" + kName; }
    std::string Bytes() const { return test::ReadHostFile(Host()); }
    std::string HostOf(const std::string& dosPath) {
        std::string host;
        EXPECT_EQ(HostPath(p.m.fs, dosPath, host), 0) << dosPath;
        return host;
    }
    std::string original;
};

// What a load of PART.gvf did.
struct Loaded {
    int err = 0;
    std::string copy;  // the kept copy of a drawing whose end was cut
    std::vector<std::string> content;
    int64_t header = 0;  // the adopted object under construction
};

// Loads PART.gvf without the dialogue, and closes it: reading the data
// in the opening itself, or (`regenerated`) the way File, Load does, handing
// the opening what the building of the display list read.
Loaded Load(Program& p, bool regenerated = false) {
    Loaded l;
    int copyError = 0;
    if (regenerated) {
        l.err = BeginOpeningDrawing(p, kName, DrawingKind::Drawing, copyError);
        DataOutcome read;
        BuildOptions options;
        options.Read = &read;
        if (l.err == 0) BuildDisplayList(p, 1, p.drawing.RecordStart, options);
        if (l.err == 0) l.err = FinishOpeningDrawing(p, &read);
    } else {
        l.err = OpenDrawingFiles(p, kName, DrawingKind::Drawing, copyError);
    }
    EXPECT_EQ(copyError, 0);
    l.copy = p.drawing.DamagedCopy;
    if (l.err != 0) {
        AbandonOpening(p);
        return l;
    }
    l.header = p.db.Open.HeaderPos;
    l.content = test::RecordListing(p.db.file, false);
    CloseDrawingFile(p);
    return l;
}

// ---------------------------------------------------------------------------
// Damaged files

// Puts bytes into a file written over in place: a file emptied first is
// written out to the disk at once by some file systems, which makes a loop
// over thousands of variants slow.
void Put(const std::string& path, const std::string& bytes) {
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(f.is_open()) << path;
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    f.close();
    if (fs::file_size(path) > bytes.size()) fs::resize_file(path, bytes.size());
}

TEST(DamagedDrawing, LoadNeverChangesAFileItRefusesAndCutsOnlyBehindCompleteObjects) {
    Rig r("", 2, true);
    int refused = 0, cut = 0, whole = 0;
    auto attempt = [&](const std::string& variant, const std::string& what) {
        // A load through the regeneration comes to the same end.
        Put(r.Host(), variant);
        const Loaded viaRegen = Load(r.p, true);
        const std::string afterRegen = r.Bytes();
        if (!viaRegen.copy.empty()) fs::remove(r.HostOf(viaRegen.copy));
        Put(r.Host(), variant);
        const Loaded l = Load(r.p);
        const std::string after = r.Bytes();
        EXPECT_EQ(viaRegen.err, l.err) << what;
        EXPECT_EQ(viaRegen.copy.empty(), l.copy.empty()) << what;
        EXPECT_EQ(viaRegen.header, l.header) << what;
        EXPECT_EQ(afterRegen, after) << what;
        if (l.err != 0) {
            ++refused;
            EXPECT_EQ(after, variant) << what;
            EXPECT_EQ(l.copy, "") << what;
        } else if (l.copy.empty()) {
            ++whole;
            EXPECT_EQ(after, variant) << what;
        } else {
            ++cut;
            const std::string kept = r.HostOf(l.copy);
            EXPECT_EQ(test::ReadHostFile(kept), variant) << what;
            fs::remove(kept);
            // Nothing before the object under construction changed; the
            // file reads cleanly up to its 0 word, which ends it.
            const size_t same = static_cast<size_t>(l.header - 1);
            EXPECT_EQ(after.substr(0, same), variant.substr(0, same)) << what;
            BinFile f;
            ASSERT_EQ(f.Raw().OpenHost(r.Host(), OpenMode::Read), 0);
            RecordReader rr = StartReading(f);
            DbRecord rec;
            while (NextRecord(rr, rec)) {
            }
            EXPECT_EQ(rr.error, 0) << what;
            EXPECT_EQ(rr.pos + 1, static_cast<int64_t>(after.size())) << what;
        }
    };
    const std::string& b = r.original;
    for (size_t at = kDrawingHeaderBytes; at < b.size(); ++at)
        for (int bit = 0; bit < 8; ++bit) {
            std::string v = b;
            v[at] = static_cast<char>(v[at] ^ (1 << bit));
            attempt(v, "bit " + std::to_string(bit) + " of byte " + std::to_string(at));
        }
    for (size_t length = 0; length < b.size(); ++length) attempt(b.substr(0, length), "cut at " + std::to_string(length));
    // Every outcome occurs.
    EXPECT_GT(refused, 0);
    EXPECT_GT(cut, 0);
    EXPECT_GT(whole, 0);
}

// The message and the outcome as the user sees them.
TEST(DamagedDrawing, ATornLastRecordIsRepairedAndDamageInsideIsRefused) {
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
        const char* message;
        bool opened;
        bool small = false;  // the drawing with an object on the hidden layer 2
    };
    // The trailer and 0 word of a grown polyline written, its leading count
    // not yet: a program stopped in the middle of adding a point.
    auto tornGrow = [](std::string& b) {
        const size_t lead = b.size() - 2 - 4 - 12 * 3 - 2;  // the pending record's count
        ASSERT_EQ(test::I16At(b, lead), 3);
        b = b.substr(0, b.size() - 6) + test::Le().pt({7, 7, 7}).i16(4).i16(4).i16(0).s;
    };
    // The first object's first polyline with an impossible count.
    auto inside = [](std::string& b) { b[kDrawingHeaderBytes + 30 + 3] = '\x40'; };
    // The first object on the hidden layer 2, its link leading to itself
    // or back into the header.
    auto hiddenLink = [](int64_t link) {
        return [link](std::string& b) {
            const std::string layer = test::Le().i16(2).s, to = test::Le().i32(link).s;
            b.replace(kDrawingHeaderBytes + 6, 2, layer);
            b.replace(kDrawingHeaderBytes + 2, 4, to);
        };
    };
    // Nothing of the first record readable: no object to keep.
    auto firstRecord = [](std::string& b) {
        for (size_t i = kDrawingHeaderBytes; i < b.size(); ++i) b[i] = '\xFE';
    };
    const Case cases[] = {
        {"torn grow", tornGrow, "Damaged end of drawing removed ! < Continue >", true},
        {"inside", inside, "File error ! #6", false},
        {"hidden, linked to itself", hiddenLink(kFirstRecordPos), "File error ! #63", false, true},
        {"hidden, linked backwards", hiddenLink(100), "File error ! #63", false, true},
        {"first record unreadable", firstRecord, "File error ! #63", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test::TempDir shots;
        // One message, answered: a second one would find the script ended.
        Rig r("text " + shots.path + "/msg.txt\nkey Enter\n", c.small ? 2 : 3, c.small);
        std::string damaged = r.original;
        c.damage(damaged);
        test::WriteHostFile(r.Host(), damaged);

        const int err = LoadDrawing(r.p, kName, DrawingKind::Drawing);
        EXPECT_EQ(test::ReadHostFile(shots.path + "/msg.txt").rfind(c.message, 0), 0u)
            << test::ReadHostFile(shots.path + "/msg.txt");
        EXPECT_EQ(err == 0, c.opened);
        EXPECT_EQ(r.p.drawing.DrawingOpen, c.opened);
        if (c.opened) {
            // The record is back as it was before the point was added, the
            // file byte for byte the drawing before; the torn file is kept.
            r.p.db.file.Flush();
            EXPECT_EQ(r.Bytes(), r.original);
            EXPECT_EQ(r.p.db.DataEnd, static_cast<int64_t>(r.original.size()) - 1);
            EXPECT_EQ(r.p.drawing.DamagedCopy, "C:\\PART.bak");
            EXPECT_EQ(test::ReadHostFile(r.dir + "/PART.bak"), damaged);
        } else {
            EXPECT_EQ(r.Bytes(), damaged);
            EXPECT_FALSE(fs::exists(r.dir + "/PART.bak"));
        }
    }
}

// A stored header position of 2^31 - 1 in the ElementEnd before an empty
// object under construction: reaching back must not overflow (as UBSan
// reported) and leaves the drawing alone.
TEST(DamagedDrawing, DeleteLastPassesOverAnEndNamingTheLargestPosition) {
    test::ProgramRig r;
    Program& p = r.p;
    r.OpenScratchDrawing(false);
    const int64_t h = kFirstRecordPos, open = h + 38;
    BinFile& f = p.db.file;
    f.Seek(h);
    f.WriteBytes(test::Le().header(31, open, 1).i16(33).i32(2147483647).i16(33).header(32, open, 1).i16(0).s);
    p.db.DataEnd = open + 30;
    Adopt(p.db, open);
    const std::vector<DbRecord> before = r.Records();
    for (DeleteWhat what : {DeleteWhat::Line, DeleteWhat::Series, DeleteWhat::Surface}) {
        EXPECT_EQ(DeleteLast(p, what), 0);
        EXPECT_EQ(r.Records().size(), before.size());
        EXPECT_EQ(p.db.Open.HeaderPos, open);
    }
}

// ---------------------------------------------------------------------------
// A program stopped at any moment of a write

enum class Outcome { Killed, Finished, Unavailable };

bool IsWriteCall(long nr) {
    switch (nr) {
    case SYS_write:
    case SYS_pwrite64:
    case SYS_writev:
    case SYS_pwritev:
    case SYS_ftruncate:
    case SYS_unlinkat:
#ifdef SYS_pwritev2
    case SYS_pwritev2:
#endif
#ifdef SYS_renameat
    case SYS_renameat:
#endif
#ifdef SYS_renameat2
    case SYS_renameat2:
#endif
#ifdef SYS_rename
    case SYS_rename:
#endif
#ifdef SYS_unlink
    case SYS_unlink:
#endif
        return true;
    default:
        return false;
    }
}

// Runs `op` in a child process that is killed just before its write number
// `k` (from 0) reaches the system, as a program stopped at that moment.
// Finished: `op` made fewer writes. Unavailable: the system does not let
// the test follow the child's system calls.
Outcome RunUntilWrite(int k, const std::function<void()>& op) {
    const pid_t pid = fork();
    if (pid < 0) return Outcome::Unavailable;
    if (pid == 0) {
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
        raise(SIGSTOP);
        op();
        _exit(0);
    }
    auto stop = [&](Outcome o) {
        kill(pid, SIGKILL);
        int st = 0;
        waitpid(pid, &st, 0);
        return o;
    };
    int st = 0;
    if (waitpid(pid, &st, 0) != pid || !WIFSTOPPED(st)) return stop(Outcome::Unavailable);
    ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int writes = 0, signal = 0;
    for (;;) {
        if (ptrace(PTRACE_SYSCALL, pid, nullptr, reinterpret_cast<void*>(static_cast<long>(signal))) != 0)
            return stop(Outcome::Unavailable);
        signal = 0;
        if (waitpid(pid, &st, 0) != pid) return stop(Outcome::Unavailable);
        if (WIFEXITED(st)) return WEXITSTATUS(st) == 0 ? Outcome::Finished : Outcome::Unavailable;
        if (WIFSIGNALED(st)) return Outcome::Unavailable;
        if (WSTOPSIG(st) != (SIGTRAP | 0x80)) {
            signal = WSTOPSIG(st) == SIGSTOP ? 0 : WSTOPSIG(st);
            continue;
        }
        __ptrace_syscall_info info{};
        if (ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0) return stop(Outcome::Unavailable);
        if (info.op != PTRACE_SYSCALL_INFO_ENTRY || !IsWriteCall(static_cast<long>(info.entry.nr))) continue;
        if (writes++ == k) return stop(Outcome::Killed);
    }
}

// Every moment of an edit: the drawing loads afterwards, as before the edit,
// as after it, or (for an edit of several steps) as after one of its steps.
TEST(InterruptedWrites, EveryStopLeavesADrawingThatLoadsAsBeforeOrAfter) {
    using Contents = std::vector<std::string>;
    struct Case {
        const char* name;
        int pending;                            // points of the pending polyline
        std::function<void(Program&)> prepare;  // after each load, before the edit
        std::function<void(Program&)> edit;
        // Contents besides before and after that an edit of several steps passes through.
        std::function<std::vector<Contents>(const Contents& before)> between;
    };
    const auto none = [](const Contents&) { return std::vector<Contents>{}; };
    // The last finished object under construction again: what follows its
    // ElementEnd gone, its header's code 32.
    const auto reopened = [](const Contents& before) {
        size_t end = before.size();
        while (end > 0 && before[end - 1].rfind("33 ", 0) != 0 && before[end - 1].rfind("34 ", 0) != 0) --end;
        Contents c(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(end) - 1);
        for (size_t i = c.size(); i-- > 0;)
            if (c[i].rfind("30 ", 0) == 0 || c[i].rfind("31 ", 0) == 0) {
                c[i] = "32";
                break;
            }
        return std::vector<Contents>{c};
    };
    // The second object deleted, as the group Delete does.
    const auto deleteSecond = [](Program& p) {
        BinFile& f = p.db.file;
        f.Seek(kSecondObject);
        f.WriteI16(reccode::SkipOpen);
        f.Flush();
    };
    const Case cases[] = {
        {"grow", 3, {}, [](Program& p) { EXPECT_EQ(GrowPolyline(p.db, {5, 6, 7}), 0); }, none},
        {"shorten", 4, {}, [](Program& p) { EXPECT_EQ(DeleteLast(p, DeleteWhat::Line), 0); }, none},
        {"close", 2, {},
         [](Program& p) {
             EXPECT_EQ(CloseObject(p.db, p.tables.DisplayList, true, {3, 3, 3}, p.attrs), 0);
             EXPECT_EQ(OpenNextObject(p), 0);
         },
         none},
        {"delete surface", 0, {}, [](Program& p) { EXPECT_EQ(DeleteLast(p, DeleteWhat::Surface), 0); }, none},
        {"reach back", 0, {}, [](Program& p) { EXPECT_EQ(DeleteLast(p, DeleteWhat::Line), 0); }, reopened},
        {"reach back over a deleted object", 0, deleteSecond,
         [](Program& p) { EXPECT_EQ(DeleteLast(p, DeleteWhat::Series), 0); }, reopened},
        {"touchup hides its additions", 2,
         [](Program& p) {
             // Touchup began while the first object was under construction;
             // the rest was added since.
             p.db.Saved = {{kFirstRecordPos, -1, 0}, 0, 0};
             p.db.HasSaved = true;
         },
         [](Program& p) {
             int16_t aside = 0;
             EXPECT_EQ(HideAdditions(p.db, p.tables.DisplayList, kSecondObject - 8, aside), 0);
         },
         [](const Contents& before) {
             // Re-marked, the additions still there.
             Contents remarked = before;
             remarked[0] = "32";
             return std::vector<Contents>{remarked};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rig r("", c.pending);
        Program& p = r.p;
        auto open = [&] {
            test::WriteHostFile(r.Host(), r.original);
            int copyError = 0;
            ASSERT_EQ(OpenDrawingFiles(p, kName, DrawingKind::Drawing, copyError), 0);
            ASSERT_TRUE(p.drawing.DamagedCopy.empty());
            if (c.prepare) c.prepare(p);
        };
        // Before and after, the edit made whole.
        open();
        CloseDrawingFile(p);
        std::vector<Contents> allowed = {Load(p).content};
        open();
        c.edit(p);
        CloseDrawingFile(p);
        allowed.push_back(Load(p).content);
        EXPECT_NE(allowed[0], allowed[1]);
        for (const Contents& b : c.between(allowed[0])) allowed.push_back(b);

        int stops = 0;
        for (int k = 0;; ++k) {
            open();
            const Outcome o = RunUntilWrite(k, [&] { c.edit(p); });
            CloseDrawingFile(p);
            if (o == Outcome::Unavailable) GTEST_SKIP() << "system calls of a child cannot be followed here";
            if (o == Outcome::Finished) break;
            ++stops;
            const Loaded l = Load(p);
            EXPECT_EQ(l.err, 0) << "stopped before write " << k;
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), l.content), allowed.end())
                << "stopped before write " << k << ": " << ::testing::PrintToString(l.content);
            if (!l.copy.empty()) fs::remove(r.HostOf(l.copy));
        }
        EXPECT_GE(stops, 1);
    }
}

}  // namespace
}  // namespace tess
