// KL_NET.h -- UDP networking with other copies and outside programs.
#pragma once

#include <cstdint>

#include "KL_TYPES.h"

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

// stat_struct: the status record sent in "STAT" frames (2464 bytes, a wire
// image): the paths of the eight aircraft below the program folder, the
// planet, date and time, the weather, and the user's masses and failures.
// net_stat_snd is refreshed by the frame driver once a second; net_stat_rcv
// is the last one received.  Zeroed at start.
struct stat_struct {
  char lcl_path[8][150];          // aircraft path below the program folder
  int32_t planet;                 // 0 Earth, 1 Mars
  float local_date;               // day of the year
  float z_time;                   // s of the universal day
  int32_t cld_type[2];
  float tops_h_MSL[2], base_h_MSL[2];   // m
  float altwnd[3], trblnc[3], wnddir[3], wndspd[3], shrdir[3], shrspd[3];
  float vis_rep, rain, tstm, temp_sea_C, sea_press_HG;
  int32_t weather_seed;
  float wave_amp, wave_length, wave_speed, wave_dir;
  float m_fixed, m_fuel[3], m_jettison;  // kg
  int32_t fail_stat[137];
  float fail_tm_v[137];
};
static_assert(sizeof(stat_struct) == 2464);
extern stat_struct net_stat_snd, net_stat_rcv;
extern snap_struct net_snap_snd, net_snap_rcv;   // outgoing and last incoming snapshot

void net_listen();                // applies the frames that arrived this frame
void net_interrupt(int event);    // 1 data arrived, 2 send completed
void net_close();
// Sends one frame with a 4-character label to a destination channel.
void net_send(const char* label, char index, const char* payload, int length, int channel);
// Draw on the panel the texts and needles received from peers (mode 1),
// dropping expired ones.
void handle_TEXT(int mode);
void handle_NEED(int mode);
// Closes and opens again the socket, bound to the program's port.
void net_re_init_IPs();
