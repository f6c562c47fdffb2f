// P_UPDATE.cpp -- the instrument panel: its drawing, the power tests and the
// weather-radar picture.
#include "P_UPDATE.h"

#include "KL_TYPES.h"

// Stand-in until the panel and its instrument bitmaps are written: no
// instrument has a face bitmap yet, so every row is empty.
char ins_path[INS_PATH_ROWS][KL_STR];

// Stand-in until the panel is written: nothing is drawn.
void update_panel() {}

// Stand-ins until the electrical system is modelled: the batteries have no
// charge model yet, so the bus counts as live unless its failure is active,
// and the avionics follow the bus.
int esys_working() { return flt[0].fail_stat[36] != FAIL_FAILED ? 1 : 0; }
int avio_working() { return esys_working(); }

// Stand-in until the weather radar is written: there is no picture to make.
void update_radar_tex() {}
