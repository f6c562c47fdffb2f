// KL_DATAOUT.cpp -- data output to the network, disk, graphs and screen.
#include "KL_DATAOUT.h"

// No data channel exists yet, so there is nothing to reset or caption.
void set_dataoutput_params() {}
