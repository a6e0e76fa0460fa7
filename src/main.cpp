// Command line of the program: chooses the back end, maps drives and ports,
// and runs the program.
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "converting/batch.h"
#include "exporting/export.h"
#include "importing/import.h"
#include "platform/files.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/web_host.h"
#else
#include "platform/sdl/sdl_host.h"
#endif
#include "plotting/plot_file.h"
#include "printing/printfile_render.h"
#include "shell/program.h"

namespace {

// Exit code for a wrong command line: a bad or conflicting option, an unreadable script, a drive
// or port that cannot be mapped, or a script that fails while running. A mode's own failure exits
// 1 instead.
constexpr int kExitUsage = 2;

// Falls back to "." when getcwd fails, for instance on a path longer than the 4096-byte buffer.
std::string StartDirectory() {
    std::vector<char> buf(4096);
    if (getcwd(buf.data(), buf.size()) == nullptr) return ".";
    return buf.data();
}

// Converts each input into `dir`, one file per worker; on a terminal a
// progress line stands below the reports. Exit 1 when any file failed.
int RunConversions(const std::vector<std::string>& inputs, const std::string& dir, const std::string& extension,
                   int jobs, const tess::Conversion& convert) {
    // PlanBatch fills `refused` with one message for each input it will not convert. These are
    // counted as failures below together with the conversions that fail.
    std::vector<std::string> refused;
    const std::vector<tess::BatchFile> files = tess::PlanBatch(inputs, dir, extension, refused);
    for (const std::string& line : refused) std::cerr << "tessarine: " << line << "\n";
    const bool terminal = tess::StandardErrorIsTerminal();
    tess::BatchEvents events;
    // A report line first clears the progress line it is written over.
    const char* clear = terminal ? "\r\33[K" : "";
    events.failure = [clear](const std::string& line) { std::cerr << clear << "tessarine: " << line << "\n"; };
    // A note goes to standard output, so the progress line on standard error is cleared and
    // flushed first. Otherwise the note would be printed after the half-rewritten progress line.
    events.note = [clear](const std::string& line) {
        std::cerr << clear << std::flush;
        std::cout << line << std::endl;
    };
    // Progress is reported only on a terminal. Each report rewrites the same line in place with a
    // carriage return and erase-to-end-of-line.
    if (terminal)
        events.progress = [](const tess::BatchProgress& p) {
            std::cerr << "\r\33[K" << tess::ProgressLine(p) << std::flush;
        };
    // BatchWorkers is given the --jobs value and the file count. A --jobs of 0 means the option
    // was not given.
    const int failed = tess::RunBatch(files, tess::BatchWorkers(jobs, files.size()), convert, events);
    // Erases the last progress line so that later output starts on a clean line.
    if (terminal) std::cerr << "\r\33[K";
    // Example: with 10 inputs, 1 refused while planning and 2 failing in conversion, this prints
    // "3 of 10 files failed" and answers 1.
    if (failed + refused.size() > 0)
        std::cerr << "tessarine: " << failed + static_cast<int>(refused.size()) << " of " << inputs.size()
                  << " files failed\n";
    return failed + refused.size() > 0 ? 1 : 0;
}

// Parses the options and refuses any combination that mixes modes or lacks a mode's files. It then
// runs one mode: a batch, a single import, a printfile render, a plot or export without a screen,
// or the interactive program on a headless, web or windowed host. It answers the process exit
// code.
int Run(int argc, char** argv) {
    CLI::App app{"Tessarine-3D: interactive three-dimensional drafting", "tessarine"};
    app.footer(
        "Modes:\n"
        "  tessarine                                   the program in a window\n"
        "  tessarine --headless --script FILE.tss      a script played without a window (tests, automation)\n"
        "  tessarine --script FILE.tss                 a script played into the window\n"
        "  tessarine --plot D.gvf --driver F.PLD --out F.HPG      window 1 of a drawing plotted as HP-GL\n"
        "  tessarine --export D.gvf --format svg|dxf|png --out F  a picture of a drawing for other programs\n"
        "  tessarine --render-printfile F.pfl --out F.png          what a printfile will print, as a PNG\n"
        "  tessarine --import F.dxf --out D.gvf [--units U]       a drawing made from a DXF file\n"
        "  tessarine --import|--export FILE... --out-dir DIR      many files at once, one per core\n");
    // scale is 2 unless --scale is given. jobs stays 0 when --jobs is absent.
    bool headless = false, fullscreen = false, version = false;
    std::string scriptPath;
    int scale = 2;
    std::vector<std::string> drives, ports;
    tess::PlotFileJob plot;
    tess::ExportJob picture;
    tess::PrintfileRenderJob render;
    tess::ImportJob import;
    std::string outPath, outDir, format, size;
    std::vector<std::string> exportInputs, importInputs;
    int jobs = 0;
    bool batch = false;
    int64_t listMemoryMb = 0;
    app.add_flag("--headless", headless, "run without a window, driven by --script");
    app.add_option("--script", scriptPath, "play the events of a script file")->check(CLI::ExistingFile);
    app.add_option("--scale", scale, "whole magnification of the window")->check(CLI::Range(1, 8));
    app.add_flag("--fullscreen", fullscreen, "start in full screen (Alt+Enter toggles)");
    app.add_option("--drive", drives, "map a DOS drive to a host directory, e.g. D=/home/me/drawings");
    app.add_option("--port", ports, "map a port to a file, a device or |command, e.g. LPT1=|lpr");
    app.add_flag("--version", version, "print the version and exit");
    app.add_option("--list-memory", listMemoryMb,
                   "megabytes of display list kept in memory before it spills to page files "
                   "(default: a quarter of the memory available at start-up, at least 32)")
        ->check(CLI::Range(int64_t{0}, int64_t{1} << 20));
    // The files of the modes below are not checked here: a file that cannot
    // be read is the mode's own one-line failure (exit 1), not a wrong option.
    app.add_option("--plot", plot.Drawing, "plot window 1 of a drawing as HP-GL, without a screen");
    app.add_option("--driver", plot.Driver, "the plot driver (.PLD) of --plot");
    app.add_option("--out", outPath, "the file --plot, --export or --render-printfile writes");
    app.add_option("--export", exportInputs, "make a picture of a window of a drawing (or of each drawing), without a screen");
    app.add_option("--format", format, "the picture's format: svg, dxf or png")
        ->check(CLI::IsMember({"svg", "dxf", "png"}));
    app.add_option("--window", picture.Options.window, "the window of --export (1 to 4, default 1)")
        ->check(CLI::Range(1, 4));
    app.add_flag("--hidden", picture.Options.hidden, "svg: closed surfaces painted far to near");
    app.add_flag("--model", picture.Options.model, "dxf: the drawing's 3-D points instead of the view");
    app.add_option("--render-printfile", render.Printfile, "decode a printfile (.pfl) into a PNG of its dots");
    app.add_option("--import", importInputs, "make a drawing (--out NAME.gvf) from a DXF file (or from each), without a screen");
    app.add_option("--out-dir", outDir, "--import, --export: the directory of the files made from several inputs")
        ->check(CLI::ExistingDirectory);
    app.add_option("--jobs", jobs, "--out-dir: files converted at the same time (default: one per core)")
        ->check(CLI::Range(1, 1024));
    app.add_option("--units", import.Units, "the imported drawing's units instead of the file's own")
        ->check(CLI::IsMember({"inch", "foot", "mm", "cm", "m", "none"}));
    app.add_option("--size", size, "svg, png: the picture's size WIDTHxHEIGHT in pixels");
    try {
        app.parse(argc, argv);
        // One input may go to --out; several go to --out-dir, named after
        // themselves.
        if (!exportInputs.empty()) picture.Drawing = exportInputs[0];
        if (!importInputs.empty()) import.Input = importInputs[0];
        // Batch mode is chosen by --out-dir or by more than one input. A single input together
        // with --out-dir is therefore a batch too.
        batch = !outDir.empty() || exportInputs.size() > 1 || importInputs.size() > 1;
        if (batch && exportInputs.empty() && importInputs.empty())
            throw CLI::ValidationError("--out-dir", "belongs to --import or --export FILE...");
        if (batch && (outDir.empty() || !outPath.empty()))
            throw CLI::ValidationError("--import, --export", "several inputs go to --out-dir DIR, not to --out");
        // --jobs is refused outside a batch. app.count detects it because the default value cannot
        // be told apart from a given one.
        if (!batch && app.count("--jobs") > 0) throw CLI::ValidationError("--jobs", "belongs to --out-dir DIR");
        // Each mode is recognised by its input being set. The checks that follow refuse any two
        // modes together.
        const bool plotting = !plot.Drawing.empty(), exporting = !picture.Drawing.empty(),
                   rendering = !render.Printfile.empty(), importing = !import.Input.empty();
        if (importing && (plotting || exporting || rendering))
            throw CLI::ValidationError("--import", "runs without --plot, --export and --render-printfile");
        if (importing && ((outPath.empty() && !batch) || !scriptPath.empty()))
            throw CLI::ValidationError("--import", "needs --out NAME.gvf and runs without --script");
        if (!importing && !import.Units.empty()) throw CLI::ValidationError("--units", "belongs to --import FILE.dxf");
        if (rendering && (plotting || exporting))
            throw CLI::ValidationError("--render-printfile", "runs without --plot and --export");
        if (rendering && outPath.empty()) throw CLI::ValidationError("--render-printfile", "needs --out FILE.png");
        if (rendering && !scriptPath.empty()) throw CLI::ValidationError("--render-printfile", "runs without --script");
        // --headless alone needs a script. With a file mode it is accepted, since those modes run
        // without a screen anyway.
        if (headless && scriptPath.empty() && !plotting && !exporting && !rendering && !importing)
            throw CLI::ValidationError("--headless", "needs --script FILE");
        if (plotting && exporting) throw CLI::ValidationError("--plot, --export", "one at a time");
        if (plotting && (plot.Driver.empty() || outPath.empty()))
            throw CLI::ValidationError("--plot", "needs --driver FILE.PLD and --out FILE.HPG");
        if ((plotting || exporting) && !scriptPath.empty())
            throw CLI::ValidationError(plotting ? "--plot" : "--export", "runs without --script");
        if (!plotting && !plot.Driver.empty()) throw CLI::ValidationError("--driver", "belongs to --plot DRAWING");
        if (!plotting && !exporting && !rendering && !importing && !outPath.empty())
            throw CLI::ValidationError("--out", "belongs to --plot or --export DRAWING or --render-printfile FILE");
        // A batch export names its outputs after the inputs, so --out is required only for a
        // single export.
        if (exporting && (format.empty() || (outPath.empty() && !batch)))
            throw CLI::ValidationError("--export", "needs --format svg|dxf|png and --out FILE");
        // --window defaults to 1, so only app.count can tell that it was given explicitly.
        if (!exporting && (!format.empty() || !size.empty() || picture.Options.hidden || picture.Options.model ||
                           app.count("--window") > 0))
            throw CLI::ValidationError("--format, --window, --hidden, --model, --size", "belong to --export DRAWING");
        if (picture.Options.hidden && format != "svg") throw CLI::ValidationError("--hidden", "belongs to svg");
        if (picture.Options.model && format != "dxf") throw CLI::ValidationError("--model", "belongs to dxf");
        if (!size.empty()) {
            if (format == "dxf") throw CLI::ValidationError("--size", "belongs to svg and png");
            int w = 0, h = 0;
            char x = 0, extra = 0;
            // Exactly three fields must be filled. A trailing character fills the fourth and is
            // refused. Example: "800x600" gives w 800, x 'x', h 600 and is accepted; "800x600px"
            // fills four fields and is an error. Each side must be 1 to 16384.
            if (std::sscanf(size.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 1 ||
                h < 1 || w > 16384 || h > 16384)
                throw CLI::ValidationError("--size", "expected WIDTHxHEIGHT, each 1 to 16384");
            picture.Options.width = w;
            picture.Options.height = h;
        }
        // Every job receives the same output path; only the job of the chosen mode writes it.
        plot.Output = picture.Output = render.Output = import.Output = outPath;
        // An empty format, when not exporting, falls through to Svg.
        picture.Options.format = format == "dxf" ? tess::ExportFormat::Dxf
                                 : format == "png" ? tess::ExportFormat::Png
                                                   : tess::ExportFormat::Svg;
    } catch (const CLI::CallForHelp& e) {
        // app.exit prints the requested help and answers CLI11's exit code for it.
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Validation errors thrown above are ParseErrors too. They print the message followed by
        // the full help and exit 2.
        std::cerr << "tessarine: " << e.what() << "\n\n" << app.help();
        return kExitUsage;
    }
    // The version is handled after parsing, so a wrong option still fails even when --version is
    // given.
    if (version) {
        std::cout << "Tessarine-3D V 1.02\n";
        return 0;
    }

    // The memory figure is the system's at start-up; a restart keeps it.
    const bool memoryGiven = app.count("--list-memory") > 0;
    const int64_t listMemory = tess::ListMemoryBudget(
        memoryGiven ? std::optional<int64_t>(listMemoryMb) : std::nullopt, tess::QueryMemory().freeMemory);

    if (batch) {
        if (!importInputs.empty())
            return RunConversions(importInputs, outDir, ".gvf", jobs, tess::ImportConversion(import.Units));
        // Workers share the machine's memory; a budget given is each one's.
        const int workers = std::max(1, tess::BatchWorkers(jobs, exportInputs.size()));
        // Example: with no --list-memory, a 400 MB budget and 4 workers give each worker 100 MB,
        // but never less than kLeastListMemory. A budget given on the command line goes to each
        // worker unchanged.
        const int64_t each = memoryGiven ? listMemory : std::max(listMemory / workers, tess::kLeastListMemory);
        return RunConversions(exportInputs, outDir, "." + format, jobs, tess::ExportConversion(picture.Options, each));
    }

    // Import and printfile rendering run before drives and ports are mapped, so --drive and --port
    // have no effect on them.
    if (!import.Input.empty()) {
        std::string message, leftOut;
        const int code = tess::ImportDxfFile(import, message, leftOut);
        if (code != 0) std::cerr << "tessarine: " << message << "\n";
        else if (!leftOut.empty()) std::cout << import.Input << ": left out " << leftOut << "\n";
        return code;
    }

    if (!render.Printfile.empty()) {
        std::string message;
        const int code = tess::RenderPrintfile(render, message);
        if (code != 0) std::cerr << "tessarine: " << message << "\n";
        return code;
    }

    std::string startDir = StartDirectory();
    tess::DosFileSystem fs = tess::MakeFileSystem(startDir);
    for (const std::string& d : drives) {
        // A drive must be written as a letter, '=', then a directory, e.g. D=/home/me/drawings.
        // The letter is upper-cased before mapping, and a refusal by MapDrive also exits 2 with
        // the help.
        if (d.size() < 3 || d[1] != '=' || !std::isalpha(static_cast<unsigned char>(d[0])) ||
            !tess::MapDrive(fs, static_cast<char>(std::toupper(d[0])), d.substr(2))) {
            std::cerr << "tessarine: --drive " << d << ": expected LETTER=DIRECTORY of an existing directory\n\n"
                      << app.help();
            return kExitUsage;
        }
    }
    tess::PortMap portMap;
    portMap.startDir = startDir;
    // Ports from the environment are mapped first; the --port options are applied after them.
    tess::MapPortsFromEnvironment(portMap);
    for (const std::string& p : ports) {
        if (!tess::MapPort(portMap, p)) {
            std::cerr << "tessarine: --port " << p << ": expected LPT1..LPT3 or COM1..COM4=TARGET\n\n"
                      << app.help();
            return kExitUsage;
        }
    }

    // fs and portMap are moved into this machine, which is safe only because this branch always
    // returns or throws.
    if (!plot.Drawing.empty() || !picture.Drawing.empty()) {
        // No screen and no events: the plot or picture is made and the
        // program ends.
        tess::HeadlessHost quiet({});
        tess::Machine machine{quiet, {}, std::move(fs), std::move(portMap), listMemory};
        std::string message;
        // The quiet host has an empty script, so a question that needs an answer throws
        // ScriptExhausted. That is reported as a failure of the run, exit 1.
        try {
            const int code = !plot.Drawing.empty() ? tess::PlotDrawingFile(machine, plot, message)
                                                   : tess::ExportDrawingFile(machine, picture, message);
            if (code != 0) std::cerr << "tessarine: " << message << "\n";
            return code;
        } catch (const tess::ScriptExhausted&) {
            std::cerr << "tessarine: the run stopped on a question that needs an answer\n";
            return 1;
        }
    }

    std::vector<tess::ScriptCommand> script;
    if (!scriptPath.empty()) {
        tess::ScriptParseResult parsed = tess::LoadScript(scriptPath);
        // A script that cannot be parsed is a usage error, exit 2, and nothing is opened.
        if (!parsed.error.empty()) {
            std::cerr << "tessarine: " << scriptPath << ": " << parsed.error << "\n";
            return kExitUsage;
        }
        script = std::move(parsed.commands);
    }

    std::unique_ptr<tess::Host> host;
    // The headless host plays the script. The windowed host is also told whether a script was
    // given, through wo.scripted.
    if (headless) {
        host = std::make_unique<tess::HeadlessHost>(std::move(script));
    } else {
#ifdef __EMSCRIPTEN__
        host = tess::OpenWebHost(std::move(script), !scriptPath.empty());
#else
        tess::WindowOptions wo;
        wo.scale = scale;
        wo.fullscreen = fullscreen;
        wo.scripted = !scriptPath.empty();
        wo.script = std::move(script);
        std::string error;
        host = tess::OpenWindowHost(wo, error);
        // On failure the message names the error and points to the headless mode as the way to run
        // without a window.
        if (!host) {
            std::cerr << "tessarine: cannot open a window (" << error
                      << "); --headless --script FILE runs without one\n";
            return 1;
        }
#endif
    }

    tess::Machine machine{*host, {}, std::move(fs), std::move(portMap), listMemory};
    try {
        // ScriptFailed from a played script exits 2 with the script's path. Any other exception
        // leaves Run uncaught.
        return tess::RunProgram(machine);
    } catch (const tess::ScriptFailed& e) {
        std::cerr << "tessarine: " << scriptPath << ": " << e.what() << "\n";
        return kExitUsage;
    }
}

}  // namespace

int main(int argc, char** argv) {
    const int code = Run(argc, argv);
#ifdef __EMSCRIPTEN__
    // In the web page the program's waits return to the browser, so the
    // page learns of the end only through an explicit exit.
    std::exit(code);
#endif
    return code;
}
