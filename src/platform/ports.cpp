// Printer and serial ports as host files, devices or commands; memory figures.
#include "platform/ports.h"

#include "platform/files.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace tess {

namespace {

constexpr const char* kPorts[] = {"LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3", "COM4"};

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

// E.g. " prn: " is trimmed to "prn:", loses one trailing colon, is upper-cased to "PRN" and
// returned as "LPT1". A name outside the list gives the empty string.
std::string CanonicalPortName(std::string_view name) {
    name = Trim(name);
    if (!name.empty() && name.back() == ':') name.remove_suffix(1);
    std::string up;
    for (char c : name) up += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    if (up == "PRN") return "LPT1";
    if (up == "AUX") return "COM1";
    for (const char* p : kPorts)
        if (up == p) return up;
    return {};
}

bool MapPort(PortMap& map, std::string_view spec) {
    // The split is at the first '=', so the target may itself hold '='. Mapping a port again
    // replaces its earlier target.
    size_t eq = spec.find('=');
    if (eq == std::string_view::npos) return false;
    std::string port = CanonicalPortName(spec.substr(0, eq));
    std::string_view target = Trim(spec.substr(eq + 1));
    if (port.empty() || target.empty()) return false;
    map.targets[port] = std::string(target);
    return true;
}

void MapPortsFromEnvironment(PortMap& map) {
    for (const char* p : kPorts) {
        const char* v = std::getenv((std::string("TESSARINE_") + p).c_str());
        // An unset or empty variable leaves any mapping already in the map; a set one replaces it.
        if (v && *v) map.targets[p] = v;
    }
}

PortStream::~PortStream() { Close(); }

bool PortStream::IsOpen() const { return fd_ >= 0 || pipe_ != nullptr; }

int PortStream::Open(const PortMap& map, std::string_view port) {
    // Any stream already open is closed first, and the error that close reports is dropped.
    Close();
    failed_ = false;
    std::string name = CanonicalPortName(port);
    if (name.empty()) return fileerr::BadFileNumber;

    std::string target;
    auto it = map.targets.find(name);
    if (it != map.targets.end()) {
        target = it->second;
    } else {
        std::string lower;
        for (char c : name) lower += char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        // An unmapped port writes to its lower-cased name plus ".out", e.g. COM3 to "com3.out",
        // joined below to the start directory.
        target = lower + ".out";
    }

    if (!target.empty() && target[0] == '|') {
        // The command must start with the usual SIGPIPE disposition; this
        // process ignores it so that a vanished reader gives a write error.
        std::signal(SIGPIPE, SIG_DFL);
        // The '|' is skipped and the rest goes to the shell; the "e" mode asks glibc for
        // close-on-exec on the pipe. From the next line on, the whole process ignores SIGPIPE,
        // whatever disposition it had before.
        pipe_ = ::popen(target.c_str() + 1, "we");
        std::signal(SIGPIPE, SIG_IGN);
        return pipe_ ? 0 : fileerr::DeviceIo;
    }

    // A NUL inside the target would cut the path short at c_str, so such a target is refused.
    if (target.empty() || target.find('\0') != std::string::npos) return fileerr::DeviceIo;
    // A relative target is joined to startDir with exactly one '/'. With no startDir it stays
    // relative to the current directory.
    if (target[0] != '/' && !map.startDir.empty())
        target = map.startDir + (map.startDir.back() == '/' ? "" : "/") + target;
    int fd;
    do fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return fileerr::DeviceIo;
    fd_ = fd;
    return 0;
}

int PortStream::Write(const void* data, size_t n) {
    if (pipe_) {
        // Once a command write has failed, every later Write reports the error too, because
        // failed_ stays set until Close.
        if (n > 0 && std::fwrite(data, 1, n, pipe_) != n) failed_ = true;
        return failed_ ? fileerr::DeviceIo : 0;
    }
    if (fd_ < 0) return fileerr::BadFileNumber;
    auto* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t r = ::write(fd_, p, n);
        if (r < 0 && errno == EINTR) continue;
        // A write of zero bytes counts as a failure, so the loop cannot spin. A partial write
        // advances p and n and the rest is retried.
        if (r <= 0) {
            failed_ = true;
            return fileerr::DeviceIo;
        }
        p += r;
        n -= size_t(r);
    }
    return 0;
}

int PortStream::Close() {
    int err = 0;
    if (pipe_) {
        if (std::fflush(pipe_) != 0) failed_ = true;
        int status = ::pclose(pipe_);
        pipe_ = nullptr;
        // A command counts as failed when the flush or pclose fails, when it ended by a signal, or
        // when it exits non-zero.
        if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) failed_ = true;
        if (failed_) err = fileerr::DeviceIo;
    } else if (fd_ >= 0) {
        // EINTR from close is not counted as a failure, and the descriptor is not closed again.
        if (::close(fd_) != 0 && errno != EINTR) failed_ = true;
        fd_ = -1;
        if (failed_) err = fileerr::DeviceIo;
    }
    failed_ = false;
    return err;
}

namespace {

// A figure from /proc/meminfo in bytes, -1 when missing.
int64_t MemInfo(const char* key) {
    FILE* f = std::fopen("/proc/meminfo", "re");
    if (!f) return -1;
    char line[256];
    int64_t value = -1;
    size_t keyLen = std::strlen(key);
    while (std::fgets(line, sizeof line, f)) {
        // The key must be followed directly by ':', so a key that is only a prefix of another does
        // not match. The figure is in KiB.
        if (std::strncmp(line, key, keyLen) == 0 && line[keyLen] == ':') {
            value = std::strtoll(line + keyLen + 1, nullptr, 10) * 1024;
            break;
        }
    }
    std::fclose(f);
    return value;
}

// Bytes of the main thread's stack in use below its top, 0 when this is not
// the main thread's stack.
int64_t StackInUse() {
    FILE* f = std::fopen("/proc/self/maps", "re");
    if (!f) return 0;
    char line[512];
    volatile char here = 0;
    auto at = reinterpret_cast<uintptr_t>(&here);
    int64_t used = 0;
    while (std::fgets(line, sizeof line, f)) {
        // Only the first "[stack]" mapping is looked at. When the local lies outside it, as on
        // another thread's stack, the result stays 0.
        if (!std::strstr(line, "[stack]")) continue;
        char* end = nullptr;
        uintptr_t lo = std::strtoull(line, &end, 16);
        uintptr_t hi = (end && *end == '-') ? std::strtoull(end + 1, nullptr, 16) : 0;
        if (at >= lo && at < hi) used = int64_t(hi - at);
        break;
    }
    std::fclose(f);
    return used;
}

}  // namespace

MemoryInfo QueryMemory() {
    MemoryInfo m;
    m.freeMemory = MemInfo("MemAvailable");
    if (m.freeMemory < 0) {
        long pages = ::sysconf(_SC_AVPHYS_PAGES), size = ::sysconf(_SC_PAGESIZE);
        // Unlike FreeMemoryBytes, this falls back to 0 rather than -1 and applies no address-space
        // cap.
        m.freeMemory = pages > 0 && size > 0 ? int64_t(pages) * size : 0;
    }
    rlimit rl{};
    if (::getrlimit(RLIMIT_STACK, &rl) != 0 || rl.rlim_cur == RLIM_INFINITY) {
        m.freeStack = m.freeMemory;
    } else {
        // E.g. an 8 MiB limit with 100 KiB in use leaves 8092 KiB; the result is floored at 0.
        int64_t freeStack = int64_t(rl.rlim_cur) - StackInUse();
        m.freeStack = freeStack > 0 ? freeStack : 0;
    }
    m.freeExpanded = 0;
    return m;
}

}  // namespace tess
