// fuzz_logbook.cpp -- the pilot's logbook reader on arbitrary bytes.
#include "FUNCT_record.h"
#include "KL_TYPES.h"
#include "fuzz_common.h"

// Writes the input to disk as a logbook, then has it read through global settings.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
  fuzz::setup();
  fuzz::put_file(data, size, "logbooks/Pilot.txt");
  fuzz::put_str(log_path, fuzz::folder() + "logbooks/");
  // Must match the file name written above, since logbook_read takes no path.
  snprintf(msc.log_pilot, sizeof msc.log_pilot, "%s", "Pilot.txt");
  fuzz::run([&] { logbook_read(); });
  return 0;
}
