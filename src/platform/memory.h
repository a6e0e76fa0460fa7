// What the host tells of the memory left to the program.
#pragma once

#include <cstdint>

namespace tess {

// Bytes of memory the program could still take: the host's available
// memory, held to the address-space limit when one is set; -1 when unknown.
int64_t FreeMemoryBytes();
// Bytes of stack left below the calling function; -1 when unknown.
int64_t FreeStackBytes();

}  // namespace tess
