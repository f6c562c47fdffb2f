// cyc_capture.h -- runs flight-model code with the report stream
// cyc pointed at a scratch file and hands back what it wrote, split into
// lines when asked.  Header only.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "Kl_MNW.h"

template <class F> inline std::string capture_cyc(F fn)
{
  FILE* saved = cyc;
  cyc = tmpfile();
  fn();
  fflush(cyc);
  std::string out;
  rewind(cyc);
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, cyc)) > 0) out.append(buf, n);
  fclose(cyc);
  cyc = saved;
  return out;
}

inline std::vector<std::string> split_lines(const std::string& s)
{
  std::vector<std::string> v;
  size_t a = 0;
  for (size_t b; (b = s.find('\n', a)) != std::string::npos; a = b + 1) v.push_back(s.substr(a, b - a));
  if (a < s.size()) v.push_back(s.substr(a));
  return v;
}

// v fixed-point with '.', right-aligned in `width`, as the dump prints it.
inline std::string fixed_field(double v, int width, int decimals)
{
  char b[64];
  snprintf(b, sizeof b, "%*.*f", width, decimals, v);
  return b;
}
