#include "help/help.h"

#include <string>

#include "database/numerics.h"
#include "platform/files.h"
#include "shell/prompt.h"

namespace tess {
namespace {

// Opens a page file to see that it is there; reports a missing one. The
// page viewer itself comes with the help pages.
void OpenPages(Program& p, const char* name) {
    HostFile f;
    int err = f.Open(p.m.fs, name, OpenMode::Read);
    if (err == 0) return;
    // Help must not open itself again from its own messages.
    int topic = p.shell.HelpTopic;
    p.shell.HelpTopic = -1;
    ShowMessage(p, "File error #" + Trim(StrInt(err)) + " !");
    p.shell.HelpTopic = topic;
}

}  // namespace

void HelpDialogue(Program& p) { OpenPages(p, "vexal.hlp"); }
void TutorViewer(Program& p) { OpenPages(p, "vexal.tut"); }

}  // namespace tess
