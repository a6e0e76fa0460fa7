// The executable's own answers on the command line: what it cannot do is
// said in one line, with exit code 1.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "support/test_support.h"

namespace tess {
namespace {

struct Outcome {
    int exit = -1;
    std::string errors;  // what it wrote on standard error
};

// Runs the executable in `dir` with `args`, after `env` (variables to take
// away); a run that does not end within a minute counts as hung (-1).
Outcome RunExecutable(const std::string& dir, const std::string& env, const std::string& args) {
    const std::string command = "cd '" + dir + "' && env " + env + " timeout 60 '" + TESS_EXE + "' " + args +
                                " >/dev/null 2>err.txt";
    const int status = std::system(command.c_str());
    Outcome o;
    if (WIFEXITED(status) && WEXITSTATUS(status) != 124) o.exit = WEXITSTATUS(status);
    o.errors = test::ReadHostFile(dir + "/err.txt");
    return o;
}

bool OneLine(const std::string& text) { return !text.empty() && text.find('\n') == text.size() - 1; }

TEST(CommandLine, AFileThatIsMissingIsNamedInOneLine) {
    test::TempDir dir;
    const std::string cases[] = {
        "--plot NONE.gvf --driver NONE.PLD --out x.hpg",
        "--export NONE.gvf --format svg --out x.svg",
        "--render-printfile NONE.pfl --out x.png",
    };
    for (const std::string& args : cases) {
        const Outcome o = RunExecutable(dir.path, "", args);
        EXPECT_EQ(o.exit, 1) << args;
        EXPECT_TRUE(OneLine(o.errors) && o.errors.find("NONE.") != std::string::npos) << args << "\n" << o.errors;
    }
}

TEST(CommandLine, WithoutADisplayItSaysSoAndEnds) {
    test::TempDir dir;
    const Outcome o = RunExecutable(dir.path, "-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "");
    EXPECT_EQ(o.exit, 1);
    EXPECT_TRUE(OneLine(o.errors) && o.errors.find("--headless --script") != std::string::npos) << o.errors;
}

}  // namespace
}  // namespace tess
