// Blocks of memory for the large tables (the transposition table, the
// thread records with their pawn tables): aligned to 2 MB and, on Linux,
// backed by huge pages where the system allows it, since the searches read
// them at random and would otherwise miss the address cache at most probes.
#pragma once

#include <cstddef>

// Raw memory of at least bytes, for the caller to construct its objects
// in; throws std::bad_alloc when the heap cannot supply it. Free it with
// freeLargeBlock.
void* allocateLargeBlock(size_t bytes);
void freeLargeBlock(void* block);
