// The event script of a headless run: one command per line.
//
//   key NAME        a key (Esc, Enter, F1, KpMinus, "a", "Shift+Up", ...)
//   type TEXT       every character of TEXT as a key press
//   click X Y       left button pressed and released at screen pixel (X, Y)
//   rclick X Y      the same with the right button
//   move DX DY      mouse motion in mickeys
//   scroll on|off   Scroll Lock
//   wait SECONDS    advance the clock
//   shot FILE.png   save the screen as a PNG
//   text FILE.txt   save the text layer as UTF-8
//   window W H      the window takes the size W x H (a window only)
//   wshot FILE.png  save the window's picture as it shows it
//   fullscreen      switch to full screen and back, as Alt+Enter (a window only)
//
// Blank lines and lines starting with "#" are ignored.
#pragma once

#include <string>
#include <vector>

#include "platform/keymap.h"

namespace tess {

struct ScriptCommand {
    enum Kind { Key, Type, Click, RightClick, Move, Scroll, Wait, Shot, Text, WindowSize, WindowShot, FullScreen } kind = Key;
    int line = 0;
    std::vector<KeyStroke> keys;  // Key (one) and Type (several)
    int x = 0, y = 0;             // Click, RightClick, Move; WindowSize: width, height
    bool on = false;              // Scroll
    double seconds = 0;           // Wait
    std::string path;             // Shot, Text, WindowShot
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    std::string error;  // "line N: ..." when the script is bad
};

ScriptParseResult ParseScript(const std::string& text);
// Reads and parses a script file; a file that cannot be read is an error.
ScriptParseResult LoadScript(const std::string& hostPath);

}  // namespace tess
