// SIM_MAIN.cpp -- the entry of the simulator Aerovant: the command line,
// then the whole run (SIM_MAIN.h).  The framework's three callbacks hand
// each frame, key and menu item to the simulator.
#include "EVENT.h"
#include "Kl_MNW.h"
#include "MENUS.h"
#include "SIM_MAIN.h"
#include "platform.h"

void APPLICATION_update() { sim_update(); }
void APPLICATION_handlekey(int modifier, int code) { sim_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { sim_handlemenu(code); }

int main(int argc, char** argv)
{
  const int status = plat_parse_options(argc, argv, "aerovant");
  if (status >= 0) return status;
  if (MACIBM_second_copy("Aerovant")) return 0;
  return sim_winmain();
}
