// Everything the program reaches of the machine, handed to it at start-up:
// the host (window or headless), the screen, the DOS view of the host files
// and the port mapping. It outlives a restart of the program.
#pragma once

#include <cstdint>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/ports.h"
#include "platform/screen.h"

namespace tess {

// Memory the display list may take before its pages spill to page files.
inline constexpr int64_t kDefaultListMemory = int64_t{32} << 20;

struct Machine {
    Host& host;
    Screen screen;
    DosFileSystem fs;
    PortMap ports;
    // Bytes of display list kept in memory (the --list-memory setting).
    int64_t listMemory = kDefaultListMemory;
    // Where the files shipped with the program (help pages) are found.
    std::string programDir = ExecutableDirectory();
};

}  // namespace tess
