// NET_custom.h -- needles, patches and texts that outside programs place on
// the instrument panel ("NEED" and "TEXT" frames).  Each item lives one
// second after its latest receipt.
#pragma once

#include <cstddef>
#include <cstdint>

// "NEED" payload and needle table entry, 24 bytes.
struct need_struct {
  int32_t t;                          // kind: 1..7 a needle, 8..26 a patch; 0 or less empty
  float x, y;                         // panel position, panel drawing units
  float a;                            // needle angle
  float s;                            // scale
  float timeout;                      // s of the running time the entry expires (the wire's value is not used)
};
static_assert(sizeof(need_struct) == 24);

// "TEXT" payload and text table entry, 168 bytes.
struct text_struct {
  int32_t font;                       // font number; 0 or less empty
  float x, y;                         // panel position
  char text[150];                     // NUL-terminated, at most 149 characters
  char pad[2];
  float timeout;                      // s of the running time the entry expires
};
static_assert(sizeof(text_struct) == 168 && offsetof(text_struct, text) == 12);
static_assert(offsetof(text_struct, timeout) == 164);

enum { NET_NEEDLES = 500, NET_TEXTS = 250 };

extern need_struct need[NET_NEEDLES], net_need_rcv;
extern text_struct text[NET_TEXTS], net_text_rcv;

// draw 0 stores the last received item (net_need_rcv / net_text_rcv); draw 1
// draws the live entries of the table.
void handle_NEED(int draw);
void handle_TEXT(int draw);
// Empties both tables.
void net_custom_clear();
