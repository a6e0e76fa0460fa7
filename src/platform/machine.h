// Everything the program reaches of the machine, handed to it at start-up:
// the host (window or headless), the screen, the DOS view of the host files
// and the port mapping. It outlives a restart of the program.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/files.h"
#include "platform/host.h"
#include "platform/ports.h"
#include "platform/screen.h"

namespace tess {

// The least memory the display list is given before its pages spill to page
// files, whatever the machine reports.
inline constexpr int64_t kLeastListMemory = int64_t{32} << 20;

// Bytes of display list kept in memory: exactly `givenMb` megabytes when the
// user chose (--list-memory), otherwise a quarter of the memory the system
// reported available at start-up (`availableBytes`, 0 or less when it is not
// known), never less than kLeastListMemory.
inline int64_t ListMemoryBudget(std::optional<int64_t> givenMb, int64_t availableBytes) {
    if (givenMb) return *givenMb << 20;
    const int64_t quarter = availableBytes > 0 ? availableBytes / 4 : 0;
    return quarter > kLeastListMemory ? quarter : kLeastListMemory;
}

struct Machine {
    Host& host;
    Screen screen;
    DosFileSystem fs;
    PortMap ports;
    // Bytes of display list kept in memory (ListMemoryBudget).
    int64_t listMemory = kLeastListMemory;
    // Where the files shipped with the program (help pages) are found.
    std::string programDir = ExecutableDirectory();
};

}  // namespace tess
