// Start-up of a headless program for the tests and the benchmarks. Nothing
// here uses the test framework, so that the benchmarks can share it: errors
// are thrown.
#pragma once

#include <memory>
#include <string>

#include "database/config.h"
#include "platform/headless/headless_host.h"
#include "platform/machine.h"

namespace tess {
struct Program;
}

namespace tess::test {

// A headless machine whose drive C: (and start directory) is a host
// directory, fed by a script in which "$D" stands for that directory. A
// script that does not parse throws std::invalid_argument.
struct HeadlessRig {
    HeadlessRig(const std::string& dir, std::string script);
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<Machine> machine;
};

// The built-in settings with the screen geometry of a mode (8, 9 or 12).
ConfigFile BuiltInSettings(int mode);
// Writes them as the settings of an earlier run ("vexal.def") on a drive, so
// that the program started there asks no first-run question and comes up in
// that mode; throws when the file cannot be written.
void WriteBuiltInSettings(const DosFileSystem& fs, int mode);

// Brings a program where start-up leaves it in a screen mode with the
// built-in settings: the screen in that mode, the boxes laid out, the
// windows reset (window 1 full-screen with the limits fitted).
void StartProgram(Program& p, int mode);

}  // namespace tess::test
