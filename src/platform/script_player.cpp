/*
 * Runs script commands in order until one feeds the input state or advances the clock, then
 * returns true so the caller can react. Screenshots, text dumps and window actions run at once,
 * and the loop goes on to the next command. The player's `next` index carries the position from
 * one call to the next.
 */
#include "platform/script_player.h"

namespace tess {

bool PlayUntilEvent(ScriptPlayer& p, InputState& in, const Screen& s, double& clock,
                    const WindowActions& window) {
    in.width = Screen::kWidth;
    in.height = s.height;
    while (!p.Done()) {
        // `next` moves past the command before it runs, so a command that throws is not run again
        // on the next call.
        const ScriptCommand& c = p.commands[p.next++];
        switch (c.kind) {
            case ScriptCommand::Key:
            case ScriptCommand::Type:
                for (const KeyStroke& k : c.keys) in.keys.push_back(k);
                return true;
            case ScriptCommand::Click:
            case ScriptCommand::RightClick:
                MovePointer(in, c.x, c.y);
                // A click only sets the latched bit and leaves `buttonsHeld` alone.
                in.buttonsLatched |= c.kind == ScriptCommand::Click ? kLeftButton : kRightButton;
                return true;
            case ScriptCommand::Move:
                in.mickeysX += c.x;
                in.mickeysY += c.y;
                // A move of (3,-2) from (100,50) asks for (103,48).
                MovePointer(in, in.mouseX + c.x, in.mouseY + c.y);
                return true;
            case ScriptCommand::Scroll:
                in.scrollLock = c.on;
                return true;
            case ScriptCommand::Wait:
                clock += c.seconds;
                // The clock wraps at a day: 86390 plus a wait of 20 gives 10.
                if (clock >= 86400) clock -= 86400;
                return true;
            case ScriptCommand::Shot:
                if (!SaveScreenPng(s, c.path))
                    throw ScriptFailed("line " + std::to_string(c.line) + ": cannot write " + c.path);
                break;
            case ScriptCommand::Text:
                if (!SaveScreenText(s, c.path))
                    throw ScriptFailed("line " + std::to_string(c.line) + ": cannot write " + c.path);
                break;
            case ScriptCommand::WindowSize:
                if (window.resize) window.resize(c.x, c.y);
                break;
            case ScriptCommand::FullScreen:
                if (window.fullscreen) window.fullscreen();
                break;
            case ScriptCommand::WindowShot:
                // Uses the window's own picture when one is given, and the screen otherwise.
                if (!(window.shot ? window.shot(c.path) : SaveScreenPng(s, c.path)))
                    throw ScriptFailed("line " + std::to_string(c.line) + ": cannot write " + c.path);
                break;
        }
    }
    return false;
}

}  // namespace tess
