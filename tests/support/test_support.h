// Helpers shared by the tests.
#pragma once

#include <string>

namespace tess::test {

// A fresh empty directory for one test, under the build's test-output
// folder, named after the running test. Kept after the test so its files
// can be looked at.
std::string FreshDir();
// Reads a whole host file ("" when missing).
std::string ReadHostFile(const std::string& path);
void WriteHostFile(const std::string& path, const std::string& bytes);

}  // namespace tess::test

#include <memory>

#include "platform/headless/headless_host.h"
#include "platform/machine.h"

namespace tess::test {

// A headless machine whose drive C: is a test directory, fed by a script.
struct HeadlessRig {
    HeadlessRig(const std::string& dir, const std::string& script);
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<Machine> machine;
};

// Runs the whole program on a script in a directory; answers its exit code.
// The rig keeps the screen as the program left it.
int RunProgramScript(HeadlessRig& rig);

}  // namespace tess::test
