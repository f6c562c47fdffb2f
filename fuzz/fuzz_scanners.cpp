// fuzz_scanners.cpp -- the data-file opener and the token scanners on
// arbitrary bytes.  The first input byte is not part of the file: its low
// bit picks a text or a binary use, the rest picks the order in which the
// scanners take the file apart (every one of them in turn, from a different
// start), so one input reaches each scanner at each point of a file.
#include "KL_FILE.h"
#include "fuzz_common.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  if (size < 1) return 0;
  fuzz::setup();
  const int binary = data[0] & 1;
  int op = data[0] >> 1;
  char path[KL_STR];
  fuzz::put_str(path, fuzz::put_file(data + 1, size - 1, "scan.dat"));
  inf_use = 0;
  fuzz::run([&] {
    if (!inf_open(path, binary ? 20 : 0, (op & 1) ? 1 : 0, 0)) return;
    char buf[KL_STR];
    // Each scanner consumes at least one byte or fails, so a bound on the
    // steps only guards against a scanner that stops consuming.
    for (int step = 0; step < 4 * (int)size + 8; step++) {
      switch (op++ % 7) {
        case 0: intscan(path); break;
        case 1: fltscan(path); break;
        case 2: chrscan(path); break;
        case 3: rln(path); break;
        case 4: wrdscan(buf, 5 + step % 40, 0); break;
        case 5: wrdscan(buf, 5 + step % 40, 1); break;
        case 6: strscan(buf, binary ? 4 : KL_STR); break;
      }
    }
  });
  inf_close();
  return 0;
}
