#include "search/hugepages.h"

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

constexpr size_t HUGE_PAGE = size_t(2) << 20;

// The machine's memory in bytes, or SIZE_MAX when it cannot be told.
size_t physicalMemory() {
#ifdef _SC_PHYS_PAGES
    const long pages = sysconf(_SC_PHYS_PAGES), pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0 && size_t(pages) <= SIZE_MAX / size_t(pageSize))
        return size_t(pages) * size_t(pageSize);
#endif
    return SIZE_MAX;
}

#ifdef __linux__
// The first number of a file such as /sys/fs/cgroup/memory.max, or
// SIZE_MAX when it cannot be read or says "max".
size_t numberInFile(const char* path) {
    FILE* file = std::fopen(path, "r");
    if (!file) return SIZE_MAX;
    unsigned long long value = 0;
    const bool read = std::fscanf(file, "%llu", &value) == 1;
    std::fclose(file);
    return read && value < SIZE_MAX ? size_t(value) : SIZE_MAX;
}

// The kernel's estimate of what can be given without swapping, in bytes
// (MemAvailable of /proc/meminfo), or SIZE_MAX when it is not there.
size_t memoryAvailable() {
    FILE* file = std::fopen("/proc/meminfo", "r");
    if (!file) return SIZE_MAX;
    size_t available = SIZE_MAX;
    char line[256];
    unsigned long long kilobytes = 0;
    while (std::fgets(line, sizeof(line), file))
        if (std::sscanf(line, "MemAvailable: %llu kB", &kilobytes) == 1 && kilobytes < SIZE_MAX / 1024) {
            available = size_t(kilobytes) * 1024;
            break;
        }
    std::fclose(file);
    return available;
}

// What the control group the engine runs in (a container's) still allows:
// its limit less what it uses, or SIZE_MAX without a limit.
size_t groupAllowance() {
    struct Files {
        const char *limit, *usage;
    };
    size_t allowance = SIZE_MAX;
    for (const Files files : {Files{"/sys/fs/cgroup/memory.max", "/sys/fs/cgroup/memory.current"},
                              Files{"/sys/fs/cgroup/memory/memory.limit_in_bytes",
                                    "/sys/fs/cgroup/memory/memory.usage_in_bytes"}}) {
        const size_t limit = numberInFile(files.limit);
        if (limit >= physicalMemory()) continue;  // no limit, or none below the machine's
        const size_t usage = numberInFile(files.usage);
        if (usage == SIZE_MAX) continue;
        allowance = std::min(allowance, limit > usage ? limit - usage : 0);
    }
    return allowance;
}
#endif

// The most memory a new block may take now. Linux promises more memory
// than it has and fails only when the pages are first written, by killing a
// process; so a block beyond what the system can give at this moment is
// refused before the heap is asked.
size_t memoryToSpare() {
    size_t spare = physicalMemory();
#ifdef __linux__
    spare = std::min({spare, memoryAvailable(), groupAllowance()});
#endif
    return spare;
}

}  // namespace

void* allocateLargeBlock(size_t bytes) {
    if (bytes > SIZE_MAX - HUGE_PAGE || bytes > memoryToSpare()) throw std::bad_alloc();
    // aligned_alloc wants a multiple of the alignment.
    const size_t rounded = (bytes + HUGE_PAGE - 1) / HUGE_PAGE * HUGE_PAGE;
    void* block = std::aligned_alloc(HUGE_PAGE, rounded);
    if (!block) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(block, rounded, MADV_HUGEPAGE);
#endif
    return block;
}

void freeLargeBlock(void* block) { std::free(block); }
