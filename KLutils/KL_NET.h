// KL_NET.h -- UDP networking with other copies and outside programs.
#pragma once

// inet_struct (global net): the network record.  Zeroed by MACIBM_init;
// owned by the network layer for the whole run.  So far only the fields the
// framework reads.
struct inet_struct {
  int use_ip[20];                 // destination channel switched on
  int getting_rawjoy;             // the network supplies raw joystick data
  int getting_astab;              // ... artificial-stability data
  int getting_flightcon;          // ... flight-control data
};
extern inet_struct net;

void net_listen();                // applies the frames that arrived this frame
void net_interrupt(int event);    // 1 data arrived, 2 send completed
void net_close();
// Sends one frame with a 4-character label to a destination channel.
void net_send(const char* label, char index, const char* payload, int length, int channel);
