#include "search/hugepages.h"

#include <unistd.h>

#include <cstdint>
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

}  // namespace

void* allocateLargeBlock(size_t bytes) {
    // A block larger than the machine's memory is refused without asking
    // the heap: the system might promise it and fail only when it is used.
    if (bytes > physicalMemory() || bytes > SIZE_MAX - HUGE_PAGE) throw std::bad_alloc();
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
