// KL_NET.h -- UDP networking with other copies and outside programs: the
// socket, the destination slots, the frame layout, sending, heartbeats and
// the receive ring.  What a received frame does is the simulator's
// (NET_recv.h); the custom needles and texts are NET_custom.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "KL_TYPES.h"

// Destination slots 0..19 have fixed roles: 0 the message peer (a received
// status swaps its first two aircraft), 1 to 5 copies that get status and
// snapshots, 6 to 8 copies this one follows, 9 the instructor station, 10
// the instructor that also sets failures, 11 the motion platform, 12 the
// data receiver, 13 to 19 nothing.
enum {
  NET_CHANNELS = 20, NET_SOUND_SLOTS = 95, NET_DATA_RECORDS = 200,
  NET_HEARTBEAT_SLOTS = 11,        // heartbeats go to slots 0..10 in turn
  NET_SLOT_MESSAGE = 0, NET_SLOT_FOLLOW_LO = 6, NET_SLOT_FOLLOW_HI = 8,
  NET_SLOT_INSTRUCTOR = 9, NET_SLOT_FAILURES = 10, NET_SLOT_MOTION = 11, NET_SLOT_DATA = 12,
  NET_DEFAULT_PORT = 49000,
  NET_BUFFERS = 100,               // receive ring entries, also the datagrams taken per frame
  NET_BUFFER_BYTES = 2800,         // one frame at most; a datagram this long or longer is refused
  NET_FRAME_EXTRA = 23,            // label 4, index 1, platform 1, platform 1, address text 16
  NET_SHORT_EXTRA = 7,             // the same without the address text
  NET_MAX_PAYLOAD = NET_BUFFER_BYTES - 25,   // 2775
};

// Connection state (con_result).
enum { NET_CON_NONE = 0, NET_CON_BLIND = 1, NET_CON_CONNECTED = 2 };

// inet_struct (global net): the network settings and connection state.
// Zeroed by MACIBM_init; the address texts, ports, use flags and own port
// are settings of the general preference file, the rest is run-time state
// owned by the network layer for the whole run.
struct inet_struct {
  int use_ip[NET_CHANNELS];       // the user switched the slot on
  int got_ip[NET_CHANNELS];       // the slot's address text resolved to a usable address
  char str_ipad_them[NET_CHANNELS][16];   // dotted address text of each slot, NUL-padded
  char str_port_them[NET_CHANNELS][6];    // decimal port text of each slot
  uint32_t their_address[NET_CHANNELS];   // resolved address of each slot, host order
  int own_port;                   // UDP port this copy listens on; 0 means 49000
  int con_result;                 // NET_CON_: what the peers have answered
  int listen_error;               // a datagram filled the whole receive buffer
  int send_in_progress;           // set by every send
  float lag;                      // s, half the round trip of a lag probe, 0..1
  char str_ipad_us[16];           // this machine's own address as dotted text
  int buffer_filled;              // ring entry filled last (the first datagram lands in 1)
  int ip_index_send;              // slot of the last heartbeat, 0..10
  int frames_dropped;             // received frames refused as bad or untrusted
  int getting_loc[8];             // the network supplies that slot's position
  int getting_rawjoy;             // the network supplies raw joystick data
  int getting_astab;              // ... artificial-stability data
  int getting_flightcon;          // ... flight-control data
  int getting_gearbrake;          // ... gear and brakes
  int getting_FD;                 // ... flight-director commands
  int getting_nav_GPS;            // ... the GPS
  int getting_nav_NC;             // ... the NAV needles
  int getting_annuns;             // ... the annunciators
  int getting_camera;             // ... the camera
  int typing_message;             // a message is being typed
  char str_mess_snd[150];         // the message being typed (149 characters and the terminator, as received)
  char str_mess_rcv[150];         // the last message received
  float sound_duration[NET_SOUND_SLOTS];   // s, length of each sound slot
  char data_send[NET_BUFFER_BYTES];        // the frame being sent
  char net_data_snd[NET_DATA_RECORDS][36]; // DATA payload: channel index and eight floats per record
};
extern inet_struct net;

// The receive ring: datagrams as they arrived, walked once a frame in
// buffer order.  A buffer whose first byte is 0 is empty.  Cleared when the
// socket is set up.
struct net_ring_struct {
  char data_read[NET_BUFFERS][NET_BUFFER_BYTES + 1];   // the datagram, one spare byte for a terminator
  int data_size[NET_BUFFERS];                          // its length as received (may exceed the buffer)
  uint32_t data_from[NET_BUFFERS];                     // its sender, host order
  int data_port[NET_BUFFERS];                          // the sender's UDP port
};
extern net_ring_struct net_ring;

// stat_struct: the status record sent in "STAT" frames (2464 bytes, a wire
// image): the paths of the eight aircraft below the program folder, the
// planet, date and time, the weather, and the user's masses and failures.
// net_stat_snd is refreshed by the frame driver once a second; net_stat_rcv
// is the last one received.  Zeroed at start.
struct stat_struct {
  char lcl_path[8][150];          // aircraft path below the program folder
  int32_t planet;                 // 0 Earth, 1 Mars
  float z_time;                   // s of the universal day
  float local_date;               // day of the year
  int32_t cld_type[2];
  float tops_h_MSL[2], base_h_MSL[2];   // m
  float altwnd[3], trblnc[3], wnddir[3], wndspd[3], shrdir[3], shrspd[3];
  float vis_rep, rain, tstm, temp_sea_C, sea_press_HG;
  int32_t weather_seed;
  float m_fixed, m_fuel[3], m_jettison;  // kg
  int32_t fail_stat[137];
  float fail_tm_v[137];
  float wave_amp, wave_length, wave_speed, wave_dir;
};
static_assert(sizeof(stat_struct) == 2464);
static_assert(offsetof(stat_struct, planet) == 1200 && offsetof(stat_struct, z_time) == 1204);
static_assert(offsetof(stat_struct, local_date) == 1208 && offsetof(stat_struct, cld_type) == 1212);
static_assert(offsetof(stat_struct, tops_h_MSL) == 1220 && offsetof(stat_struct, base_h_MSL) == 1228);
static_assert(offsetof(stat_struct, altwnd) == 1236 && offsetof(stat_struct, shrspd) == 1296);
static_assert(offsetof(stat_struct, vis_rep) == 1308 && offsetof(stat_struct, weather_seed) == 1328);
static_assert(offsetof(stat_struct, m_fixed) == 1332 && offsetof(stat_struct, m_jettison) == 1348);
static_assert(offsetof(stat_struct, fail_stat) == 1352 && offsetof(stat_struct, fail_tm_v) == 1900);
static_assert(offsetof(stat_struct, wave_amp) == 2448 && offsetof(stat_struct, wave_dir) == 2460);
extern stat_struct net_stat_snd, net_stat_rcv;
extern snap_struct net_snap_snd, net_snap_rcv;   // outgoing and last incoming snapshot

// ---------------------------------------------------------------------------
// Channel
// ---------------------------------------------------------------------------

// The first call sets the socket up; every call resolves the slots and
// sends one heartbeat to the next slot of the rotation.
void net_re_init_IPs();
// Sends one frame with a 4-character label to a destination slot.  Frames
// the connection gate holds back, and slots without a usable address, send
// nothing.
void net_send(const char* label, char index, const char* payload, int length, int channel);
// Lays a frame out in net.data_send (label, index, platform byte, payload,
// platform byte, the slot's address text) and returns its length.  The
// caller has checked the arguments; net_send is the one that does.
int net_build_frame(const char* label, char index, const char* payload, int length, int channel);
// 1: take one waiting datagram into the ring; 2: a send completed.
void net_interrupt(int event);
// In the simulator (KL_host.net_frames set) first opens the socket on the
// listening port, or again on a changed one; then takes at most one ring's
// worth of waiting datagrams and hands the ring to the simulator's walk
// (KL_host.net_frames) once.
void net_listen();
void net_close();
int net_is_open();

// The port this copy listens on: the own-port setting, 49000 when unset.
int net_listen_port();
// The port the socket holds now, 0 when it is closed (the listening port
// could not be had).
int net_bound_port();
// The listening port is being typed: until a frame passes without this
// call the socket keeps the port it has, so the digits typed on the way
// are never bound.
void net_hold_listening_port();

// Copies in slots 1 to 5 and 10 share one sky with this copy: each sends
// every aircraft it flies, its own as index 0, and its own flies here as
// one aircraft slot of this copy: slot c's as aircraft c, slot 10's as
// aircraft 6.  -1 for the other slots.
int net_peer_aircraft(int channel);
// The sharing slot (1 to 5 or 10, switched on and resolved) a sender is
// in: the one whose address and port are the sender's; -1 when none is.  With `with_failures` 0 slot 10 is
// left out: what an instructor there sends is the instructor's.
int net_sharing_slot(uint32_t from, int port, int with_failures = 1);
// A snapshot of the peer flying aircraft slot p has arrived; from now on,
// while its slot stays on, that aircraft is flown by the peer's snapshots.
void net_peer_heard(int p);
int net_aircraft_from_peer(int p);

// 1 when frames from `from` (host order) may change this copy's state or
// files: loopback, or the address of a slot that is switched on and resolved.
int net_sender_trusted(uint32_t from);
// Counts a refused frame and says so in "Error.out"; with `once_per_sender`
// a sender is named only the first time it is refused.
void net_refuse(const char* label, uint32_t from, const char* why, int once_per_sender);
// 1 while a refused frame may still be written about: the first 100 since
// the channel opened are, then one line says the rest are only counted.
int net_may_log();
// Reverses the bytes of every 4-byte group starting below n.
void net_swap_groups(char* payload, int n);
