// KL_TYPES_block.h -- clearing and copying large tables a page at a time.
//
// The same end state as memset to zero and memcpy, but a page of memory is
// written only where it must change.  Most of a large table is often zero
// from program start and stays so: reading such a page leaves it shared
// zero memory, where writing it would make it resident for the whole run.
//
// Like the editors' settings and the object tables, this header is not
// included by KL_TYPES.h: only its users include it.
#pragma once

#include <cstddef>

// Sets `bytes` bytes from p to zero.
void clear_block(void* p, size_t bytes);
// Copies `bytes` bytes from src to dst (which do not overlap).
void copy_block(void* dst, const void* src, size_t bytes);
// Stores `to` in v unless v already holds the same bytes.
template <class T> inline void set_if_other(T& v, const T& to)
{
  if (__builtin_memcmp(&v, &to, sizeof v) != 0) v = to;
}
