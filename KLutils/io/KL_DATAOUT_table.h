// KL_DATAOUT_table.h -- the rows of the data-output channel table.
#pragma once

enum { DAT_CHANNELS = 104, DAT_ITEMS = 8 };
enum : unsigned char { DAT_NONE, DAT_FLOAT, DAT_INT };

using dat_factor = float (*)();   // unit factor found at each call; nullptr is 1
using dat_where = void* (*)();    // source found at each call (it follows a selector)

// One item: a float source sent as factor x value, or an int source sent
// unscaled; DAT_NONE is an item the channel does not use.
struct dat_item {
  unsigned char kind;
  void* src;          // fixed source, or nullptr when `where` finds it
  dat_where where;
  dat_factor factor;
};

// One channel: presence group, caption text index, input mask ("x" may take
// the item over), the takeover flag set by an "x" item (nullptr: none).
struct dat_channel {
  int group;
  int caption;
  const char* mask;
  int* flag;
  dat_item item[DAT_ITEMS];
};

extern const dat_channel dat_channels[DAT_CHANNELS];

// Takeover flags of the ADF and DME receivers (the network record has none).
extern int dat_getting_nav_ADF, dat_getting_nav_DME;
