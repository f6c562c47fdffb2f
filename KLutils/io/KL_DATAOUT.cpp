// KL_DATAOUT.cpp -- data output to the network, disk, graphs and screen.
#include "KL_DATAOUT.h"

// No data channel exists yet, so there is nothing to reset or caption.
void set_dataoutput_params() {}

// Stand-in until the data-output channels are written: no channel has a value to give.
void in_out_dat(int, int, int) {}

// Stand-in until the data-output channels are written: no channel has a caption to show.
void out_label(int, int, int) {}

// Stand-in until the element reports are written: nothing to report.
void part_rep(int) {}

// Stand-in until the data-output channels are written: no data file is open.
void data_file_line_end() {}
