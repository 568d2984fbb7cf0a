// Blocks of memory for the large tables (the transposition table, the
// thread records with their pawn tables): aligned to 2 MB and, on Linux,
// backed by huge pages where the system allows it, since the searches read
// them at random and would otherwise miss the address cache at most probes.
#pragma once

#include <cstddef>

// Raw memory of at least bytes, for the caller to construct its objects
// in (which writes every page: the system's promise is kept then, not in the
// middle of a search). Throws std::bad_alloc when the heap cannot supply it,
// and also, before asking the heap, when the block is larger than the memory
// the system has to spare now. Free it with freeLargeBlock.
void* allocateLargeBlock(size_t bytes);
void freeLargeBlock(void* block);
