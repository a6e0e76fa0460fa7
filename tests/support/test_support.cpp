#include "support/test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

HeadlessRig::HeadlessRig(const std::string& dir, const std::string& script) {
    ScriptParseResult parsed = ParseScript(script);
    EXPECT_EQ(parsed.error, "");
    host = std::make_unique<HeadlessHost>(std::move(parsed.commands));
    machine = std::unique_ptr<Machine>(new Machine{*host, {}, MakeFileSystem(dir), {}});
    machine->ports.startDir = dir;
}

int RunProgramScript(HeadlessRig& rig) { return RunProgram(*rig.machine); }

}  // namespace tess::test
