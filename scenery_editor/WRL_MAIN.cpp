// WRL_MAIN.cpp -- the entry of the scenery editor Terrasmith: the command
// line, then the whole run (WRL_PROCS.h).  The framework's three callbacks
// hand each frame, key and menu item to the editor.
#include "Kl_MNW.h"
#include "WRL_PROCS.h"
#include "platform.h"

void APPLICATION_update() { wrl_update(); }
void APPLICATION_handlekey(int kind, int code) { wrl_handlekey(kind, code); }
void APPLICATION_handlemenu(int code) { wrl_handlemenu(code); }

int main(int argc, char** argv)
{
  const int status = plat_parse_options(argc, argv, "terrasmith");
  if (status >= 0) return status;
  if (MACIBM_second_copy("Terrasmith")) return 0;
  return wrl_winmain();
}
