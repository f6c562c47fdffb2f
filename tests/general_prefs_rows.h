// general_prefs_rows.h -- where each row of the simulator's general
// preference file lies, for tests that read or change fields in it.
#pragma once

#include <cstring>
#include <string>

// Bytes of each row of the general field list, in file order (rows 1..54),
// after the 5-byte header ("i" and the version).
inline const int general_row_bytes[54] = {
    500, 500, 5, 4, 4, 4, 4, 4, 4, 4,            // 1-10
    28, 8, 16, 72, 12, 12, 4, 4, 4, 36,          // 11-20
    52, 8, 3200, 12, 20, 4, 4, 4, 96, 24,        // 21-30
    4, 28, 4, 8, 24, 64, 60, 256, 60, 120,       // 31-40
    8, 20, 320, 120, 80, 4, 4, 1404, 1971716, 8, // 41-50
    4, 388, 400, 100,                            // 51-54
};
inline const long general_header_bytes = 5;

// File offset of the first byte of row `row` (1-based); row 55 is the end.
inline long row_at(int row)
{
  long at = general_header_bytes;
  for (int r = 1; r < row; r++) at += general_row_bytes[r - 1];
  return at;
}

// Writes v over the bytes of s at `off`.
template <class T> inline void put_at(std::string& s, long off, T v) { memcpy(s.data() + off, &v, sizeof v); }
