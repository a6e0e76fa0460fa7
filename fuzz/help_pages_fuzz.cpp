// Help page files: a file of any bytes as "vexal.hlp" and "vexal.tut",
// shown through the index (a page opened from it, paged on and back), the
// help dialogue's context page and the tutor. Reading ends wherever the file
// does, and viewing never changes the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "help/help.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "ui/ui_context.h"

using namespace tess;

namespace {

void Show(Machine& m, HelpMode mode, const char* keys, int topic = 9) {
    ScriptParseResult script = ParseScript(keys);
    TESS_FUZZ_CHECK(script.error.empty());
    HeadlessHost host(std::move(script.commands));
    Machine run{host, {}, m.fs, {}};
    run.programDir = fuzz::ScratchDir();
    UiContext p(run);
    p.ui.HelpTopic = topic;
    HelpState s;
    try {
        RunHelp(p, s, mode);
    } catch (const ScriptExhausted&) {
        // A file that shows something else than expected may wait for more keys.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::EmptyScratchDir();
    const std::string help = fuzz::PutFile(kHelpFileName, data, size);
    fuzz::PutFile(kTutorFileName, data, size);
    HeadlessHost none({});
    const std::unique_ptr<Machine> m(new Machine{none, {}, MakeFileSystem(fuzz::ScratchDir()), {}});
    Show(*m, HelpMode::Index, "key Down\nkey Right\nkey Enter\nkey PgDn\nkey PgUp\nkey Esc\nkey PgDn\nkey Esc\n");
    Show(*m, HelpMode::Context, "key Enter\nkey PgDn\nkey Esc\nkey Esc\n", size > 0 ? data[0] % 220 : 9);
    Show(*m, HelpMode::Tutor, "key Right\nkey Enter\nkey PgDn\nkey Esc\nkey Esc\n");
    TESS_FUZZ_CHECK(fuzz::ReadHostFileBytes(help) == std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
