// plat_memory.h -- clearing and filling the large zero-initialised records
// without making their untouched pages resident.
#pragma once

#include <cstddef>

// Fills `bytes` bytes at `p` with zero, as memset does.  For a record of
// zero-initialised static storage it writes only the pages this process has
// ever touched (resident or swapped out): a page never touched still reads
// as zero, and writing it would only make it resident.  Anything else, or a
// system that does not say which pages were touched, gets a plain memset.
void plat_clear_static(void* p, size_t bytes);

// Copies `bytes` bytes from `src` to `dst` (not overlapping), as memcpy does.
// Into a record of zero-initialised static storage, a page-sized run of
// zeros that lands on a page never touched is not written: it reads as zero
// already.
void plat_copy_to_static(void* dst, const void* src, size_t bytes);

// Keeps the memory the process frees for its next allocations instead of
// handing it back to the system at once.  The software GL driver allocates
// and frees buffers of a few hundred kilobytes at every state switch; with
// the default settings each one comes back from the kernel as fresh pages,
// and the page faults and heap trims cost more than the drawing itself.
// Large blocks (from 16 MB) still get their own mapping, and a free heap top
// over 64 MB is still given back.  Called once, before the GL context opens.
void plat_keep_freed_heap();
