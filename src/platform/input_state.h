// Keyboard and mouse state shared by both back ends: a queue of key presses,
// the modifier states, the pointer and the buttons. A back end fills it from
// its source of events; the program reads it through `Host`.
#pragma once

#include <deque>

#include "platform/host.h"
#include "platform/keymap.h"

namespace tess {

struct InputState {
    std::deque<KeyStroke> keys;
    bool shiftOfLastKey = false;
    bool scrollLock = false;

    int mouseX = 0, mouseY = 0;
    int buttonsHeld = 0;
    int buttonsLatched = 0;  // pressed since the last read
    int mickeysX = 0, mickeysY = 0;
    bool pointerShown = false;

    // Screen size the pointer is kept inside.
    int width = 640, height = 480;
};

inline KeyPress TakeKey(InputState& in) {
    KeyStroke k = in.keys.front();
    in.keys.pop_front();
    in.shiftOfLastKey = k.shift;
    return k.key;
}

inline int TakeButtons(InputState& in) {
    int b = in.buttonsHeld | in.buttonsLatched;
    in.buttonsLatched = 0;
    return b;
}

inline int TakePresses(InputState& in) {
    int b = in.buttonsLatched;
    in.buttonsLatched = 0;
    return b;
}

inline void TakeMotion(InputState& in, int& dx, int& dy) {
    dx = in.mickeysX;
    dy = in.mickeysY;
    in.mickeysX = in.mickeysY = 0;
}

// A mouse reset: no click waiting, no motion, the pointer hidden.
inline void ResetMouse(InputState& in) {
    in.buttonsLatched = 0;
    in.mickeysX = in.mickeysY = 0;
    in.pointerShown = false;
}

inline void MovePointer(InputState& in, int x, int y) {
    in.mouseX = x < 0 ? 0 : (x >= in.width ? in.width - 1 : x);
    in.mouseY = y < 0 ? 0 : (y >= in.height ? in.height - 1 : y);
}

// True when a key is waiting that the program has not read yet. Mouse
// motion and clicks do not count: a program that is not using the mouse
// never reads them, and one that is reads them at every poll.
inline bool EventPending(const InputState& in) { return !in.keys.empty(); }

}  // namespace tess
