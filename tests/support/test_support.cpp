#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace tess::test {

std::string FreshDir() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : "misc";
    for (char& c : name)
        if (c == '/') c = '_';
    std::filesystem::path dir = std::filesystem::path(TESS_TEST_OUT) / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir.string();
}

TempDir::TempDir() {
    std::random_device rd;
    for (;;) {
        std::filesystem::path d = std::filesystem::temp_directory_path() /
                                  ("tess-" + std::to_string(rd()) + std::to_string(rd()));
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

#include "platform/headless/script.h"
#include "shell/program.h"

namespace tess::test {

HeadlessRig::HeadlessRig(const std::string& dir, std::string script) {
    // "$D" in a script stands for the test directory.
    for (size_t at; (at = script.find("$D")) != std::string::npos;) script.replace(at, 2, dir);
    ScriptParseResult parsed = ParseScript(script);
    EXPECT_EQ(parsed.error, "");
    host = std::make_unique<HeadlessHost>(std::move(parsed.commands));
    machine = std::unique_ptr<Machine>(new Machine{*host, {}, MakeFileSystem(dir), {}});
    machine->ports.startDir = dir;
}

int RunProgramScript(HeadlessRig& rig) { return RunProgram(*rig.machine); }

}  // namespace tess::test

#include "database/object_writer.h"
#include "shell/menus.h"

namespace tess::test {

Le& Le::i16(int v) {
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

void WriteVgaSettings(const std::string& dir) {
    ConfigFile c;
    ConfigStartupValues(c);
    ConfigDefaults(c);
    SetScreenGeometry(c.Units, 12);
    ASSERT_EQ(WriteConfigFile(MakeFileSystem(dir), kConfigFileName, c), 0);
}

int16_t I16At(const std::string& bytes, size_t at) {
    int16_t v = 0;
    if (at + 2 <= bytes.size()) v = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                                         (static_cast<uint8_t>(bytes[at + 1]) << 8));
    return v;
}

ProgramRig::ProgramRig(const std::string& script) : dir(FreshDir()), rig(dir, script), p(*rig.machine) {
    ConfigStartupValues(p.cfg);
    ConfigDefaults(p.cfg);
    SetScreenGeometry(p.cfg.Units, 12);
    SetScreenMode(p.m.screen, 12);
    InitBoxes(p.shell);
    ResetWindows(p.windows, 12);
    FitLimits(Win(), p.windows.Limits);
}

void ProgramRig::OpenScratchDrawing(bool openObject) {
    EXPECT_EQ(p.db.file.Open(p.m.fs, "C:\\T.GVF", OpenMode::ReadWrite), 0);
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

}  // namespace tess::test
