// KL_DATAOUT.h -- data output to the network, disk, graphs and screen.
#pragma once

// Resets the graph history and writes the captions of "Data.out" when a
// channel goes to disk.
void set_dataoutput_params();
