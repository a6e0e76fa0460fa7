// US keyboard layout in PC set-1 scan codes: which key makes which character.
#pragma once

#include <optional>
#include <string_view>

#include "platform/host.h"

namespace tess {

struct KeyStroke {
    KeyPress key;
    bool shift = false;
};

// The key that types a printable character (32..126) on a US keyboard.
std::optional<KeyStroke> KeyForCharacter(char c);
// The character a key gives with or without Shift (0 when it gives none).
int CharacterForScan(int scanCode, bool shift);
// A named key of the script format: "Esc", "Enter", "F1", "KpMinus", "Up",
// or a single printable character.
std::optional<KeyStroke> KeyByName(std::string_view name);

}  // namespace tess
