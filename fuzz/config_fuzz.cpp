// The configuration file: read field by field and guarded, then the whole
// program started on it (screen mode, palette, colours, boxes, drawing
// directory) and every pull-down of the menu bar opened in turn.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "database/config.h"
#include "fuzz_support.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "shell/program.h"

using namespace tess;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EmptyScratchDir();
    fuzz::PutFile(kConfigFileName, data, size);
    const DosFileSystem fs = MakeFileSystem(fuzz::ScratchDir());
    {
        ConfigFile c;
        bool loaded = false;
        if (ReadConfigFile(fs, kConfigFileName, c, loaded) == 0 && loaded) {
            // Guarding is settled: a second pass changes nothing.
            const std::vector<uint8_t> once = SerializeConfig(c);
            GuardConfig(c);
            TESS_FUZZ_CHECK(SerializeConfig(c) == once);
        }
    }
    ScriptParseResult script = ParseScript("key Right\nkey Right\nkey Right\nkey Right\nkey Right\n");
    TESS_FUZZ_CHECK(script.error.empty());
    HeadlessHost host(std::move(script.commands));
    const std::unique_ptr<Machine> m(new Machine{host, {}, fs, {}});
    RunProgram(*m);
    return 0;
}
