// The readable descriptions the build turns into sample driver files: one
// field a line, NAME = VALUE; lines starting with "#" and blank lines are
// ignored.
#pragma once

#include <fstream>
#include <iostream>
#include <map>
#include <string>

namespace tools {

inline std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// Reads the fields of a description; false, after a message naming the file
// and line, when it cannot be read or a line is not NAME = VALUE.
inline bool ReadDescription(const char* tool, const char* path, std::map<std::string, std::string>& fields) {
    std::ifstream in(path);
    if (!in) {
        std::cerr << tool << ": cannot read " << path << "\n";
        return false;
    }
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        const std::string t = Trimmed(line);
        if (t.empty() || t[0] == '#') continue;
        const size_t eq = t.find('=');
        if (eq == std::string::npos) {
            std::cerr << path << ":" << n << ": expected NAME = VALUE\n";
            return false;
        }
        fields[Trimmed(t.substr(0, eq))] = Trimmed(t.substr(eq + 1));
    }
    return true;
}

}  // namespace tools
