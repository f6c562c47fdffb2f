// KL_NET.cpp -- UDP networking with other copies and outside programs: the
// socket, the destination slots, the frame layout, sending, heartbeats and
// the receive ring.
#include "KL_NET.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Kl_MNW.h"
#include "platform.h"

inet_struct net;
net_ring_struct net_ring;
stat_struct net_stat_snd, net_stat_rcv;
snap_struct net_snap_snd, net_snap_rcv;

// The socket was set up (first net_re_init_IPs or net_listen); later calls
// only resolve the slots again.  net_close clears it.
static int g_NET_inited = 0;
// Aircraft slots a sharing peer's snapshots have reached since the channel
// opened.
static int g_peer_heard[ACFT_SLOTS];
// The listening port the socket was last opened on, or tried: a port that
// cannot be had is tried once, not every frame.
static int g_port_tried = 0;
// The port field is being typed this frame (net_hold_listening_port).
static int g_port_held = 0;

// Senders already named in "Error.out" for refused frames, and the lines
// written about refused frames since the channel opened: a flood of bad
// frames is counted but fills the file only so far.
enum { NET_REFUSED_LINES = 100 };
static struct {
  uint32_t addr[64];
  int n;
  int lines;
} refused;

// Heartbeat texts, 15 characters each.
static const char kBlind[] = "No response!   ";
static const char kReceiving[] = "I am receiving!";

static void dotted(uint32_t a, char out[16])
{
  snprintf(out, 16, "%u.%u.%u.%u", (a >> 24) & 255u, (a >> 16) & 255u, (a >> 8) & 255u, a & 255u);
}

// ---------------------------------------------------------------------------
// Slots and heartbeats
// ---------------------------------------------------------------------------

static void resolve_slots()
{
  for (int s = 0; s < NET_CHANNELS; s++) {
    if (!net.use_ip[s]) continue;
    char text[17] = {};
    memcpy(text, net.str_ipad_them[s], 16);
    uint32_t a = 0;
    // An empty text, one that does not parse, and the all-ones broadcast
    // address give a slot that sends nothing.
    net.got_ip[s] = plat_ipv4_parse(text, &a) && a != 0xFFFFFFFFu;
    if (net.got_ip[s]) net.their_address[s] = a;
  }
}

// AV_TEST_PORT, for test runs side by side: the port a copy whose settings
// name none listens on instead of the default (0: one the kernel picks), so
// that parallel runs never meet on the default port.  -1 when unset.
static int test_default_port()
{
  const char* v = getenv("AV_TEST_PORT");
  if (!v || !*v) return -1;
  char* end = nullptr;
  const long p = strtol(v, &end, 10);
  return *end == 0 && p >= 0 && p < 65536 ? (int)p : -1;
}

int net_listen_port()
{
  if (net.own_port > 0 && net.own_port < 65536) return net.own_port;
  static const int test_port = test_default_port();
  return test_port >= 0 ? test_port : NET_DEFAULT_PORT;
}

// Binds the listening port.  A port another program holds leaves this copy
// without a network rather than ending the flight; "Error.out" says why,
// once for that port.
static void bind_listening_port(int port)
{
  g_port_tried = port;
  if (!plat_udp_open(port) && xer) {
    fprintf(xer, "Could not bind socket to port! (port %d: %s) This copy flies on without the network.\n", port,
            plat_udp_error());
    fflush(xer);
  }
}

static void open_socket()
{
  g_NET_inited = 1;
  memset(&net_ring, 0, sizeof net_ring);
  memset(net.data_send, 0, sizeof net.data_send);
  net.buffer_filled = 0;
  net.ip_index_send = 0;
  refused.n = 0;
  refused.lines = 0;
  memset(g_peer_heard, 0, sizeof g_peer_heard);
  if (KL_host.net_reset) KL_host.net_reset();
  plat_own_ipv4(net.str_ipad_us);
  bind_listening_port(net_listen_port());
  // The slots the settings switched on can be sent to from the start.
  resolve_slots();
}

// Opens the socket the first time, and again on a listening port the user
// has changed since, once it is no longer being typed.
static void keep_listening()
{
  if (!g_NET_inited) open_socket();
  else if (!g_port_held && net_listen_port() != g_port_tried) bind_listening_port(net_listen_port());
}

int net_bound_port() { return plat_udp_port(); }

void net_hold_listening_port() { g_port_held = 2; }

void net_re_init_IPs()
{
  keep_listening();
  resolve_slots();
  net.ip_index_send = (net.ip_index_send + 1) % NET_HEARTBEAT_SLOTS;
  const int s = net.ip_index_send;
  if (net.use_ip[s] && net.got_ip[s]) {
    const char* text = net.con_result > NET_CON_NONE ? kReceiving : kBlind;
    net_send("AVSU", 0, text, 15, s);
  }
}

int net_is_open() { return plat_udp_is_open(); }

// ---------------------------------------------------------------------------
// Sending
// ---------------------------------------------------------------------------

// Until a peer answers "I am receiving!" only heartbeats and the frames of
// outside equipment go out.
static bool gate_open(const char* label, const char* payload, int length)
{
  if (net.con_result == NET_CON_CONNECTED) return true;
  if (length >= 15 && (!memcmp(payload, kReceiving, 15) || !memcmp(payload, kBlind, 15)))
    return true;
  for (const char* l : {"PLAN", "ATA1", "DATA", "QUOR", "MOTI"})
    if (!memcmp(label, l, 4)) return true;
  return false;
}

int net_build_frame(const char* label, char index, const char* payload, int length, int channel)
{
  char* f = net.data_send;
  memcpy(f, label, 4);
  f[4] = index;
  f[5] = '0';
  if (length > 0) memcpy(f + 6, payload, (size_t)length);
  f[6 + length] = '0';
  // The destination's address text, NUL-padded to its 16 bytes: an address
  // typed over a longer one leaves no bytes of the old after its end.
  const size_t n = strnlen(net.str_ipad_them[channel], 16);
  memcpy(f + 7 + length, net.str_ipad_them[channel], n);
  memset(f + 7 + length + n, 0, 16 - n);
  return length + NET_FRAME_EXTRA;
}

void net_send(const char* label, char index, const char* payload, int length, int channel)
{
  if (!gate_open(label, payload, length)) return;
  if (channel < 0 || channel >= NET_CHANNELS) {
    MACIBM_alert(0, "Trying to send on too high an IP index!", "", "", "", 16);
    return;
  }
  if (index < 0) {
    MACIBM_alert(0, "Trying to send on too large index!", "", "", "", 16);
    return;
  }
  if (length < 0 || length + 24 >= NET_BUFFER_BYTES) {
    char shown[KL_STR] = {};
    if (length > 0) memcpy(shown, payload, length < KL_STR - 1 ? (size_t)length : KL_STR - 1);
    char lab[5] = {};
    memcpy(lab, label, 4);
    MACIBM_alert(0, "Trying to send too LARGE a buffer!", lab, shown, "", 16);
    return;
  }
  if (!net.use_ip[channel] || !net.got_ip[channel]) return;
  if (!plat_udp_is_open()) return;
  const int total = net_build_frame(label, index, payload, length, channel);
  const char* f = net.data_send;
  const int port = (int)strtol(net.str_port_them[channel], nullptr, 10) & 0xFFFF;
  const int sent = plat_udp_send(f, total, net.their_address[channel], port);
  net.send_in_progress = 1;
  if (mnw.track_net && xer) {
    char addr[17] = {};
    memcpy(addr, net.str_ipad_them[channel], 16);
    fprintf(xer, "At time=%f, sending label %.4s to IP %s, which is: %s, with index %d.\n",
            mnw.elapsed_time, label, addr, mnw.text[txt_span(266, 278) + channel], (int)index);
    fprintf(xer, "The length is %d and send failed=%d (0=not failed, 1=failed).\n", total,
            sent < total ? 1 : 0);
    for (int k = 0; k < 6; k++) fprintf(xer, "data_send[%d]=%c\n", k, f[k]);
    fflush(xer);
  }
}

// ---------------------------------------------------------------------------
// Receiving
// ---------------------------------------------------------------------------

// Takes one datagram into the next ring entry; 1 when one was taken.
static int take_datagram()
{
  const int b = (net.buffer_filled + 1) % NET_BUFFERS;
  uint32_t from = 0;
  int from_port = 0;
  const int n = plat_udp_recv(net_ring.data_read[b], NET_BUFFER_BYTES, &from, &from_port);
  if (n <= 0) return 0;
  net.buffer_filled = b;
  net_ring.data_size[b] = n;
  net_ring.data_from[b] = from;
  net_ring.data_port[b] = from_port;
  net_ring.data_read[b][n < NET_BUFFER_BYTES ? n : NET_BUFFER_BYTES] = 0;
  // A first byte 0 would read as an empty entry; such a datagram carries no
  // label and is dropped here.
  if (!net_ring.data_read[b][0]) {
    net_refuse("", from, "no label", 0);
    net_ring.data_size[b] = 0;
    return 1;
  }
  if (n >= NET_BUFFER_BYTES) net.listen_error = 1;
  return 1;
}

void net_interrupt(int event)
{
  if (event == 2) net.send_in_progress = 0;
  else if (event == 1) take_datagram();
}

void net_listen()
{
  // The simulator, the program that acts on frames, listens from its first
  // frame on, whatever screens have been shown; the companion programs
  // share this loop but never take the port.
  if (KL_host.net_frames) keep_listening();
  if (g_port_held > 0) g_port_held--;
  for (int k = 0; k < NET_BUFFERS; k++)
    if (!take_datagram()) break;
  if (KL_host.net_frames) KL_host.net_frames();
}

void net_close()
{
  // The count of what was dropped, beyond the lines written as it came.
  if (net.frames_dropped > 0 && xer) {
    fprintf(xer, "Network: %d received UDP frames were dropped in all.\n", net.frames_dropped);
    fflush(xer);
  }
  plat_udp_close();
  g_NET_inited = 0;
  g_port_tried = 0;
}

int net_sender_trusted(uint32_t from)
{
  if ((from >> 24) == 127) return 1;
  for (int s = 0; s < NET_CHANNELS; s++)
    if (net.use_ip[s] && net.got_ip[s] && net.their_address[s] == from) return 1;
  return 0;
}

int net_may_log()
{
  if (!xer || refused.lines > NET_REFUSED_LINES) return 0;
  if (refused.lines++ < NET_REFUSED_LINES) return 1;
  fprintf(xer, "More UDP frames were dropped; they are counted, not written here.\n");
  fflush(xer);
  return 0;
}

void net_refuse(const char* label, uint32_t from, const char* why, int once_per_sender)
{
  net.frames_dropped++;
  if (once_per_sender) {
    for (int k = 0; k < refused.n; k++)
      if (refused.addr[k] == from) return;
    if (refused.n < (int)(sizeof refused.addr / sizeof refused.addr[0])) refused.addr[refused.n++] = from;
  }
  if (!net_may_log()) return;
  char a[16];
  dotted(from, a);
  fprintf(xer, "Dropped a UDP frame \"%.4s\" from %s: %s.\n", label, a, why);
  fflush(xer);
}

// ---------------------------------------------------------------------------
// Copies sharing one sky
// ---------------------------------------------------------------------------


static const int kSharing[] = {1, 2, 3, 4, 5, NET_SLOT_FAILURES};

int net_peer_aircraft(int channel)
{
  if (channel >= 1 && channel <= 5) return channel;
  if (channel == NET_SLOT_FAILURES) return 6;
  return -1;
}

int net_sharing_slot(uint32_t from, int port, int with_failures)
{
  // A copy sends from the port it listens on, the one its slot here names;
  // another program at the same address is no peer.
  for (int s : kSharing) {
    if (s == NET_SLOT_FAILURES && !with_failures) continue;
    if (!net.use_ip[s] || !net.got_ip[s] || net.their_address[s] != from) continue;
    if ((int)strtol(net.str_port_them[s], nullptr, 10) == port) return s;
  }
  return -1;
}

void net_peer_heard(int p)
{
  if (p >= 0 && p < ACFT_SLOTS) g_peer_heard[p] = 1;
}

int net_aircraft_from_peer(int p)
{
  if (p < 1 || p >= ACFT_SLOTS || !g_peer_heard[p]) return 0;
  for (int s : kSharing)
    if (net_peer_aircraft(s) == p) return net.use_ip[s] && net.got_ip[s];
  return 0;
}

void net_swap_groups(char* p, int n)
{
  for (int i = 0; i < n; i += 4) {
    char t = p[i];
    p[i] = p[i + 3];
    p[i + 3] = t;
    t = p[i + 1];
    p[i + 1] = p[i + 2];
    p[i + 2] = t;
  }
}
