// The seam between the program and the machine it runs on: presenting the
// screen, the keyboard, the mouse and the clock.
//
// Two back ends implement it: a desktop window (SDL2) and a headless one that
// plays a script of events. Everything above this header sees only `Host`.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace tess {

// PC set-1 scan codes of the keys the program knows.
namespace scan {
inline constexpr int Esc = 1, Backspace = 14, Tab = 15, Enter = 28, KpStar = 55, Space = 57;
inline constexpr int F1 = 59, F2 = 60, F3 = 61, F4 = 62, F5 = 63, F6 = 64, F7 = 65, F8 = 66,
                     F9 = 67, F10 = 68;
inline constexpr int Home = 71, Up = 72, PgUp = 73, KpMinus = 74, Left = 75, Right = 77,
                     KpPlus = 78, End = 79, Down = 80, PgDn = 81, Ins = 82, Del = 83;
}  // namespace scan

struct KeyPress {
    int scan = 0;   // set-1 scan code
    int ch = 0;     // character code (code page 437), 0 for keys without one
};

// Mouse buttons: bit 0 left, bit 1 right.
inline constexpr int kLeftButton = 1, kRightButton = 2;

// Raised by the headless back end when the program waits for input and the
// script has no more events. Files are closed as it unwinds.
struct ScriptExhausted : std::runtime_error {
    ScriptExhausted() : std::runtime_error("script ran out of events") {}
};
// Raised when the user closes the window; the program ends as a confirmed quit.
struct WindowClosed : std::runtime_error {
    WindowClosed() : std::runtime_error("window closed") {}
};
// Raised when a script command cannot be carried out (a screenshot that
// cannot be written); the run stops with the message.
struct ScriptFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Host {
public:
    virtual ~Host() = default;

    // Shows the screen if it changed. Called by the program whenever it
    // would wait; cheap when nothing changed.
    virtual void Present(Screen& s) = 0;
    // Waits briefly for something to happen (a key, the mouse, time). The
    // window back end sleeps up to a few milliseconds; the headless one
    // plays the next script line. Presents the screen first.
    virtual void Idle(Screen& s) = 0;

    // Keyboard.
    virtual bool KeyAvailable(Screen& s) = 0;
    // Next key; waits (through Idle) when none is pending.
    virtual KeyPress ReadKey(Screen& s) = 0;
    virtual bool ShiftDown() = 0;
    virtual bool ScrollLock() = 0;
    virtual void FlushKeys() = 0;

    // Mouse. Positions are screen pixels.
    virtual bool MouseReset() = 0;  // true when a mouse is present
    virtual void ShowPointer(bool shown) = 0;
    virtual void MousePosition(int& x, int& y) = 0;
    virtual void SetMousePosition(int x, int y) = 0;
    // Buttons held now, or pressed since the last read (a click between two
    // reads is seen once).
    virtual int MouseButtons() = 0;
    // Buttons pressed since the last read only (each click once, a held
    // button not again).
    virtual int MousePresses() = 0;
    // Motion in mickeys since the last read.
    virtual void MouseMotion(int& dx, int& dy) = 0;

    // Seconds since midnight.
    virtual double Clock() = 0;
    // Lets the given time pass (a short pause after a mouse button).
    virtual void Pause(Screen& s, double seconds) = 0;

    virtual bool Headless() const = 0;
};

// Writes the screen through its palette as an 8-bit RGB PNG. False on failure.
bool SaveScreenPng(const Screen& s, const std::string& hostPath);
// A raster through a palette (0xRRGGBB per attribute) as the bytes of an
// 8-bit RGB PNG. False on failure.
bool EncodeRasterPng(const Raster& r, const std::array<uint32_t, 16>& rgb, std::string& out);
// Pixels 0xRRGGBB, row by row, as the bytes of an 8-bit RGB PNG.
bool EncodeRgbPng(int width, int height, const std::vector<uint32_t>& xrgb, std::string& out);
// Writes the text layer, one line per text row, as UTF-8. False on failure.
bool SaveScreenText(const Screen& s, const std::string& hostPath);

}  // namespace tess
