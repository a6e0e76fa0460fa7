// Start-up to the menu bar, headless: reads the settings, sets the screen
// mode, shows the sign-on box, takes one key and draws the menu bar.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "database/config.h"
#include "shell/program.h"

namespace {

void BM_StartUpToMenuBar(benchmark::State& state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tess-bench-startup";
    std::filesystem::create_directories(dir);
    tess::DosFileSystem fs = tess::MakeFileSystem(dir.string());
    tess::ConfigFile cfg;
    tess::ConfigStartupValues(cfg);
    tess::ConfigDefaults(cfg);
    tess::SetScreenGeometry(cfg.Units, 12);
    tess::WriteConfigFile(fs, tess::kConfigFileName, cfg);
    for (auto _ : state) {
        tess::HeadlessHost host(tess::ParseScript("key Enter\n").commands);
        tess::Machine m{host, {}, fs, {}};
        int code = tess::RunProgram(m);  // ends when the script runs out at the menu bar
        benchmark::DoNotOptimize(code);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartUpToMenuBar)->Unit(benchmark::kMillisecond);

}  // namespace
