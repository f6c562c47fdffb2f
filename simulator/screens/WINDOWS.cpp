// WINDOWS.cpp -- the settings screens.
#include "WINDOWS.h"

#include "KL_BTN.h"
#include "Kl_MNW.h"

void screen_frame()
{
  BTN_frame2(1, 0, 0, mnw.win_dx, mnw.win_dy, mnw.wind_name);
  BTN_frame2(2, 26, 36, mnw.win_dx - 52, mnw.win_dy - 89, "");
}

// Stand-ins until the settings screens are written: a screen shows its
// frame and changes nothing.
void manage_dat() { screen_frame(); }
void manage_net() { screen_frame(); }
void manage_ren() { screen_frame(); }
void manage_fail_rel() { screen_frame(); }
void manage_fail_eqp() { screen_frame(); }
void manage_snd() { screen_frame(); }
void manage_wrn() { screen_frame(); }
void manage_grf() { screen_frame(); }
void manage_thr() { screen_frame(); }
void manage_log() { screen_frame(); }
void manage_pln() { screen_frame(); }
void manage_cre() { screen_frame(); }
