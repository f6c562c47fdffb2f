// platform.h -- the services the framework asks of the operating system.
//
// Everything the framework needs of Linux comes through here: the command
// line, the program and settings folders, file names, the clock, the 15-bit
// random generator, and the one window with its OpenGL context and its
// messages.  No type of the libraries underneath (SDL, OpenAL ...) appears
// in this header; the framework only ever sees plain integers and strings.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// plat_options: the options every program of the suite accepts
// ---------------------------------------------------------------------------

struct plat_options_struct {        // filled once by plat_parse_options, never wiped
  std::string data_dir;             // --data DIR, empty when not given
  std::string prefs_dir;            // --prefs DIR, empty when not given
  int win_w = 1024, win_h = 768;    // --window WxH, windowed size in pixels
  int window_given = 0;             // --window was on the command line
  int fullscreen = 0;               // --fullscreen
  long frames = -1;                 // --frames N; -1 runs until quit
  double fixed_dt = 0;              // --fixed-dt S; 0 uses the wall clock
  std::string events_file;          // --events FILE, empty when not given
};
extern plat_options_struct plat_opt;

// Parses the common options.  Returns -1 when the program should go on, else
// the exit status it should end with at once (0 after --help / --version,
// 2 after a usage error, whose message has gone to stderr).  Programs with
// batch options pass them in `extra_usage` for the help text.
int plat_parse_options(int argc, char** argv, const char* program_name,
                       const char* extra_usage = nullptr);

// Unattended runs (--frames) never wait for a person.
inline bool plat_unattended() { return plat_opt.frames >= 0; }

// ---------------------------------------------------------------------------
// plat_events: scripted input (--events FILE)
// ---------------------------------------------------------------------------

// Reads an events file (format in the --help text).  1 when every line is
// good; else 0 with "FILE:LINE: what is wrong" in `error` and no script.
int plat_load_event_script(const std::string& path, std::string* error);
// Pushes into the window system's queue every scripted event of frames up
// to `frame` not sent yet, turning program units into window pixels by the
// framework's scale: pixel x = (x + xoff) * xy_scale, y = yres - y * xy_scale.
void plat_push_script_events(long frame, float xy_scale, float xoff, float yres);
// Forgets the script.
void plat_clear_event_script();

// ---------------------------------------------------------------------------
// plat_files: folders, file names and listings
// ---------------------------------------------------------------------------

// The program folder, with a trailing '/': --data, else the executable's
// folder when it holds "Resources", else the data tree the build made.
std::string plat_program_folder();

// The settings folder, with a trailing '/': --prefs, else
// $XDG_CONFIG_HOME/avsuite, else ~/.config/avsuite.  Not created here.
std::string plat_settings_folder();

// One copy of a program per settings folder: takes the lock
// "Avsuite 6 NAME.lock" there, held until the process ends (the system
// drops the lock of a program that was killed, so the next start takes it
// over).  0 when another running copy holds it; 1 otherwise, also when the
// lock file cannot be made (a start is never refused for that).
int plat_claim_single_copy(const char* program_name);

// Creates a folder and its parents; 1 on success or when it exists.
int plat_make_folders(const std::string& path);

// Turns the framework's ':' and '\' separators into '/'.  A leading '/'
// (an absolute path) is kept as it is.  The stand-ins plat_keep_native put
// in become the ':' and '\' they stood for.
std::string plat_native_path(const std::string& path);

// A folder or file name from the system (the command line, the settings
// folder, a folder listing) made fit to be joined with ':'-notation names:
// its own ':' and '\' characters are held by stand-ins, so they are never
// read as separators.  Same length as the input.
std::string plat_keep_native(const std::string& native);
enum { PLAT_COLON_STANDIN = 0x1d, PLAT_BACKSLASH_STANDIN = 0x1e };

// For reading: the path as it exists on disk, each component that is
// missing under its exact name looked up case-blind in its folder.  Returns
// the path unchanged when nothing matches, so the caller's open fails.
std::string plat_resolve_case(const std::string& native_path);

// Opens for reading with case-blind resolution; binary mode.
FILE* plat_fopen_read(const std::string& native_path);

// Names in a folder (no "." or ".."), sorted by byte order.  Empty when the
// folder cannot be read.  Resolves the folder's name case-blind.
std::vector<std::string> plat_list_folder(const std::string& native_path);

// True when the path names an existing folder / regular file.
bool plat_is_folder(const std::string& native_path);
bool plat_is_file(const std::string& native_path);

// ---------------------------------------------------------------------------
// plat_clock: one monotonic clock from process start
// ---------------------------------------------------------------------------

double plat_seconds();                  // wall clock, s since process start

// ---------------------------------------------------------------------------
// plat_random: the framework's one 15-bit generator
// ---------------------------------------------------------------------------

int plat_rand15();                      // 0..32767
void plat_srand15(uint32_t seed);       // restarts the sequence

// ---------------------------------------------------------------------------
// plat_window: the window, its GL context and its messages
// ---------------------------------------------------------------------------

// Message kinds, standing for the window-system messages the framework's
// window procedure handles.
enum {
  PLAT_MSG_NONE = 0,
  PLAT_MSG_CREATE,        // the window exists
  PLAT_MSG_DESTROY,       // the window is going away (close box)
  PLAT_MSG_PAINT,         // the window must be drawn (first show, expose)
  PLAT_MSG_KEYDOWN,       // wparam: virtual-key code; repeats arrive again
  PLAT_MSG_KEYUP,         // wparam: virtual-key code
  PLAT_MSG_MOUSEMOVE,     // x, y: client pixels, y down from the top
  PLAT_MSG_LBUTTONDOWN,
  PLAT_MSG_LBUTTONUP,
  PLAT_MSG_RBUTTONDOWN,
  PLAT_MSG_RBUTTONUP,
  PLAT_MSG_USER,          // lparam: 1 data arrived, 2 send completed
  PLAT_MSG_QUIT,          // the window system asks the program to quit
  PLAT_MSG_TERMINATE,     // the system tells the program to end (SIGTERM):
                          // nobody is there to answer a question
};

struct plat_msg {
  int type = PLAT_MSG_NONE;
  int wparam = 0;
  int lparam = 0;
  int x = 0, y = 0;       // mouse position in client pixels (top-left origin)
};

// 1 when a display can be opened at all (for alerts before the window).
int plat_display_available();
// 1 when there is no display to show a window on at all (none named, and
// only a driver that shows nothing), as opposed to one that failed.
int plat_no_display();

// Opens the window and makes a double-buffered OpenGL compatibility context
// current.  `fullscreen` covers the display; otherwise a window of w x h
// pixels.  Posts PLAT_MSG_CREATE at once and PLAT_MSG_PAINT when the window
// shows.  Returns 1 on success, 0 at the first failure (error text in
// plat_last_error()).
int plat_window_open(int w, int h, int colour_bits, int fullscreen,
                     const char* title);
void plat_window_close();
int plat_window_is_open();
// How many GL contexts plat_window_open has made current so far: GL objects
// named under an earlier count died with their context.
unsigned plat_gl_contexts_made();
// The drawable size in pixels (a full-screen window takes the display's).
void plat_window_size(int* w, int* h);
// Shows or hides the system's mouse cursor over the window.
void plat_show_cursor(int on);
const char* plat_last_error();

// Full-screen display modes.  plat_set_display_mode switches to the first
// mode of exactly w x h at `bits` per pixel; returns 0 only when a matching
// mode was refused, 1 otherwise (no match keeps the desktop mode).
int plat_set_display_mode(int w, int h, int bits);
void plat_restore_display_mode();

// Takes the next waiting message (remove mode).  Window-system events are
// gathered first.  Returns 0 when none is waiting.
int plat_peek_message(plat_msg* m);
// From now on a SIGTERM comes as one PLAT_MSG_TERMINATE, however many are
// sent; after the first, SIGINT and SIGHUP are ignored too.  Installed
// before the window system starts, which then leaves the signal alone.
void plat_catch_terminate();
// Puts a message at the end of the queue (the socket's data notice, tests).
void plat_post_message(const plat_msg& m);

void plat_swap_buffers();
// Presents the frame by copying the whole back buffer to the window, which
// leaves the back buffer as it was drawn (after a swap its contents are
// undefined).  Returns 0, having done nothing, where the window system has
// no such copy; the caller then swaps.
int plat_present_by_copy();
void* plat_gl_proc(const char* name);   // GL entry point by name, or null

// Key state for the key-to-character rules (Shift, Control).
int plat_shift_down();
int plat_control_down();
// Replays a recorded modifier state instead of the keyboard's (tests,
// scripted input); -1 goes back to the keyboard.
void plat_inject_modifiers(int shift, int control);

// Translates a window-system key (SDL scancode) into the Windows-style
// virtual-key number the framework uses; 0 for keys it has no number for.
int plat_vkey_of_scancode(int scancode);

// Writes alert lines where a person starting the program will see them
// before the window exists.
void plat_message_box(const char* const* lines, int count);

// ---------------------------------------------------------------------------
// plat_sound: the sound device and its numbered voices
// ---------------------------------------------------------------------------
//
// One voice per sound slot (0 .. PLAT_SOUND_SLOTS - 1), each playing one
// block of PCM samples.  Without a device every call below answers 0 or does
// nothing, so the program runs silent.

enum { PLAT_SOUND_SLOTS = 95 };

// Opens the default device; 1 when it is ready (also when it already was).
int plat_sound_open();
// Releases every voice and the device.
void plat_sound_close();
// 1 while a device is open.
int plat_sound_ready();
// Replaces the samples of a slot (the old ones are released): `bytes` of
// little-endian PCM, 1 or 2 channels of 8 or 16 bits at `rate` Hz.  1 when
// the voice holds them; 0 for a format the device cannot take or a refusal.
int plat_sound_load(int slot, const void* pcm, uint32_t bytes, int channels, int bits, int rate);
// Releases the samples of a slot.
void plat_sound_release(int slot);
// How many blocks of samples the device holds for the slots: slots loaded
// with the same samples in the same format and rate share one block.
int plat_sound_buffers();
// Starts a loaded slot from its beginning, looping when `loop` is non-zero;
// 1 when the device took it.
int plat_sound_play(int slot, int loop);
// Stops a slot; 1 when the device took it.
int plat_sound_stop(int slot);
// Gain (1 = as recorded, 0 = silent) and playback rate in Hz of a slot.
int plat_sound_shape(int slot, float gain, int rate_hz);
// The gain and playback rate in Hz the device holds for a slot, read back
// from it; 0 without a device.
int plat_sound_shape_of(int slot, float* gain, float* rate_hz);
// How many gains or rates that were not finite numbers the device was
// offered (each was played as silence at the recorded rate instead).
int plat_sound_nonfinite();
// 1 while the device is actually sounding the slot.
int plat_sound_sounding(int slot);

// The speaking voice: one source of its own beside the slots.  Playing a
// block of 16-bit mono samples first stops (and drops) the one before.
int plat_sound_voice_play(const int16_t* samples, int count, int rate);
void plat_sound_voice_stop();
int plat_sound_voice_sounding();

// ---------------------------------------------------------------------------
// plat_speech: the text-to-speech voice
// ---------------------------------------------------------------------------
//
// Text (UTF-8) is synthesised in the calling thread into a block of samples
// that plays through the speaking voice above.

// Starts the speech library with the default English voice at full volume
// and the normal rate; 0 when the library or its data cannot be started.
int plat_speech_open();
void plat_speech_close();
int plat_speech_ready();
// Stops whatever is being said; 0 without a voice.
int plat_speech_purge();
// Synthesises and plays a text; 1 when it made samples.
int plat_speech_say(const char* utf8);
// The samples of the last text said and their rate in Hz (0 without a voice).
int plat_speech_samples(const int16_t** samples);
int plat_speech_rate();
// Calls made into the speech library so far.
int plat_speech_calls();

// ---------------------------------------------------------------------------
// plat_net: the one UDP socket (IPv4, non-blocking, broadcast allowed)
// ---------------------------------------------------------------------------

// Opens the socket bound to `port` on every local address (0: a free port
// the system picks).  1 on success, else 0 with the reason in
// plat_udp_error().  A socket already open is closed first.
int plat_udp_open(int port);
const char* plat_udp_error();
void plat_udp_close();
int plat_udp_is_open();
int plat_udp_port();                     // the bound port, 0 when closed
// Takes one waiting datagram without waiting.  Returns its full length
// (which may exceed `cap`: only `cap` bytes are stored), 0 when nothing is
// waiting or the socket is closed, -1 on a receive error.  `from` gets the
// sender's IPv4 address in host order, `from_port` (when given) its UDP
// port.
int plat_udp_recv(char* buf, int cap, uint32_t* from, int* from_port = nullptr);
// Sends `len` bytes to the IPv4 address `addr` (host order) and `port`;
// returns the number of bytes the system took, -1 on failure.
int plat_udp_send(const char* buf, int len, uint32_t addr, int port);
// Dotted text to an address in host order: 1 when it parses as four
// decimal parts, else 0.
int plat_ipv4_parse(const char* text, uint32_t* addr);
// This machine's first non-loopback IPv4 address of an interface that is
// up, as dotted text in out[16]; "127.0.0.1" when there is none.
void plat_own_ipv4(char out[16]);

// ---------------------------------------------------------------------------
// plat_serial: serial ports of the flight consoles (termios)
// ---------------------------------------------------------------------------

// Opens a serial device for reading and writing, not as the controlling
// terminal, at 9600 baud, 8 data bits, no parity, 1 stop bit, raw and
// non-blocking, with both directions flushed.  Returns a handle >= 0, or -1
// with the step that failed in *why (when given).
int plat_serial_open(const char* device, std::string* why);
// Takes one byte without waiting: 1 when *byte got one, 0 when none is
// waiting, -1 on a read error.
int plat_serial_read_byte(int handle, unsigned char* byte);
// Writes `len` bytes; returns how many the system took (-1 on failure).
int plat_serial_write(int handle, const unsigned char* bytes, int len);
void plat_serial_close(int handle);
