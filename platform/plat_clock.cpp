// plat_clock.cpp -- the monotonic clock and the 15-bit random generator.
#include "platform.h"

#include <time.h>

static double clock_now()
{
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return (double)ts.tv_sec + ts.tv_nsec * 1e-9;
}

// Taken during static initialisation, so "process start" is before main.
static const double clock_origin = clock_now();

double plat_seconds()
{
  return clock_now() - clock_origin;
}

// The generator every module shares wherever the program wants a value
// 0..32767.  A 32-bit linear congruential step with the top bits taken,
// which gives the full 15-bit range with a long period.  It starts from a
// fixed state, so tables filled before the program's entry are the same on
// every run; start-up stirs it from the clock afterwards.
static uint32_t rand_state = 0x2545F491u;

int plat_rand15()
{
  rand_state = rand_state * 1664525u + 1013904223u;
  return (int)((rand_state >> 16) & 0x7fff);
}

void plat_srand15(uint32_t seed)
{
  rand_state = seed;
}
