#include <string>

#include "attributes/attributes.h"
#include "construction/edit_context.h"
#include "database/layer_file.h"
#include "ui/file_picker.h"
#include "ui/prompt.h"

namespace tess {
namespace {

// Marks the current layer visible in memory and in the layer file: the
// current layer is always shown.
void ShowCurrentLayer(EditContext& p) {
    const int k = p.attrs.CurLayer;
    if (k < 1 || k > kMaxLayers) return;
    p.tables.LayerStates.State[static_cast<size_t>(k)] = kLayerVisible;
    BinFile& f = p.drawing.LayerFile;
    if (k > LayerCount(f)) return;
    f.ClearError();
    f.Seek(int64_t{kLayerRecordBytes} * k);
    f.WriteBytes("X");
    f.Flush();
    const int err = f.error;
    f.ClearError();
    if (err) ShowFileError(p, err);
}

int PickLayer(EditContext& p, const char* prompt, int mode) {
    PushPrompt(p, std::string(prompt) + kListMark);
    const int chosen = FilePicker(p, mode);
    PopPrompt(p);
    return chosen;
}

// The list loaded again, so the status line shows the current layer's name.
void ReloadLayers(EditContext& p) { LoadLayerList(p); }

}  // namespace

void SelectLayerItem(EditContext& p) {
    PickLayer(p, "Select layer to use ", picker::LayerSelect);
    ShowCurrentLayer(p);
}

void CreateLayerItem(EditContext& p) {
    bool cancelled = false;
    const std::string name = AskLine(p, "Layer name >", 15, "", cancelled);
    if (cancelled) return;
    BinFile& f = p.drawing.LayerFile;
    const int count = LayerCount(f);
    if (count >= kMaxLayers) {
        ShowMessage(p, "More than 256 layers !");
        return;
    }
    // The new record follows the last whole one (a cut record at the end of
    // the file is no layer and is written over).
    const int k = count + 1;
    if (int err = WriteLayerRecord(f, k, {name, 'X'})) {
        f.ClearError();
        ShowFileError(p, err);
        return;
    }
    p.attrs.CurLayer = static_cast<int16_t>(k);
    ReloadLayers(p);
}

void LockLayerItem(EditContext& p) {
    PickLayer(p, "Select layer to lock ", picker::LayerLock);
}

void ChangeLayerItem(EditContext& p) {
    if (!PickLayer(p, "Select layer for name change ", picker::LayerSelect)) return;
    bool cancelled = false;
    const std::string name = AskLine(p, "New name >", 15, "", cancelled);
    if (cancelled) return;
    const int k = p.attrs.CurLayer;
    if (int err = WriteLayerRecord(p.drawing.LayerFile, k, {name, 'X'})) {
        p.drawing.LayerFile.ClearError();
        ShowFileError(p, err);
        return;
    }
    p.tables.LayerStates.State[static_cast<size_t>(k)] = kLayerVisible;
    ReloadLayers(p);
}

}  // namespace tess
