// KL_NET.h -- UDP networking with other copies and outside programs.
#pragma once

// inet_struct (global net): the network record.  Zeroed by MACIBM_init;
// owned by the network layer for the whole run.  Channels 0..19: 0 the
// message peer, 1 to 8 multiplayer and visual peers, 6 to 9 followed copies,
// 9 and 10 instructor links, 11 the motion platform, 12 the data receiver.
enum { NET_CHANNELS = 20, NET_SOUND_SLOTS = 95, NET_DATA_RECORDS = 200 };

struct inet_struct {
  int use_ip[NET_CHANNELS];       // destination channel switched on
  int got_ip[NET_CHANNELS];       // the channel has a known address
  char str_ipad_them[NET_CHANNELS][16];   // address text of each channel
  char str_port_them[NET_CHANNELS][6];    // port text of each channel
  int con_result;                 // 2: the peer is heard
  int getting_loc[8];             // the network supplies that slot's position
  int getting_rawjoy;             // the network supplies raw joystick data
  int getting_astab;              // ... artificial-stability data
  int getting_flightcon;          // ... flight-control data
  int getting_FD;                 // ... flight-director commands
  int getting_nav_GPS;            // ... the GPS
  int getting_nav_NC;             // ... the NAV needles
  int getting_annuns;             // ... the annunciators
  int getting_camera;             // ... the camera
  int typing_message;             // a message is being typed
  char str_mess_snd[500];         // the message being typed
  float sound_duration[NET_SOUND_SLOTS];   // s, length of each sound slot
  char net_data_snd[NET_DATA_RECORDS][36]; // DATA payload: channel index and eight floats per record
};
extern inet_struct net;

void net_listen();                // applies the frames that arrived this frame
void net_interrupt(int event);    // 1 data arrived, 2 send completed
void net_close();
// Sends one frame with a 4-character label to a destination channel.
void net_send(const char* label, char index, const char* payload, int length, int channel);
