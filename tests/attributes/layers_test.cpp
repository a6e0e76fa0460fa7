/*
 * Tests of the layer menu items on a new drawing. LayerRig writes the given records into the
 * drawing's layer file, sets the current layer and loads the layer list. A scripted stream of keys
 * and text then drives each item. File flushes the layer file and reads it back, so each result is
 * compared byte for byte.
 */
#include <gtest/gtest.h>

#include <string>

#include "attributes/attributes.h"
#include "database/layer_file.h"
#include "shell/program.h"
#include "support/test_support.h"
#include "ui/file_picker.h"

namespace tess {
namespace {

// A new drawing D with the layers named, each "X" or "-".
struct LayerRig : test::ProgramRig {
    LayerRig(const std::string& script, const std::vector<LayerRecord>& layers, int current)
        : ProgramRig(script) {
        NewDrawing("D");
        for (size_t k = 0; k < layers.size(); ++k)
            EXPECT_EQ(WriteLayerRecord(p.drawing.LayerFile, static_cast<int>(k + 1), layers[k]), 0);
        p.attrs.CurLayer = static_cast<int16_t>(current);
        LoadLayerList(p);
    }
    std::string File() {
        // The flush comes first so that what the items wrote has reached the host file before it
        // is read.
        p.drawing.LayerFile.Flush();
        return test::ReadHostFile(dir + "/D.lyr");
    }
};

// A record as the file holds it: the name padded with blanks to 15 characters, then the state
// character. Record("Base", 'X') is therefore 16 characters long.
std::string Record(const std::string& name, char state) {
    std::string r = name;
    r.resize(15, ' ');
    return r + state;
}

TEST(LayerItems, SelectShowsTheCurrentLayerWhateverTheOutcome) {
    // Layer 2 is current, though hidden in the file; the list is left with Esc.
    LayerRig r("key Esc\n", {{"Base", 'X'}, {"Walls", '-'}}, 2);
    r.p.tables.LayerStates.State[2] = kLayerHidden;
    SelectLayerItem(r.p);
    // Layer 2 becomes visible both in the state table and in the file, even though the list was
    // left with Esc.
    EXPECT_EQ(r.p.tables.LayerStates.State[2], kLayerVisible);
    EXPECT_EQ(r.File(), Record("Base", 'X') + Record("Walls", 'X'));
    EXPECT_EQ(r.p.attrs.CurLayer, 2);
}

TEST(LayerItems, CreateAppendsAVisibleLayerAndMakesItCurrentUpTo256) {
    LayerRig r("type Roof\nkey Enter\n", {{"Base", 'X'}}, 1);
    CreateLayerItem(r.p);
    EXPECT_EQ(r.File(), Record("Base", 'X') + Record("Roof", 'X'));
    EXPECT_EQ(r.p.attrs.CurLayer, 2);
    // The current layer name is held padded to 15 characters, as in the file.
    EXPECT_EQ(r.p.drawing.CurLayerName, "Roof" + std::string(11, ' '));

    // With 256 layers a 257th is refused with a message, nothing written.
    std::vector<LayerRecord> full(kMaxLayers, LayerRecord{"L", 'X'});
    // The script ends with an Enter after the refusal message; the message text is then looked for
    // in msg.txt.
    LayerRig f("type Extra\nkey Enter\ntext $D/msg.txt\nkey Enter\n", full, 3);
    const std::string before = f.File();
    CreateLayerItem(f.p);
    EXPECT_EQ(f.File(), before);
    EXPECT_EQ(f.p.attrs.CurLayer, 3);
    EXPECT_NE(test::ReadHostFile(f.dir + "/msg.txt").find("More than 256 layers !"), std::string::npos);
}

TEST(LayerItems, RenamingAHiddenLayerMakesItVisibleAndCurrent) {
    // The list opens on layer 1; Down and Enter choose layer 2.
    LayerRig r("key Down\nkey Enter\ntype Attic\nkey Enter\n", {{"Base", 'X'}, {"Walls", '-'}}, 1);
    ChangeLayerItem(r.p);
    EXPECT_EQ(r.p.attrs.CurLayer, 2);
    EXPECT_EQ(r.File(), Record("Base", 'X') + Record("Attic", 'X'));
    EXPECT_EQ(r.p.tables.LayerStates.State[2], kLayerVisible);
}

TEST(LayerItems, LockTogglesOtherLayersButNeverTheCurrentOne) {
    // Enter on Base, the current layer, changes nothing. Down and Enter toggle Walls to hidden,
    // and Esc leaves the list.
    LayerRig r("key Enter\nkey Down\nkey Enter\nkey Esc\n", {{"Base", 'X'}, {"Walls", 'X'}}, 1);
    LockLayerItem(r.p);
    EXPECT_EQ(r.File(), Record("Base", 'X') + Record("Walls", '-'));
    EXPECT_EQ(r.p.tables.LayerStates.State[2], kLayerHidden);
}

}  // namespace
}  // namespace tess
