/*
 * Shared test helpers: per-test and temporary host directories, whole-file reads and writes,
 * running the program on a rig's script directly or through another host, little-endian byte
 * building and reading, a ProgramRig that reaches a started program and then makes drawings and
 * objects in its database, a text listing of a drawing's records, and shell commands run for their
 * exit code.
 */
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace tess::test {

std::string FreshDir() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Outside a running test the directory is named misc; each '/' of a parameterised test's name
    // is replaced so the name stays one path component.
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "misc";
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = std::filesystem::path(TESS_TEST_OUT) / name;
    // Removing first makes the directory empty at the start of every test, while what a test
    // leaves stays until its next run.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        std::filesystem::path d = std::filesystem::temp_directory_path() /
                                  ("tess-" + std::to_string(rd()) + std::to_string(rd()));
        // create_directory answers false when the name already exists, so a collision just draws
        // two more random numbers.
        if (std::filesystem::create_directory(d)) {
            path = d.string();
            return;
        }
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

std::string ReadHostFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::ostringstream ss;
    ss << f.rdbuf();
    return ss.str();
}

void WriteHostFile(const std::string& path, const std::string& bytes) {
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f << bytes;
}

}  // namespace tess::test

#include "shell/program.h"

namespace tess::test {

int RunProgramScript(HeadlessRig& rig) { return RunProgram(*rig.machine); }

int RunProgramScript(HeadlessRig& rig, Host& host) {
    // The second machine reuses the rig's file system and ports, so it sees the same drive and
    // start directory, but is built on `host` instead of the rig's host.
    const auto m = std::unique_ptr<Machine>(new Machine{host, {}, rig.machine->fs, rig.machine->ports});
    return RunProgram(*m);
}

}  // namespace tess::test

#include "construction/lines.h"
#include "database/directories.h"
#include "database/drawing_file.h"
#include "database/object_writer.h"
#include "shell/file_commands.h"
#include "shell/menus.h"

namespace tess::test {

Le& Le::i16(int v) {
    // Low byte first: i16(0x1234) appends 0x34 then 0x12; only the low 16 bits of v are kept.
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
    return *this;
}

Le& Le::i32(int64_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return *this;
}

Le& Le::f32(float v) {
    uint8_t b[4];
    lebytes::PutF32(b, v);
    s.append(reinterpret_cast<char*>(b), 4);
    return *this;
}

void WriteVgaSettings(const std::string& dir) { WriteBuiltInSettings(MakeFileSystem(dir), 12); }

int16_t I16At(const std::string& bytes, size_t at) {
    int16_t v = 0;
    // An offset whose two bytes do not both fit answers 0; bytes 0xFE 0xFF read as -2.
    if (at + 2 <= bytes.size()) v = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                                         (static_cast<uint8_t>(bytes[at + 1]) << 8));
    return v;
}

ProgramRig::ProgramRig(const std::string& script, int mode)
    : dir(FreshDir()), rig(dir, script), p(*rig.machine) {
    StartProgram(p, mode);
}

void ProgramRig::NewDrawing(const std::string& name) {
    ComputeDrawingDir(p);
    // The steps run in this order: directory computed, name checked, view reset, files made,
    // drawing started; a failing EXPECT is recorded but the later steps still run.
    EXPECT_EQ(CheckNewName(p, DrawingKind::Drawing, name), 0);
    ResetViewForNewDrawing(p);
    EXPECT_EQ(MakeNewFiles(p, DrawingKind::Drawing, name), 0);
    EXPECT_EQ(StartNewDrawing(p), 0);
}

void ProgramRig::OneLineDrawing() {
    SetUnits(0, p.cfg.Units);
    p.UnitsMode = 0;
    NewDrawing("PART");
    AddObject({{{2, 1, 0}, {12, 6, 0}}}, false);
    WindowRecord& w = Win();
    w.PlaneX1 = 0, w.PlaneY1 = 0, w.PlaneX2 = 20, w.PlaneY2 = 10;
}

void ProgramRig::AddObject(const std::vector<std::vector<Point3>>& lines, bool closed, Point3 centre) {
    for (const auto& l : lines) EXPECT_EQ(AppendPolyline(p.db, l), 0);
    EXPECT_EQ(CloseObject(p.db, p.tables.DisplayList, closed, centre, p.attrs), 0);
    EXPECT_EQ(OpenNextObject(p), 0);
}

void ProgramRig::OpenScratchDrawing(bool openObject) {
    EXPECT_EQ(p.db.file.Open(p.m.fs, "C:\\T.GVF", OpenMode::ReadWrite), 0);
    // The zero header and then the 0 word, with DataEnd at kFirstRecordPos, the place Records()
    // requires a reading to end.
    p.db.file.WriteBytes(std::string(kDrawingHeaderBytes, '\0'));
    p.db.file.WriteI16(0);
    p.db.DataEnd = kFirstRecordPos;
    if (openObject) {
        EXPECT_EQ(OpenObject(p.db, p.tables.DisplayList, {}, p.attrs), 0);
    }
}

void ProgramRig::PrepareRegenProbe() {
    p.UnitsMode = 43;
    SetUnits(43, p.cfg.Units);
    OpenScratchDrawing(false);
    WindowRecord& w = Win();
    w.PlaneX1 = 0, w.PlaneY1 = 0, w.PlaneX2 = 1, w.PlaneY2 = 1;
}

std::vector<DbRecord> ProgramRig::Records() {
    std::vector<DbRecord> out;
    RecordReader r = StartReading(p.db.file);
    DbRecord rec;
    while (NextRecord(r, rec)) out.push_back(rec);
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.pos, p.db.DataEnd);  // the data end in the 0 word
    return out;
}

std::vector<std::string> RecordListing(BinFile& f, bool withPlaces) {
    std::vector<std::string> out;
    RecordReader r = StartReading(f);
    DbRecord rec;
    while (NextRecord(r, rec)) {
        std::ostringstream s;
        if (withPlaces) s << rec.pos << ": ";
        s << rec.code;
        switch (rec.kind) {
        case RecordKind::Header:
            if (rec.code != reccode::HeaderBuilding) {
                s << " link " << rec.link << " layer " << rec.layer;
                if (withPlaces) s << " colour " << rec.LineColor;
                s << " ref " << rec.ref.x << "," << rec.ref.y << "," << rec.ref.z;
            }
            break;
        case RecordKind::Body:
            s << " n " << rec.n << " param " << rec.curveParam;
            for (const Point3& q : rec.points) s << " " << q.x << "," << q.y << "," << q.z;
            break;
        case RecordKind::ElementEnd: s << " header " << rec.headerPos; break;
        case RecordKind::Skip: s << " link " << rec.link; break;
        }
        out.push_back(s.str());
    }
    if (r.error) out.push_back("error " + std::to_string(r.error));
    return out;
}

int RunCommand(const std::string& command) {
    const int status = std::system((command + " >/dev/null 2>&1").c_str());
    // std::system answers a wait status; WIFEXITED separates a normal exit from one by a signal,
    // which answers -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The executable path is wrapped in single quotes so a path with spaces stays one shell word; args
// go in as given.
int RunExecutable(const std::string& args) { return RunCommand(std::string("'") + TESS_EXE + "' " + args); }

}  // namespace tess::test
