// KL_DATAOUT.h -- data output to the network, disk, graphs and screen, data
// takeover from the network, and the element report.  The channel table is
// KL_DATAOUT_table.h.
#pragma once

#include "KL_TYPES_caps.h"

// The group of each channel, which decides which items are present: 0 at
// start, recorded for every channel by data_record_groups (at every flight
// (re)start, so at start-up and on an aircraft load, and when channels are
// selected) and by each caption.
extern int g_use_type[DATA_CHANNELS];
// The eight values of the received record being applied.
extern float v_global_rcv[8];

// ---------------------------------------------------------------------------
// Channels
// ---------------------------------------------------------------------------

// Records every channel's group from the channel table.
void data_record_groups();
// Records the groups (data_record_groups), resets the graph ring to -999, recomputes set.disk_out and, when a
// channel goes to disk, writes the caption header to "Data.out"; sets the
// user's distance flown to 0.  Called at every flight (re)start and when
// the data-output screen is left.
void set_dataoutput_params();
// One channel (0..103; others do nothing).  type 0 applies v_global_rcv to
// the channel's sources; 1 puts its record into net.net_data_snd[slot]; 2
// writes its values to "Data.out"; 3 records them in graph slot `slot`; 4
// draws them on screen row `slot`.
void in_out_dat(int type, int channel, int slot);
// Captions of one channel: type 2 the "Data.out" header, 3 the graph legend
// at x = slot, 4 screen row `slot`, 5 the title at x = slot / 1000, y =
// slot % 1000; every type records the channel's group.
void out_label(int type, int channel, int slot);
// 1 when item (0..7) of the channel has a value on this aircraft.
int usedat(int channel, int item);
// Applies one received 36-byte record (int32 channel, eight floats).
void data_apply(const char* record);
// Ends the line of "Data.out" that this tick's channels wrote.
void data_file_line_end();

// ---------------------------------------------------------------------------
// On screen
// ---------------------------------------------------------------------------

// The rows of the channels chosen for the screen, then the element reports
// that are switched on; once every drawn frame of the flight.
void draw_data_rows();
// Draws the element report of the propellers (0), wings (1) or stabilisers
// (2); the reports of one frame stack down the screen.
void part_rep(int kind);
