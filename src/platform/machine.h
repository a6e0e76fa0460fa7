// Everything the program reaches of the machine, handed to it at start-up:
// the host (window or headless), the screen, the DOS view of the host files
// and the port mapping. It outlives a restart of the program.
#pragma once

#include "platform/files.h"
#include "platform/host.h"
#include "platform/ports.h"
#include "platform/screen.h"

namespace tess {

struct Machine {
    Host& host;
    Screen screen;
    DosFileSystem fs;
    PortMap ports;
    // Where the files shipped with the program (help pages) are found.
    std::string programDir = ExecutableDirectory();
};

}  // namespace tess
