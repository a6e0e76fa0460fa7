// Command line of the program: chooses the back end, maps drives and ports,
// and runs the program.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "platform/sdl/sdl_host.h"
#include "plotting/plot_file.h"
#include "shell/program.h"

namespace {

constexpr int kExitUsage = 2;

std::string StartDirectory() {
    std::vector<char> buf(4096);
    if (getcwd(buf.data(), buf.size()) == nullptr) return ".";
    return buf.data();
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Tessarine-3D: interactive three-dimensional drafting", "tessarine"};
    bool headless = false, fullscreen = false, version = false;
    std::string scriptPath;
    int scale = 2;
    std::vector<std::string> drives, ports;
    tess::PlotFileJob plot;
    app.add_flag("--headless", headless, "run without a window, driven by --script");
    app.add_option("--script", scriptPath, "play the events of a script file")->check(CLI::ExistingFile);
    app.add_option("--scale", scale, "whole magnification of the window")->check(CLI::Range(1, 8));
    app.add_flag("--fullscreen", fullscreen, "start in full screen (Alt+Enter toggles)");
    app.add_option("--drive", drives, "map a DOS drive to a host directory, e.g. D=/home/me/drawings");
    app.add_option("--port", ports, "map a port to a file, a device or |command, e.g. LPT1=|lpr");
    app.add_flag("--version", version, "print the version and exit");
    app.add_option("--plot", plot.Drawing, "plot window 1 of a drawing as HP-GL, without a screen")
        ->check(CLI::ExistingFile);
    app.add_option("--driver", plot.Driver, "the plot driver (.PLD) of --plot")->check(CLI::ExistingFile);
    app.add_option("--out", plot.Output, "the HP-GL file --plot writes");
    try {
        app.parse(argc, argv);
        if (headless && scriptPath.empty() && plot.Drawing.empty())
            throw CLI::ValidationError("--headless", "needs --script FILE");
        if (!plot.Drawing.empty() && (plot.Driver.empty() || plot.Output.empty()))
            throw CLI::ValidationError("--plot", "needs --driver FILE.PLD and --out FILE.HPG");
        if (!plot.Drawing.empty() && !scriptPath.empty())
            throw CLI::ValidationError("--plot", "runs without --script");
        if (plot.Drawing.empty() && (!plot.Driver.empty() || !plot.Output.empty()))
            throw CLI::ValidationError("--driver, --out", "belong to --plot DRAWING");
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "tessarine: " << e.what() << "\n\n" << app.help();
        return kExitUsage;
    }
    if (version) {
        std::cout << "Tessarine-3D V 1.02\n";
        return 0;
    }

    std::string startDir = StartDirectory();
    tess::DosFileSystem fs = tess::MakeFileSystem(startDir);
    for (const std::string& d : drives) {
        if (d.size() < 3 || d[1] != '=' || !std::isalpha(static_cast<unsigned char>(d[0])) ||
            !tess::MapDrive(fs, static_cast<char>(std::toupper(d[0])), d.substr(2))) {
            std::cerr << "tessarine: --drive " << d << ": expected LETTER=DIRECTORY of an existing directory\n\n"
                      << app.help();
            return kExitUsage;
        }
    }
    tess::PortMap portMap;
    portMap.startDir = startDir;
    tess::MapPortsFromEnvironment(portMap);
    for (const std::string& p : ports) {
        if (!tess::MapPort(portMap, p)) {
            std::cerr << "tessarine: --port " << p << ": expected LPT1..LPT3 or COM1..COM4=TARGET\n\n"
                      << app.help();
            return kExitUsage;
        }
    }

    if (!plot.Drawing.empty()) {
        // No screen and no events: the plot is made and the program ends.
        tess::HeadlessHost quiet({});
        tess::Machine machine{quiet, {}, std::move(fs), std::move(portMap)};
        std::string message;
        try {
            const int code = tess::PlotDrawingFile(machine, plot, message);
            if (code != 0) std::cerr << "tessarine: " << message << "\n";
            return code;
        } catch (const tess::ScriptExhausted&) {
            std::cerr << "tessarine: the plot stopped on a question that needs an answer\n";
            return 1;
        }
    }

    std::vector<tess::ScriptCommand> script;
    if (!scriptPath.empty()) {
        tess::ScriptParseResult parsed = tess::LoadScript(scriptPath);
        if (!parsed.error.empty()) {
            std::cerr << "tessarine: " << scriptPath << ": " << parsed.error << "\n";
            return kExitUsage;
        }
        script = std::move(parsed.commands);
    }

    std::unique_ptr<tess::Host> host;
    if (headless) {
        host = std::make_unique<tess::HeadlessHost>(std::move(script));
    } else {
        tess::WindowOptions wo;
        wo.scale = scale;
        wo.fullscreen = fullscreen;
        wo.scripted = !scriptPath.empty();
        wo.script = std::move(script);
        std::string error;
        host = tess::OpenWindowHost(wo, error);
        if (!host) {
            std::cerr << "tessarine: cannot open a window: " << error
                      << "\n(use --headless --script FILE without a display)\n";
            return 1;
        }
    }

    tess::Machine machine{*host, {}, std::move(fs), std::move(portMap)};
    try {
        return tess::RunProgram(machine);
    } catch (const tess::ScriptFailed& e) {
        std::cerr << "tessarine: " << scriptPath << ": " << e.what() << "\n";
        return kExitUsage;
    }
}
