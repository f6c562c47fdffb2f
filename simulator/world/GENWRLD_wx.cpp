// GENWRLD_wx.cpp -- the weather field of the region: one 129 x 129 block of
// wxr per one-degree sector, made by midpoint displacement from the user's
// weather seed and the sector's place in the region, so the same seed gives
// the same sky; and the move of the field when the region shifts a tile.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "GENWRLD.h"
#include "KL_TYPES.h"
#include "KL_TYPES_atm.h"
#include "KL_TYPES_scn.h"
#include "Kl_MNW.h"

namespace {

constexpr int kSec = 128;   // cells per sector along each axis

// Straight line from value a at position pa to value b at position pb.
inline float lerp_at(float a, float b, int pa, int pb, int p)
{
  return a + (b - a) * (float)(p - pa) / (float)(pb - pa);
}

// Index into the shared random table; the seed wraps at the table's length
// (a negative seed, as a peer may send, wraps the same way).
inline int rand_index(long v)
{
  long k = v % 1000;
  return (int)(k < 0 ? k + 1000 : k);
}

}  // namespace

void fractalize(int i0, int j0, int i1, int j1, float* grid, int stride, float lo, float hi,
                int first_level, int last_level, int seed)
{
  if (!grid || i1 <= i0 || j1 <= j0) return;
  auto at = [grid, stride](int i, int j) -> float& { return grid[(long)i * stride + j]; };
  for (int L = first_level; L <= last_level; L++) {
    if (L < 0 || L > 20) continue;
    const int n = 1 << L;
    const float f = 1.0f / (float)n;
    const float amp = (L == 0) ? 0.5f * f : f;
    const int di = (int)((float)(i1 - i0) * f), dj = (int)((float)(j1 - j0) * f);
    if (di < 1 || dj < 1) continue;   // squares finer than a cell hold nothing inside
    for (int a = 0; a < n; a++) {
      for (int b = 0; b < n; b++) {
        const int ia = i0 + a * di, ib = ia + di, ja = j0 + b * dj, jb = ja + dj;
        const int ic = (ia + ib + 1) / 2, jc = (ja + jb + 1) / 2;
        at(ic, jc) += amp * (lo + (hi - lo) * rand_rat[rand_index((long)b * n + seed + a)]);
        const float cc = at(ic, jc);
        // Centre row and centre column, from the square's edges to its centre.
        for (int i = ia + 1; i < ib; i++) {
          if (i == ic) continue;
          at(i, jc) = (i < ic) ? lerp_at(at(ia, jc), cc, ia, ic, i) : lerp_at(cc, at(ib, jc), ic, ib, i);
        }
        for (int j = ja + 1; j < jb; j++) {
          if (j == jc) continue;
          at(ic, j) = (j < jc) ? lerp_at(at(ic, ja), cc, ja, jc, j) : lerp_at(cc, at(ic, jb), jc, jb, j);
        }
        // The four quarters: the mean of the two lines through each cell.
        for (int i = ia + 1; i < ib; i++) {
          if (i == ic) continue;
          for (int j = ja + 1; j < jb; j++) {
            if (j == jc) continue;
            const float vi = (i < ic) ? lerp_at(at(ia, j), at(ic, j), ia, ic, i)
                                      : lerp_at(at(ic, j), at(ib, j), ic, ib, i);
            const float vj = (j < jc) ? lerp_at(at(i, ja), at(i, jc), ja, jc, j)
                                      : lerp_at(at(i, jc), at(i, jb), jc, jb, j);
            float v = 0.5f * (vi + vj);
            if (L == 0)
              v *= (1.0f - (float)std::abs(i - ic) / (float)(ib - ia)) *
                   (1.0f - (float)std::abs(j - jc) / (float)(jb - ja));
            at(i, j) = v;
          }
        }
      }
    }
  }
}

void gen_wx_for_sec(int col, int row)
{
  const int i0 = kSec * col, j0 = kSec * row, i1 = i0 + kSec, j1 = j0 + kSec;
  if (i0 < 0 || j0 < 0 || i1 >= WXR_ROWS || j1 >= WXR_COLS) return;
  for (int i = i0; i <= i1; i++)
    for (int j = j0; j <= j1; j++) wxr[i][j] = 0.0f;
  const int seed = atm.weather_seed + 90 * std::abs(col) + std::abs(row);
  fractalize(i0, j0, i1, j1, &wxr[0][0], WXR_COLS, -2.0f, 3.0f, 0, 4, seed);
  for (int i = i0; i <= i1; i++)
    for (int j = j0; j <= j1; j++) {
      float& v = wxr[i][j];
      v = (v < 0.0f) ? 0.0f : (v > 1.0f ? 1.0f : v);
    }
}

void shift_wx(int dlon, int dlat)
{
  // A shift east (dlon 1) brings the value 128 cells east to each cell; the
  // copy walks in the direction that reads every source before it is
  // overwritten.
  if (dlon > 0) {
    for (int i = 0; i + kSec < WXR_ROWS; i++) memcpy(wxr[i], wxr[i + kSec], sizeof wxr[i]);
  } else if (dlon < 0) {
    for (int i = WXR_ROWS - 1; i >= kSec; i--) memcpy(wxr[i], wxr[i - kSec], sizeof wxr[i]);
  }
  if (dlat > 0) {
    for (int i = 0; i < WXR_ROWS; i++)
      for (int j = 0; j + kSec < WXR_COLS; j++) wxr[i][j] = wxr[i][j + kSec];
  } else if (dlat < 0) {
    for (int i = 0; i < WXR_ROWS; i++)
      for (int j = WXR_COLS - 1; j >= kSec; j--) wxr[i][j] = wxr[i][j - kSec];
  }
}

void gen_wx_for_region(int dlon, int dlat)
{
  const int p = (mnw.planet == 1) ? 1 : 0;
  const int cols = lon_secs[p], rows = lat_secs[p];
  for (int r = 0; r < rows; r++)
    for (int c = 0; c < cols; c++) {
      const bool full = (dlon == 0 && dlat == 0);
      const bool new_col = (dlon < 0 && c == 0) || (dlon > 0 && c == cols - 1);
      const bool new_row = (dlat < 0 && r == 0) || (dlat > 0 && r == rows - 1);
      if (full || new_col || new_row) gen_wx_for_sec(c, r);
    }
}
