// The layer file that goes with a drawing: record k (from 1) describes layer
// k in 16 bytes, a 15-character blank-padded name and a state character,
// "X" visible or "-" hidden. The number of layers is the length / 16.
#pragma once

#include <cstdint>
#include <string>

#include "database/drawing_db.h"

namespace tess {

inline constexpr int kLayerRecordBytes = 16;
inline constexpr int kLayerNameChars = 15;
inline constexpr const char* kFirstLayerName = "No name";

struct LayerRecord {
    std::string Name;  // 15 characters
    char State = 'X';
};

// Whole records in the file.
int LayerCount(const BinFile& f);

// Record k (1-based). A record cut by the end of the file reads as blanks.
int ReadLayerRecord(BinFile& f, int k, LayerRecord& rec);
int WriteLayerRecord(BinFile& f, int k, const LayerRecord& rec);

// What loading the layer list gives.
struct LayerList {
    int Count = 0;              // layers listed
    std::string CurLayerName;   // 14 characters blank-padded to 15
};

// Loads the layer list of an open layer file: an empty file first gets the
// record "No name" / "X" and curLayer becomes 1. Entry k of `entries` is the
// first 14 characters of the name, the state and the end marker; `states`
// gets each layer's state character. The current layer always counts as
// visible (the file is not changed); a current layer outside the file
// becomes 1. Answers 0 or the file error.
int ReadLayerList(BinFile& f, int16_t& curLayer, LayerStates& states, DirEntries& entries,
                  LayerList& out);

// Turns layer k's state "X" into "-" and anything else into "X". The current
// layer and layers beyond the file are left alone (answer 0, nothing done).
int ToggleLayerState(BinFile& f, int k, int curLayer);

}  // namespace tess
