// KL_DATAOUT.h -- data output to the network, disk, graphs and screen.
#pragma once

// Resets the graph history and writes the captions of "Data.out" when a
// channel goes to disk.
void set_dataoutput_params();

// One data-output channel (0..199): mode 1 puts its record (the channel
// index and eight floats) into net.net_data_snd[slot], mode 2 writes its
// values to "Data.out", mode 3 draws them as graph line `slot`.
void in_out_dat(int mode, int channel, int slot);
// Type 4: draws the caption of a data channel on screen row `row`.
void out_label(int type, int channel, int row);
// Draws the element report of the propeller (0), wing (1) or stabiliser (2).
void part_rep(int type);
// Ends the line of "Data.out" that this frame's channels wrote.
void data_file_line_end();
