#include "shell/program.h"

#include "shell/program_state.h"
#include "shell/shell.h"
#include "view/regen.h"

namespace tess {

int RunProgram(Machine& m) {
    for (;;) {
        // A restart throws the whole state away and starts again.
        Program p(m);
        // Page files are a cache of this run: they go whatever way it ends.
        struct PageFileCleanup {
            Program& p;
            ~PageFileCleanup() { RemovePageFiles(p); }
        } cleanup{p};
        try {
            StartUp(p);
            MainLoop(p);
        } catch (const RestartProgram&) {
            continue;
        } catch (const EndProgram& e) {
            return e.exitCode;
        } catch (const ScriptExhausted&) {
            // Files close as the state goes; the settings are not written.
            return kExitScriptEnded;
        } catch (const WindowClosed&) {
            QuitWithoutAsking(p);
            return kExitQuit;
        }
    }
}

}  // namespace tess
