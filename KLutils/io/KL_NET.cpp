// KL_NET.cpp -- UDP networking with other copies and outside programs.
#include "KL_NET.h"

inet_struct net;
stat_struct net_stat_snd, net_stat_rcv;
snap_struct net_snap_snd, net_snap_rcv;

// The socket is not opened yet, so there is nothing to receive or close.
void net_listen() {}
void net_interrupt(int) {}
void net_close() {}
void net_send(const char*, char, const char*, int, int) {}

// Stand-in until the received texts and needles are kept: none to draw.
void handle_TEXT(int) {}
void handle_NEED(int) {}

// Stand-in until the socket layer is written: there is no socket to open again.
void net_re_init_IPs() {}
