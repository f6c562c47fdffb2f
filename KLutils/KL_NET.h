// KL_NET.h -- UDP networking with other copies and outside programs.
#pragma once

// inet_struct (global net): the network record.  Zeroed by MACIBM_init;
// owned by the network layer for the whole run.  So far only the fields the
// framework reads.
struct inet_struct {
  int use_ip[20];                 // destination channel switched on
};
extern inet_struct net;

void net_listen();                // applies the frames that arrived this frame
void net_interrupt(int event);    // 1 data arrived, 2 send completed
void net_close();
