// alloc_counter.h -- counts every operator new of the program, so a window
// of code can be shown to allocate nothing: read g_allocs before and after.
// Replaces the global operators, so include it in exactly one file of a
// test or benchmark program.
#pragma once

#include <cstdlib>
#include <new>

static long g_allocs = 0;
__attribute__((noinline)) void* operator new(std::size_t n)
{
  g_allocs++;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
// Kept out of line: the compiler must not pair an inlined new with free.
__attribute__((noinline)) void operator delete(void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete(void* p, std::size_t) noexcept { std::free(p); }
__attribute__((noinline)) void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
