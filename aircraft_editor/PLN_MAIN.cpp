// PLN_MAIN.cpp -- the entry of the aircraft editor Airwright: the command
// line, then the whole run (PLN_PROCS.h).  The framework's three callbacks
// hand each frame, key and menu item to the editor.
#include "Kl_MNW.h"
#include "PLN_PROCS.h"
#include "platform.h"

void APPLICATION_update() { pln_update(); }
void APPLICATION_handlekey(int kind, int code) { pln_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { pln_handlemenu(code); }

int main(int argc, char** argv)
{
  const int status = plat_parse_options(argc, argv, "airwright");
  if (status >= 0) return status;
  if (MACIBM_second_copy("Airwright")) return 0;
  return pln_winmain();
}
