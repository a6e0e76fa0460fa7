/*
 * Turns the text of an event script into a list of commands, one line at a time, keeping each
 * command's line number. Blank lines and lines starting with "#" are skipped, and each other line
 * starts with a verb that picks which fields of the command are filled. The first bad line stops
 * parsing: the result then has no commands and an error naming that line. LoadScript reads a whole
 * file and hands its text to ParseScript.
 */
#include "platform/headless/script.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "platform/stdcompat.h"

namespace tess {
namespace {

// Blanks and tabs are cut from both ends, but "\r" only from the end, so a line with CRLF endings
// parses like one with LF endings.
std::string_view TrimView(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Splits off the first word of a line.
std::string_view NextWord(std::string_view& rest) {
    rest = TrimView(rest);
    // For "click 10 20" the word is "click" and rest keeps " 10 20"; the next call trims the
    // leading blank.
    size_t end = rest.find_first_of(" \t");
    std::string_view word = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
    return word;
}

bool ParseInt(std::string_view s, int& v) {
    if (s.empty()) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole string must be a number, so "12x" fails; a value that overflows int also fails,
    // because from_chars then reports an error.
    return ec == std::errc{} && p == s.data() + s.size();
}

bool ParseSeconds(std::string_view s, double& v) {
    if (s.empty()) return false;
    // A wait must lie in [0, 86400): never negative and shorter than one day.
    return ParseDecimal(s, v) && v >= 0 && v < 86400;
}

}  // namespace

ScriptParseResult ParseScript(const std::string& text) {
    ScriptParseResult result;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // The result is returned by value with its commands cleared, so a bad script never yields only
    // part of its commands.
    auto fail = [&](const std::string& why) {
        result.error = "line " + std::to_string(lineNo) + ": " + why;
        result.commands.clear();
        return result;
    };
    while (std::getline(in, raw)) {
        ++lineNo;
        std::string_view line = TrimView(raw);
        if (line.empty() || line.front() == '#') continue;
        std::string_view rest = line;
        std::string_view verb = NextWord(rest);
        ScriptCommand cmd;
        cmd.line = lineNo;
        if (verb == "key") {
            std::string_view name = TrimView(rest);
            auto stroke = KeyByName(name);
            if (!stroke) return fail("unknown key \"" + std::string(name) + "\"");
            cmd.kind = ScriptCommand::Key;
            cmd.keys.push_back(*stroke);
        } else if (verb == "type") {
            // The text is the rest of the raw line after one separating
            // blank, trailing blanks included.
            std::string_view t = std::string_view(raw).substr(raw.find("type") + 4);
            // Only one separator is dropped: "type  a" types a blank and then "a".
            if (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
            while (!t.empty() && t.back() == '\r') t.remove_suffix(1);
            if (t.empty()) return fail("type needs a text");
            cmd.kind = ScriptCommand::Type;
            for (char c : t) {
                auto stroke = KeyForCharacter(c);
                if (!stroke) return fail(std::string("cannot type character code ") +
                                         std::to_string(static_cast<unsigned char>(c)));
                cmd.keys.push_back(*stroke);
            }
        } else if (verb == "click" || verb == "rclick" || verb == "move") {
            std::string_view a = NextWord(rest), b = NextWord(rest);
            if (!ParseInt(a, cmd.x) || !ParseInt(b, cmd.y) || !TrimView(rest).empty())
                return fail(std::string(verb) + " needs two whole numbers");
            // Move coordinates are relative motion and may be negative; only clicks are held to
            // the 640 x 480 screen.
            if (verb != "move" && (cmd.x < 0 || cmd.y < 0 || cmd.x > 639 || cmd.y > 479))
                return fail("click position outside the screen");
            cmd.kind = verb == "click" ? ScriptCommand::Click
                       : verb == "rclick" ? ScriptCommand::RightClick
                                          : ScriptCommand::Move;
        } else if (verb == "scroll") {
            std::string_view a = NextWord(rest);
            if ((a != "on" && a != "off") || !TrimView(rest).empty())
                return fail("scroll needs on or off");
            cmd.kind = ScriptCommand::Scroll;
            cmd.on = a == "on";
        } else if (verb == "wait") {
            std::string_view a = NextWord(rest);
            if (!ParseSeconds(a, cmd.seconds) || !TrimView(rest).empty())
                return fail("wait needs a number of seconds");
            cmd.kind = ScriptCommand::Wait;
        } else if (verb == "window") {
            std::string_view a = NextWord(rest), b = NextWord(rest);
            // Width and height must each be 1 to 16384 pixels.
            if (!ParseInt(a, cmd.x) || !ParseInt(b, cmd.y) || !TrimView(rest).empty() || cmd.x < 1 ||
                cmd.y < 1 || cmd.x > 16384 || cmd.y > 16384)
                return fail("window needs a width and a height in pixels");
            cmd.kind = ScriptCommand::WindowSize;
        } else if (verb == "fullscreen") {
            if (!TrimView(rest).empty()) return fail("fullscreen takes no argument");
            cmd.kind = ScriptCommand::FullScreen;
        } else if (verb == "shot" || verb == "text" || verb == "wshot") {
            std::string_view path = TrimView(rest);
            if (path.empty()) return fail(std::string(verb) + " needs a file name");
            cmd.kind = verb == "shot" ? ScriptCommand::Shot
                       : verb == "text" ? ScriptCommand::Text
                                        : ScriptCommand::WindowShot;
            cmd.path = std::string(path);
        } else {
            return fail("unknown command \"" + std::string(verb) + "\"");
        }
        result.commands.push_back(std::move(cmd));
    }
    return result;
}

ScriptParseResult LoadScript(const std::string& hostPath) {
    // Binary mode keeps any "\r" at line ends for TrimView and the type branch to strip.
    std::ifstream f(hostPath, std::ios::binary);
    if (!f) {
        ScriptParseResult r;
        r.error = "cannot read the script " + hostPath;
        return r;
    }
    std::ostringstream ss;
    ss << f.rdbuf();
    return ParseScript(ss.str());
}

}  // namespace tess
