// Printer and serial ports as binary output streams.
//
// LPT1..LPT3 and COM1..COM4 (PRN and AUX stand for LPT1 and COM1) can each be
// mapped to a host file, a device, or a command that receives the bytes on
// its standard input ("|lpr -o raw"). Files and devices are opened for
// appending; a relative path is taken from the start directory. An unmapped
// port appends to a file named after the port ("lpt1.out") in the start
// directory. A failed write is reported, which is how an off-line printer
// shows itself.
//
// Opening a command makes the process ignore SIGPIPE, so that a command that
// has gone away shows as a write error instead of ending the program.
#pragma once

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <string_view>

namespace tess {

struct PortMap {
    std::string startDir;                   // host directory for unmapped ports
    std::map<std::string, std::string> targets;  // "LPT1" -> target
};

// Port name in its canonical form ("LPT1"), or empty when it is not a port.
std::string CanonicalPortName(std::string_view name);
// Adds "NAME=TARGET"; false when NAME is not a port or TARGET is empty.
bool MapPort(PortMap& map, std::string_view spec);
// Reads TESSARINE_LPT1 .. TESSARINE_COM4 from the environment.
void MapPortsFromEnvironment(PortMap& map);

class PortStream {
public:
    PortStream() = default;
    ~PortStream();
    PortStream(const PortStream&) = delete;
    PortStream& operator=(const PortStream&) = delete;

    // Error 0, or 52 for an unknown port name, 57 when the target cannot be opened.
    int Open(const PortMap& map, std::string_view port);
    // Error 57 (device I/O error) when the bytes could not all be written.
    // Bytes for a command are buffered; a failure may show at a later Write
    // or at Close.
    int Write(const void* data, size_t n);
    // Error 57 when a write failed or the command ended with a non-zero status.
    int Close();
    bool IsOpen() const;

private:
    int fd_ = -1;
    FILE* pipe_ = nullptr;
    bool failed_ = false;  // a write failed; Close reports it again
};

// Free memory and free stack in bytes as the host tells them; expanded memory
// does not exist here (0). Free memory is what the kernel reports as
// available; free stack is the stack limit less the stack in use (the free
// memory when the stack is unlimited).
struct MemoryInfo {
    int64_t freeMemory = 0;
    int64_t freeStack = 0;
    int64_t freeExpanded = 0;
};
MemoryInfo QueryMemory();

}  // namespace tess
