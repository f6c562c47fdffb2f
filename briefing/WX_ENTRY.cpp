// WX_ENTRY.cpp -- the entry of the briefing program Wxdesk: the command
// line, then the whole run.  The framework's three callbacks hand each
// frame, key and menu item to the program.
#include "Kl_MNW.h"
#include "WX_MAIN.h"
#include "platform.h"

void APPLICATION_update() { wx_update(); }
void APPLICATION_handlekey(int modifier, int code) { wx_handlekey(modifier, code); }
void APPLICATION_handlemenu(int code) { wx_handlemenu(code); }

int main(int argc, char** argv)
{
  const int status = plat_parse_options(argc, argv, "wxdesk");
  if (status >= 0) return status;
  if (MACIBM_second_copy("Wxdesk")) return 0;
  return wx_winmain();
}
