// KL_EDIT.cpp -- the editors' small numeric, vector and query routines and
// the help texts of the location fields.
#include "KL_EDIT.h"

#include <cmath>
#include <cstring>

#include "INLINE.h"
#include "KL_BITMAP.h"
#include "KL_FILE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_TYPES.h"
#include "platform.h"

// ---------------------------------------------------------------------------
// Numeric routines
// ---------------------------------------------------------------------------

int intrand(int lo, int hi)
{
  // 64-bit product: a wide range times 32767 would overflow an int.
  return lo + (int)((int64_t)rand15() * ((int64_t)hi - lo + 1) / 32768);
}

// Dividing by 32767, the largest draw, lets the factor reach exactly 1, so hi itself can come out;
// intrand divides by 32768 instead because it truncates to an int.
float fltrand(float lo, float hi) { return lo + (float)rand15() * (hi - lo) / 32767.0f; }

int intmax2(int a, int b) { return a > b ? a : b; }
int intmin2(int a, int b) { return a < b ? a : b; }

float fltmax4(float a, float b, float c, float d) { return fltmax2(fltmax2(a, b), fltmax2(c, d)); }
float fltmin4(float a, float b, float c, float d) { return fltmin2(fltmin2(a, b), fltmin2(c, d)); }
float fltmax5(float a, float b, float c, float d, float e) { return fltmax2(fltmax4(a, b, c, d), e); }

// Converted before the sign is changed, because negating the lowest int as an int would overflow.
float fast_abs(int i) { return i < 0 ? -(float)i : (float)i; }

float fltnear(float x, float step)
{
  if (step == 0) return x;   // no grid to round to
  // For example x = 7.3 with step 0.5 gives 14.6, rounded to 15, hence 7.5.
  return (float)intround(x / step) * step;
}

int fltrange(float x, float lo, float hi) { return lo <= x && x <= hi; }

int fltbox(float x, float y, float x1, float y1, float x2, float y2)
{
  // The corners must come in order, x1 <= x2 and y1 <= y2; swapped ones match no point.
  return x1 <= x && x <= x2 && y1 <= y && y <= y2;
}

int intwrap(int i, int lo, int hi)
{
  // A single span is added or taken off: in 1..10, 12 becomes 2, but 25 becomes 15 and is still
  // outside.
  if (i < lo) return i + (hi - lo + 1);
  if (i > hi) return i - (hi - lo + 1);
  return i;
}

float fallout(float x, float lo, float hi)
{
  // smoothit_main relies on this to keep a divisor away from zero: with -0.01..0.01, a gap of
  // 0.004 becomes 0.01.
  if (x < lo || x > hi) return x;
  return x < (lo + hi) * 0.5f ? lo : hi;
}

// frac 0 keeps value and 1 gives target; 10 towards 20 with frac 0.1 gives 11.
float closer_assymp(float value, float target, float frac) { return target * frac + (1 - frac) * value; }

float pythag(float a, float b) { return sqrtf(a * a + b * b); }

// ---------------------------------------------------------------------------
// Swaps and vectors
// ---------------------------------------------------------------------------

void chr_switch(char* a, char* b)
{
  char t = *a;
  *a = *b;
  *b = t;
}

void flt_switch(float* a, float* b)
{
  uint32_t wa, wb;   // as words, so a NaN pattern survives the swap unchanged
  memcpy(&wa, a, 4);
  memcpy(&wb, b, 4);
  memcpy(a, &wb, 4);
  memcpy(b, &wa, 4);
}

void str_switch(char* a, char* b)
{
  // C_s is the temporary, so its former text is lost and neither argument may be C_s itself.
  C_to_C(a, C_s);
  C_to_C(b, a);
  C_to_C(C_s, b);
}

void load_pln(float x, float y, float z, float* v)
{
  v[0] = x;
  v[1] = y;
  v[2] = z;
}

void find_normal_vects(const float* a, const float* b, float* n)
{
  double x = (double)a[1] * b[2] - (double)a[2] * b[1];
  double y = (double)a[2] * b[0] - (double)a[0] * b[2];
  double z = (double)a[0] * b[1] - (double)a[1] * b[0];
  double len = sqrt(x * x + y * y + z * z);
  // Written as a negation so that a NaN length also takes the fallback instead of being divided
  // by.
  if (!(len > 0)) {
    load_pln(0, 1, 0, n);
    return;
  }
  load_pln((float)(x / len), (float)(y / len), (float)(z / len), n);
}

void BUF_point(int x, int y)
{
  // Checked before the address is formed; a row takes 1024 * 4 = 4096 bytes, so the division gives
  // the number of whole rows. Pixel (3, 2) starts at byte 8204.
  if (x < 0 || x >= 1024 || y < 0 || y >= SCRATCH_BYTES / 4096) return;
  unsigned char* px = scratch_array + (size_t)y * 4096 + (size_t)x * 4;
  px[0] = current_rgb[0];
  px[1] = current_rgb[1];
  px[2] = current_rgb[2];
  px[3] = 255;
}

// ---------------------------------------------------------------------------
// Files
// ---------------------------------------------------------------------------

int FILE_open(const char* path, FILE** handle)
{
  if (!handle) return 0;
  *handle = path ? plat_fopen_read(plat_native_path(path)) : nullptr;
  return *handle != nullptr;
}

long FILE_readbytes(FILE* handle, long n, void* buf)
{
  // A negative n must stop here, since the cast to size_t would turn it into a huge count.
  if (!handle || !buf || n < 0) return 0;
  // A short read returns 0 although buf may already be partly overwritten; n = 0 also returns 0,
  // just like a failure.
  return (long)fread(buf, 1, (size_t)n, handle) == n ? n : 0;
}

void FILE_close(FILE* handle)
{
  if (handle) fclose(handle);
}

// ---------------------------------------------------------------------------
// Aircraft queries
// ---------------------------------------------------------------------------

int have_this_wepn(int p, int i)
{
  // The bounds keep i - 8 within 0..23, so station 24, the weapon being designed, is not reported
  // here.
  if (p < 0 || p >= ACFT_SLOTS || i < 8 || i > 31) return 0;
  return wpn[p][i - 8].type != 0;
}

// ---------------------------------------------------------------------------
// Help texts
// ---------------------------------------------------------------------------

static void location_help(const char* lead, const char* part)
{
  // The text is built in the shared C_s, so part must not point into it, and the next user of C_s
  // replaces the help.
  C_to_C(lead, C_s);
  app_C(C_s, part ? part : "");
  app_C(C_s, " is. The reference point may be any point on the aircraft, but you have to use the SAME "
             "reference point for ALL the data you enter on the aircraft. The nose of the aircraft is a "
             "typical reference point.");
}

void x_name(const char* part) { location_help("This is how far to the side of the reference point the ", part); }
void y_name(const char* part) { location_help("This is how far above the reference point the ", part); }
void z_name(const char* part) { location_help("This is how far behind the reference point the ", part); }
