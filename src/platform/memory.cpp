/*
 * Estimates, on Linux, the memory and the stack still open to the process. FreeMemoryBytes takes
 * MemAvailable from /proc/meminfo, or else available pages times page size from sysconf, and caps
 * the figure at the soft address-space limit. FreeStackBytes asks pthreads for the calling
 * thread's stack bounds and measures from a local variable down to the low end.
 */
#include "platform/memory.h"

#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace tess {

namespace {

// "MemAvailable:" of /proc/meminfo in bytes, -1 when it cannot be read.
int64_t MemAvailable() {
    std::ifstream in("/proc/meminfo");
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string key;
        long long kib = -1;
        // Only a line whose first field is exactly "MemAvailable:" counts; the figure is in KiB,
        // hence the factor 1024.
        if (fields >> key >> kib && key == "MemAvailable:" && kib >= 0) return kib * 1024;
    }
    return -1;
}

}  // namespace

int64_t FreeMemoryBytes() {
    int64_t bytes = MemAvailable();
    if (bytes < 0) {
        const long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        if (pages > 0 && size > 0) bytes = static_cast<int64_t>(pages) * size;
    }
    rlimit limit{};
    // When neither source gave a figure, the -1 is kept rather than replaced by the limit.
    if (bytes >= 0 && getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        bytes = std::min<int64_t>(bytes, static_cast<int64_t>(limit.rlim_cur));
    return bytes;
}

int64_t FreeStackBytes() {
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return -1;
    void* base = nullptr;
    size_t size = 0;
    const int err = pthread_attr_getstack(&attr, &base, &size);
    pthread_attr_destroy(&attr);
    if (err != 0 || base == nullptr) return -1;
    // The stack grows down from base + size; what lies below this frame is free.
    const char here = 0;
    const auto low = reinterpret_cast<uintptr_t>(base);
    const auto at = reinterpret_cast<uintptr_t>(&here);
    // The local's address must lie within the reported bounds, or the figure is unknown.
    if (at < low || at > low + size) return -1;
    return static_cast<int64_t>(at - low);
}

}  // namespace tess
