#include "help/help.h"

#include <string>

#include "database/numerics.h"
#include "platform/files.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// Opens a page file to see that it is there; reports a missing one. The
// page viewer itself comes with the help pages.
void OpenPages(UiContext& p, const char* name) {
    HostFile f;
    int err = f.Open(p.m.fs, name, OpenMode::Read);
    if (err == 0) return;
    // Help must not open itself again from its own messages.
    int topic = p.ui.HelpTopic;
    p.ui.HelpTopic = helptopic::None;
    ShowMessage(p, "File error #" + Trim(StrInt(err)) + " !");
    p.ui.HelpTopic = topic;
}

}  // namespace

void HelpDialogue(UiContext& p) { OpenPages(p, "vexal.hlp"); }
void TutorViewer(UiContext& p) { OpenPages(p, "vexal.tut"); }

}  // namespace tess
