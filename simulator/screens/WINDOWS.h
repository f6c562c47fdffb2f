// WINDOWS.h -- the settings screens, one handler per screen index, each run
// once a frame by the frame driver while its screen is up.
#pragma once

// The frame every screen but the quick-flight one begins with: the window
// frame with the screen's title over the whole screen, then a raised panel
// inset 26 units at the sides, 36 at the bottom and 53 at the top.
void screen_frame();

void manage_wrl();
void manage_apt();
void manage_dat();
void manage_net();
void manage_ren();
void manage_joy();
void manage_eqp();
void manage_nul();
void manage_tim();
void manage_spa();
void manage_atm();
void manage_wat();
void manage_wgt();
void manage_wpn();
void manage_fail_rel();
void manage_fail_eqp();
void manage_snd();
void manage_wrn();
void manage_qfl();
void manage_grf();
void manage_thr();
void manage_log();
void manage_pln();
void manage_cre();
