// WINDOWS.cpp -- the settings screens.
#include "WINDOWS.h"

#include "KL_BTN.h"
#include "Kl_MNW.h"

void screen_frame()
{
  BTN_frame2(1, 0, 0, mnw.win_dx, mnw.win_dy, mnw.wind_name);
  BTN_frame2(2, 26, 36, mnw.win_dx - 52, mnw.win_dy - 89, "");
}

