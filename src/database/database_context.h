// The state of the open drawing and the settings it is edited with: the
// part of the program that the file operations use. Every layer above adds
// its own state to this (see the context of each folder); a restart of the
// program throws the whole object away.
#pragma once

#include "database/config.h"
#include "database/drawing_db.h"
#include "database/drawing_file.h"
#include "database/window_record.h"
#include "platform/machine.h"

namespace tess {

struct DatabaseContext {
    explicit DatabaseContext(Machine& machine) : m(machine) {}
    DatabaseContext(const DatabaseContext&) = delete;
    DatabaseContext& operator=(const DatabaseContext&) = delete;

    Machine& m;
    ConfigFile cfg;            // the live settings, written back at quit
    DatabaseTables tables;     // display lists, point buffers, layers, names
    CurrentAttributes attrs;   // copied into every new object
    DrawingDb db;              // the open drawing file and its writer
    DrawingFileState drawing;  // which file is open, and how
    WindowSet windows;         // the four windows stored in the drawing header
    TextSettings text;         // text and arrow scales, the selected font
    int UnitsMode = 0;         // measurement mode 0..43
};

// The record of window w (1..4).
inline WindowRecord& WindowAt(DatabaseContext& p, int w) {
    return p.windows.Window[static_cast<size_t>(w - 1)];
}
inline const WindowRecord& WindowAt(const DatabaseContext& p, int w) {
    return p.windows.Window[static_cast<size_t>(w - 1)];
}
// The current window's record.
inline WindowRecord& CurrentWindowRecord(DatabaseContext& p) {
    return p.windows.Window[static_cast<size_t>(p.windows.CurrentWindow - 1)];
}
inline const WindowRecord& CurrentWindowRecord(const DatabaseContext& p) {
    return p.windows.Window[static_cast<size_t>(p.windows.CurrentWindow - 1)];
}

// The colour (0..15) of one of the ten screen colour roles.
inline int RoleColour(const DatabaseContext& p, ColourRole r) { return p.cfg.Colours[r] & 15; }

}  // namespace tess
