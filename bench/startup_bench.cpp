// Start-up to the menu bar, headless: reads the settings, sets the screen
// mode, shows the sign-on box, takes one key and draws the menu bar.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "shell/program.h"
#include "support/program_start.h"

namespace {

void BM_StartUpToMenuBar(benchmark::State& state) {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "tess-bench-startup";
    std::filesystem::create_directories(dir);
    tess::test::WriteBuiltInSettings(tess::MakeFileSystem(dir.string()), 12);
    for (auto _ : state) {
        tess::test::HeadlessRig rig(dir.string(), "key Enter\n");
        int code = tess::RunProgram(*rig.machine);  // ends when the script runs out at the menu bar
        benchmark::DoNotOptimize(code);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartUpToMenuBar)->Unit(benchmark::kMillisecond);

}  // namespace
