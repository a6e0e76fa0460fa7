/*
 * Translates between characters, script key names and PC set-1 scan codes using two constant
 * tables: the character keys with their plain and shifted characters, and the named keys with the
 * character code each gives (0 for none). KeyForCharacter and CharacterForScan search these tables
 * one entry at a time. KeyByName strips an optional "Shift+" prefix and tries the named keys; a
 * one-character name then falls back to KeyForCharacter. Nothing is kept between calls.
 */
#include "platform/keymap.h"

#include <array>
#include <cctype>
#include <string>

namespace tess {
namespace {

struct CharKey {
    int scan;
    char plain;
    char shifted;
};

// The character keys of a US keyboard.
constexpr std::array<CharKey, 48> kCharKeys{{
    {2, '1', '!'},   {3, '2', '@'},   {4, '3', '#'},   {5, '4', '$'},  {6, '5', '%'},
    {7, '6', '^'},   {8, '7', '&'},   {9, '8', '*'},   {10, '9', '('}, {11, '0', ')'},
    {12, '-', '_'},  {13, '=', '+'},  {16, 'q', 'Q'},  {17, 'w', 'W'}, {18, 'e', 'E'},
    {19, 'r', 'R'},  {20, 't', 'T'},  {21, 'y', 'Y'},  {22, 'u', 'U'}, {23, 'i', 'I'},
    {24, 'o', 'O'},  {25, 'p', 'P'},  {26, '[', '{'},  {27, ']', '}'}, {30, 'a', 'A'},
    {31, 's', 'S'},  {32, 'd', 'D'},  {33, 'f', 'F'},  {34, 'g', 'G'}, {35, 'h', 'H'},
    {36, 'j', 'J'},  {37, 'k', 'K'},  {38, 'l', 'L'},  {39, ';', ':'}, {40, '\'', '"'},
    {41, '`', '~'},  {43, '\\', '|'}, {44, 'z', 'Z'},  {45, 'x', 'X'}, {46, 'c', 'C'},
    {47, 'v', 'V'},  {48, 'b', 'B'},  {49, 'n', 'N'},  {50, 'm', 'M'}, {51, ',', '<'},
    {52, '.', '>'},  {53, '/', '?'},  {57, ' ', ' '},
}};

struct NamedKey {
    const char* name;
    int scan;
    int ch;
};

constexpr std::array<NamedKey, 28> kNamedKeys{{
    {"Esc", scan::Esc, 27},       {"Enter", scan::Enter, 13},   {"Tab", scan::Tab, 9},
    {"Space", scan::Space, 32},   {"Backspace", scan::Backspace, 8},
    {"Up", scan::Up, 0},          {"Down", scan::Down, 0},      {"Left", scan::Left, 0},
    {"Right", scan::Right, 0},    {"PgUp", scan::PgUp, 0},      {"PgDn", scan::PgDn, 0},
    {"Home", scan::Home, 0},      {"End", scan::End, 0},        {"Ins", scan::Ins, 0},
    {"Del", scan::Del, 0},        {"F1", scan::F1, 0},          {"F2", scan::F2, 0},
    {"F3", scan::F3, 0},          {"F4", scan::F4, 0},          {"F5", scan::F5, 0},
    {"F6", scan::F6, 0},          {"F7", scan::F7, 0},          {"F8", scan::F8, 0},
    {"F9", scan::F9, 0},          {"F10", scan::F10, 0},        {"KpMinus", scan::KpMinus, '-'},
    {"KpPlus", scan::KpPlus, '+'}, {"KpStar", scan::KpStar, '*'},
}};

}  // namespace

// Within each entry the plain character is tested first, so the space key, which types ' ' either
// way, comes back without Shift. A character in neither column, such as a control or non-ASCII
// byte, gives nullopt.
std::optional<KeyStroke> KeyForCharacter(char c) {
    for (const CharKey& k : kCharKeys) {
        if (k.plain == c) return KeyStroke{{k.scan, static_cast<unsigned char>(c)}, false};
        if (k.shifted == c) return KeyStroke{{k.scan, static_cast<unsigned char>(c)}, true};
    }
    return std::nullopt;
}

// The character table is searched before the named one, so a scan code in both answers from its
// character entry; e.g. (30, true) gives 'A' and (2, false) gives '1'.
int CharacterForScan(int scanCode, bool shift) {
    for (const CharKey& k : kCharKeys)
        if (k.scan == scanCode) return static_cast<unsigned char>(shift ? k.shifted : k.plain);
    for (const NamedKey& k : kNamedKeys)
        if (k.scan == scanCode) return k.ch;
    return 0;
}

std::optional<KeyStroke> KeyByName(std::string_view name) {
    bool shift = false;
    // The name must be longer than the prefix, so "Shift+" alone is left whole, matches nothing
    // and yields nullopt.
    if (name.size() > 6 && name.substr(0, 6) == "Shift+") {
        shift = true;
        name.remove_prefix(6);
    }
    // Named keys are tried before single characters, so "Shift+Enter" keeps its code 13 and only
    // gains the shift flag.
    for (const NamedKey& k : kNamedKeys) {
        if (name == k.name) return KeyStroke{{k.scan, k.ch}, shift};
    }
    if (name.size() == 1) {
        auto stroke = KeyForCharacter(name[0]);
        if (!stroke) return std::nullopt;
        // E.g. "Shift+1": KeyForCharacter gives scan 2 unshifted, so ch becomes '!'. "Shift+!"
        // already comes back shifted and is left as it is.
        if (shift && !stroke->shift) {
            // Shift with a plain character gives its shifted character.
            stroke->key.ch = CharacterForScan(stroke->key.scan, true);
            stroke->shift = true;
        }
        return stroke;
    }
    return std::nullopt;
}

}  // namespace tess
