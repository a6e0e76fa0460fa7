// Help and tutor pages, opened by F1 and F2 and by the Help menu.
#pragma once

namespace tess {

struct UiContext;

// F1: the help dialogue for the current HelpTopic.
void HelpDialogue(UiContext& p);
// F2: the tutor at the page last read.
void TutorViewer(UiContext& p);

}  // namespace tess
