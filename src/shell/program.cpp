#include "shell/program.h"

#include "display/regen.h"
#include "help/help.h"
#include "shell/shell.h"
#include "ui/prompt.h"

namespace tess {

Program::Program(Machine& machine) : EditorContext(machine) {
    // F1 and F2 open the help and the tutor wherever the event reader runs.
    ui.HelpKey = [this](int scan) {
        if (IsKey(*this, scan, KeyRole::F1))
            HelpDialogue(*this, help);
        else if (IsKey(*this, scan, KeyRole::F2))
            TutorViewer(*this, help);
    };
}

int RunProgram(Machine& m) {
    // The hint that the mouse is off is given once a run of the executable,
    // restarts included: the one piece of state a restart hands on.
    bool mouseHintShown = false;
    for (;;) {
        // A restart throws the whole state away and starts again.
        Program p(m);
        p.ui.MouseHintShown = mouseHintShown;
        // Page files are a cache of this run: they go whatever way it ends.
        struct PageFileCleanup {
            Program& p;
            ~PageFileCleanup() { RemovePageFiles(p); }
        } cleanup{p};
        try {
            StartUp(p);
            MainLoop(p);
        } catch (const RestartProgram&) {
            mouseHintShown = p.ui.MouseHintShown;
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
