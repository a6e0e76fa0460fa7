/*
 * Sets up headless runs: a rig that parses a script, with each "$D" replaced by a host directory,
 * into a headless host driving a machine whose file system is that directory; the built-in
 * settings of a screen mode, returned or written to a drive; and a program put where start-up
 * leaves it.
 */
#include "support/program_start.h"

#include <stdexcept>

#include "platform/headless/script.h"
#include "shell/menus.h"
#include "shell/program.h"

namespace tess::test {

HeadlessRig::HeadlessRig(const std::string& dir, std::string script) {
    for (size_t at; (at = script.find("$D")) != std::string::npos;) script.replace(at, 2, dir);
    ScriptParseResult parsed = ParseScript(script);
    if (!parsed.error.empty()) throw std::invalid_argument("script: " + parsed.error);
    host = std::make_unique<HeadlessHost>(std::move(parsed.commands));
    machine = std::unique_ptr<Machine>(new Machine{*host, {}, MakeFileSystem(dir), {}, kLeastListMemory});
    machine->ports.startDir = dir;
}

ConfigFile BuiltInSettings(int mode) {
    ConfigFile c;
    ConfigStartupValues(c);
    ConfigDefaults(c);
    SetScreenGeometry(c.Units, mode);
    return c;
}

void WriteBuiltInSettings(const DosFileSystem& fs, int mode) {
    if (WriteConfigFile(fs, kConfigFileName, BuiltInSettings(mode)) != 0)
        throw std::runtime_error("cannot write the settings");
}

void StartProgram(Program& p, int mode) {
    p.cfg = BuiltInSettings(mode);
    SetScreenMode(p.m.screen, mode);
    InitBoxes(p.shell);
    ResetWindows(p.windows, mode);
    // Done after ResetWindows, so the limits are fitted to the freshly reset window 1.
    FitLimits(p.windows.Window[0], p.windows.Limits);
}

}  // namespace tess::test
