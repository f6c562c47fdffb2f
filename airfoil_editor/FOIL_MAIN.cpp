// FOIL_MAIN.cpp -- the entry of the airfoil editor Wingshaper: the command
// line, then the whole run (FOIL_PROCS.h).  The framework's three callbacks
// hand each frame, key and menu item to the editor.
#include "FOIL_PROCS.h"
#include "Kl_MNW.h"
#include "platform.h"

void APPLICATION_update() { foil_update(); }
void APPLICATION_handlekey(int kind, int code) { foil_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { foil_handlemenu(code); }

int main(int argc, char** argv)
{
  const int status = plat_parse_options(argc, argv, "wingshaper");
  if (status >= 0) return status;
  if (MACIBM_second_copy("Wingshaper")) return 0;
  return foil_winmain();
}
