// MENUS.cpp -- the simulator's menu commands.
#include "MENUS.h"

#include "FUNCT.h"
#include "KL_FILE.h"
#include "Kl_MNW.h"

// Stand-in until the menu commands are written: items do nothing yet.
void sim_handlemenu(int) {}

void sim_quit_command()
{
  handle_prefs(0, 8, gen_path);
  handle_prefs(2, 8, pil_path);
  logbook_write();
  gdone = 1;
}
