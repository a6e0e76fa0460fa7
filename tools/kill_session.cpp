// The driver of the kill test (tools/kill_test.sh).
//
//   kill_session run DIR LOG COMMANDS
//     Runs a drawing session of COMMANDS commands in DIR (lines, series,
//     triangles, rectangles, DeleteLast, group moves, copies and deletes,
//     all with typed coordinates, the same every time), headless and in this
//     process. After each command it appends "k H D HASH" to LOG: the
//     command's number, the object under construction's header, the data
//     end, and a hash of the drawing's records without that header. The
//     line is handed to the system at once, so it survives a kill.
//   kill_session script DIR COMMANDS
//     Prints the session's script (for a look at it with the program's
//     --headless --script).
//   kill_session check DIR REFLOG RUNLOG
//     Loads DIR's drawing as File, Load does: it must load, read cleanly
//     to its end with every object properly framed, and hold the records of
//     the last command RUNLOG saw completed (as REFLOG, the log of a run
//     that was not killed, has them) byte for byte, or those of the command
//     after it. Exit 0 when all holds, 1 with the reason otherwise.
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "database/database_context.h"
#include "database/drawing_file.h"
#include "database/record_reader.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "shell/program.h"
#include "support/program_start.h"
#include "support/session_script.h"

using namespace tess;

namespace {

constexpr const char* kDrawing = "K.gvf";

uint64_t Fnv(uint64_t h, const std::string& bytes) {
    for (unsigned char c : bytes) h = (h ^ c) * 1099511628211ull;
    return h;
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct State {
    int64_t header = 0, end = 0;
    uint64_t hash = 0;
};

// The records of a drawing file from the first record to `end`, without
// the 30 bytes of the header at `header`.
uint64_t RegionHash(const std::string& file, int64_t header, int64_t end) {
    const size_t first = kFirstRecordPos - 1, h = size_t(header - 1), e = size_t(end - 1);
    if (file.size() < e || h < first || h + kElementHeaderBytes > e) return 0;
    uint64_t x = Fnv(1469598103934665603ull, file.substr(first, h - first));
    return Fnv(x, file.substr(h + kElementHeaderBytes, e - h - kElementHeaderBytes));
}

// The state of a drawing file as it is on the disk; false when it does not
// read cleanly to a 0 word behind an object under construction.
bool StateOf(const std::string& hostPath, State& s) {
    BinFile f;
    if (f.Raw().OpenHost(hostPath, OpenMode::Read) != 0) return false;
    RecordReader r = StartReading(f);
    r.readPoints = false;
    DbRecord rec;
    int64_t building = 0;
    while (NextRecord(r, rec))
        if (rec.code == reccode::HeaderBuilding) building = rec.pos;
    if (r.error != 0 || building == 0) return false;
    s.header = building;
    s.end = r.pos;
    s.hash = RegionHash(ReadAll(hostPath), s.header, s.end);
    return true;
}

// The headless host of the session, which notices each command's end: the
// script has a "text" line behind every command, whose file appears when
// the program waits for the next key.
class MarkHost final : public Host {
public:
    MarkHost(HeadlessHost& inner, std::string dir, std::FILE* log) : in_(inner), dir_(std::move(dir)), log_(log) {}
    void Present(Screen& s) override { in_.Present(s); }
    void Idle(Screen& s) override { in_.Idle(s); }
    bool KeyAvailable(Screen& s) override { return in_.KeyAvailable(s); }
    KeyPress ReadKey(Screen& s) override {
        Marks();
        return in_.ReadKey(s);
    }
    bool ShiftDown() override { return in_.ShiftDown(); }
    bool ScrollLock() override { return in_.ScrollLock(); }
    void FlushKeys() override { in_.FlushKeys(); }
    bool MouseReset() override { return in_.MouseReset(); }
    void ShowPointer(bool shown) override { in_.ShowPointer(shown); }
    void MousePosition(int& x, int& y) override { in_.MousePosition(x, y); }
    void SetMousePosition(int x, int y) override { in_.SetMousePosition(x, y); }
    int MouseButtons() override { return in_.MouseButtons(); }
    int MousePresses() override { return in_.MousePresses(); }
    void MouseMotion(int& dx, int& dy) override { in_.MouseMotion(dx, dy); }
    double Clock() override { return in_.Clock(); }
    void Pause(Screen& s, double seconds) override { in_.Pause(s, seconds); }
    bool Headless() const override { return true; }

    // Logs every command whose mark has appeared.
    void Marks() {
        struct stat st;
        while (::stat(MarkPath(next_).c_str(), &st) == 0) {
            State s;
            if (!StateOf(dir_ + "/" + kDrawing, s)) s = {};
            std::fprintf(log_, "%d %lld %lld %llu\n", next_, (long long)s.header, (long long)s.end,
                         (unsigned long long)s.hash);
            std::fflush(log_);
            std::remove(MarkPath(next_).c_str());
            ++next_;
        }
    }
    std::string MarkPath(int k) const { return dir_ + "/mark" + std::to_string(k) + ".txt"; }

private:
    HeadlessHost& in_;
    std::string dir_;
    std::FILE* log_;
    int next_ = 0;
};

std::string Pt(int x, int y, int z) {
    return test::TypedPoint(std::to_string(x), std::to_string(y), std::to_string(z));
}

// The session: the drawing made, the editor entered and the shipped font
// selected (Run puts it beside the drawing), then the commands, each
// followed by its mark.
std::string Session(const std::string& dir, int commands) {
    std::string s = "key Enter\n" + test::PullDownItem("File", "File", "Create") + "key Enter\ntype K\n" +
                    "key Enter\nkey Enter\nkey Enter\nkey Enter\nkey Enter\n" +
                    test::PullDownItem("File", "Edit", "CAD/CAM") + test::SideMenuItem("Text", "FontSelect") +
                    "key Enter\n";
    auto mark = [&](int k) { s += "text " + dir + "/mark" + std::to_string(k) + ".txt\n"; };
    mark(0);
    std::mt19937 rng(1);
    // Coordinates inside the window of a new drawing.
    auto c = [&] { return 1 + int(rng() % 6); };
    for (int k = 1; k <= commands; ++k) {
        switch (rng() % 11) {
        case 0:
            s += test::SideMenuItem("Line", "Line") + Pt(c(), c(), c()) + Pt(c(), c(), c()) + test::CancelPoint() +
                 test::CancelPoint();
            break;
        case 1: {
            s += test::SideMenuItem("Line", "Line");
            const int n = 3 + int(rng() % 3);
            for (int i = 0; i < n; ++i) s += Pt(c(), c(), c());
            s += test::CancelPoint() + test::CancelPoint();
            break;
        }
        case 2: s += test::SideMenuItem("Line", "Rectangle") + Pt(c(), c(), 0) + Pt(c(), c(), 0); break;
        case 3: s += test::SideMenuItem("Line", "Triangle") + Pt(c(), c(), c()) + Pt(c(), c(), c()) + Pt(c(), c(), c()); break;
        case 4:
            s += test::SideMenuItem("Mdfy", "DeleteLast") + "key Right\nkey Right\nkey Enter\nkey Esc\nkey Enter\n";
            break;
        case 5:
        case 6:
        case 7: {
            // A rectangle, then a group edit of it: the cursor stays on its
            // last corner, where the rectangle is picked; Finish, then the
            // edit's own questions.
            s += test::SideMenuItem("Line", "Rectangle") + Pt(c(), c(), 0) + Pt(c(), c(), 0);
            mark(k);
            if (++k > commands) return s;
            const char* op = (k % 3 == 0) ? "Move" : (k % 3 == 1) ? "Copy" : "Delete";
            s += test::SideMenuItem("Grup", op) + "key Enter\nkey Enter\nkey Enter\nkey Enter\n" +
                 "key Right\nkey Right\nkey Right\nkey Enter\n";
            if (std::string(op) != "Delete") s += Pt(0, 0, 0) + Pt(c(), c(), 0);
            s += "key Enter\n";
            break;
        }
        case 8: {
            // A circle around a centre through a point beside it.
            const int x = c(), y = c();
            s += test::SideMenuItem("Curv", "PtRadCirc") + "key Enter\n" + Pt(x, y, 0) + Pt(x + 1 + int(rng() % 2), y, 0);
            break;
        }
        case 9:
            // A word of text in the shipped font, its centre typed.
            s += test::SideMenuItem("Text", "Centered") + "type K" + std::to_string(k) + "\nkey Enter\n" +
                 Pt(c(), c(), 0);
            break;
        case 10: {
            // An open outline, then extruded upwards: the outline is picked
            // at its first point, the direction given by two points.
            const int x = c(), y = c();
            s += test::SideMenuItem("Line", "Line") + Pt(x, y, 0) + Pt(x + 2, y, 0) + Pt(x + 2, y + 1, 0) +
                 test::CancelPoint() + test::CancelPoint();
            mark(k);
            if (++k > commands) return s;
            s += test::SideMenuItem("Surf", "Extrude") + Pt(x, y, 0) + "key Enter\n" + Pt(0, 0, 0) +
                 Pt(0, 0, 1 + int(rng() % 2));
            break;
        }
        }
        mark(k);
    }
    return s;
}

int Run(const std::string& dir, const std::string& logPath, int commands) {
    ScriptParseResult parsed = ParseScript(Session(dir, commands));
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "script: %s\n", parsed.error.c_str());
        return 2;
    }
    std::FILE* log = std::fopen(logPath.c_str(), "w");
    if (!log) return 2;
    HeadlessHost inner(std::move(parsed.commands));
    MarkHost host(inner, dir, log);
    Machine m{host, {}, MakeFileSystem(dir), {}};
    m.ports.startDir = dir;
    test::WriteBuiltInSettings(m.fs, 12);
    std::ifstream font(std::string(TESS_SHIPPED_FONTS) + "/duplex.fnt", std::ios::binary);
    std::ofstream(dir + "/DUPLEX.FNT", std::ios::binary) << font.rdbuf();
    const int code = RunProgram(m);
    host.Marks();
    std::fclose(log);
    return code == kExitScriptEnded ? 0 : 1;
}

std::map<int, State> ReadLog(const std::string& path) {
    std::map<int, State> out;
    const std::string text = ReadAll(path);
    std::istringstream in(text.substr(0, text.rfind('\n') + 1));  // whole lines only
    int k;
    long long h, e;
    unsigned long long x;
    while (in >> k >> h >> e >> x) out[k] = {h, e, x};
    return out;
}

// The framing of every object: bodies inside an object, each end closing
// the object it names with the matching code, one object under
// construction and that one last.
std::string Framing(BinFile& f, int64_t dataEnd) {
    RecordReader r = StartReading(f);
    r.readPoints = false;
    DbRecord rec;
    int64_t open = 0;
    int16_t openCode = 0;
    bool building = false;
    while (NextRecord(r, rec)) {
        if (building && rec.kind != RecordKind::Body)
            return "a record behind the object under construction at " + std::to_string(rec.pos);
        switch (rec.kind) {
        case RecordKind::Header:
            if (open) return "an object without its end at " + std::to_string(open);
            open = rec.pos;
            openCode = rec.code;
            building = rec.code == reccode::HeaderBuilding;
            break;
        case RecordKind::Body:
            if (!open) return "a body outside any object at " + std::to_string(rec.pos);
            break;
        case RecordKind::ElementEnd:
            if (rec.headerPos != open || rec.code != openCode + 3)
                return "an end that closes another object at " + std::to_string(rec.pos);
            open = 0;
            break;
        case RecordKind::Skip: break;
        }
    }
    if (r.error) return "reading stops with error " + std::to_string(r.error) + " at " + std::to_string(r.errorPos);
    if (r.pos != dataEnd) return "the data end is not the writer's";
    if (!building) return "no object under construction at the end";
    return "";
}

int Check(const std::string& dir, const std::string& refLog, const std::string& runLog) {
    const std::map<int, State> ref = ReadLog(refLog), run = ReadLog(runLog);
    const std::string host = dir + "/" + kDrawing;
    struct stat st;
    if (run.empty() && ::stat(host.c_str(), &st) != 0) {
        std::printf("killed before the drawing was made\n");
        return 0;
    }
    const int done = run.empty() ? -1 : run.rbegin()->first;

    HeadlessHost quiet({});
    Machine m{quiet, {}, MakeFileSystem(dir), {}};
    Program p(m);
    p.cfg = test::BuiltInSettings(12);
    int copyError = 0;
    const int err = OpenDrawingFiles(p, kDrawing, DrawingKind::Drawing, copyError);
    if (err != 0) {
        std::printf("FAIL: the drawing after command %d does not load (error %d)\n", done, err);
        return 1;
    }
    const std::string framing = Framing(p.db.file, p.db.DataEnd);
    const bool cut = !p.drawing.DamagedCopy.empty();
    const bool rolledBack = p.drawing.JournalRolledBack;
    CloseDrawingFile(p);
    if (!framing.empty()) {
        std::printf("FAIL: after command %d: %s\n", done, framing.c_str());
        return 1;
    }
    if (done < 0) {
        std::printf("ok: killed while the drawing was made\n");
        return 0;
    }
    const std::string bytes = ReadAll(host);
    for (int k : {done, done + 1}) {
        auto it = ref.find(k);
        if (it == ref.end()) continue;
        if (RegionHash(bytes, it->second.header, it->second.end) == it->second.hash) {
            std::printf("ok: holds command %d%s%s%s\n", k, k == done ? "" : " (completed before its mark)",
                        cut ? ", damaged end cut" : "", rolledBack ? ", group edit rolled back" : "");
            return 0;
        }
    }
    std::printf("FAIL: the drawing does not hold command %d as the uninterrupted run wrote it\n", done);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> a(argv + 1, argv + argc);
    try {
        if (a.size() == 4 && a[0] == "run") return Run(a[1], a[2], std::stoi(a[3]));
        if (a.size() == 4 && a[0] == "check") return Check(a[1], a[2], a[3]);
        if (a.size() == 3 && a[0] == "script") {
            std::fputs(Session(a[1], std::stoi(a[2])).c_str(), stdout);
            return 0;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kill_session: %s\n", e.what());
        return 2;
    }
    std::fprintf(stderr, "usage: kill_session run DIR LOG COMMANDS | check DIR REFLOG RUNLOG\n");
    return 2;
}
