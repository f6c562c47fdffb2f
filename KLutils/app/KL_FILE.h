// KL_FILE.h -- the data-file layer: opening with the common header, the
// value scanners, single-field record access, preference files, and the
// environment record.
//
// Every data file begins with a byte-order letter: "I" (text) or "i"
// (binary) from a little-endian writer, "A" / "a" from a big-endian one.  A
// text file follows it with its line-end character and a line
// "<version> version"; a binary file with the version as a 4-byte integer.
// This layer always writes "I" / "i".
//
// Paths are given with ':' separators and converted in the caller's buffer
// by the openers.  Readers find names case-blind.  Every file is written to a
// temporary file beside its final name and renamed over it only when the
// whole file was written, so a failed write leaves the old file whole.
#pragma once

#include <cstddef>
#include <cstdio>
#include <fstream>
#include <functional>

#include "KL_TYPES.h"

// ---------------------------------------------------------------------------
// Streams
// ---------------------------------------------------------------------------

// One input file.  Text files read CR LF and a lone CR as one '\n', so files
// with any of the three line ends read alike.  End of file alone is not a
// failure; reading past it is (as with the standard streams).
struct xifstream {
  FILE* file_ = nullptr;   // null when closed
  int text_ = 0;           // line ends are translated
  int eof_ = 0;            // the end of the file was met
  int fail_ = 0;           // a read failed (past the end, bad number, closed)

  int get();               // next character 0..255, or -1 (sets eof_ and fail_)
  int peek();              // the same without taking it; -1 sets eof_ only
  long read(void* buf, long n);   // raw bytes; fewer than n sets eof_ and fail_
  long left();             // bytes from here to the end of the file, -1 when closed
  bool is_open() const { return file_ != nullptr; }
  bool good() const { return file_ && !eof_ && !fail_; }
  bool fail() const { return fail_ != 0; }
  bool eof() const { return eof_ != 0; }
  void clear() { eof_ = fail_ = 0; }
  void close();            // keeps the state flags, as a closed stream fails later reads
};

// The checked writer, which every save of every program goes through: a
// standard file stream on a unique temporary beside the final name
// ("NAME.EXT." and six letters or digits), locked while it is written so
// that another program's start-up clean-up leaves a live save alone.
// close() puts the whole temporary on the disk, runs the save's own check
// of it, renames it over the final name and puts the folder on the disk.
// Any failure removes the temporary, leaves an old file of that name as it
// was and is told once, by tell_save_failure.  Numbers are written with '.'
// whatever the locale.
//
// A save's check reads the finished temporary at `temp_path` and gives
// nullptr when it is sound, else why not (a short text for the user).
using save_check = std::function<const char*(const char* temp_path)>;

struct xofstream : std::ofstream {
  char final_path[KL_STR] = {};
  char temp_path[KL_STR + 16] = {};
  int temp_lock = -1;
  save_check check;        // run by close() before the rename; cleared by it
  int open_error = 0;      // errno of a temporary that could not be made

  int open_atomic(const char* native_path, int binary);   // 1 when the temporary is open
  // 1 when the file now stands under its final name; otherwise the failure
  // is told and any old file of that name is as it was.
  int close();
  void abandon();          // drops the temporary file quietly, the old file stays
  void release_temp_lock();
  ~xofstream() { abandon(); }   // a file never finished is never put in place
};

// The checked writer for a save that has its bytes in memory (aircraft,
// weapons, the briefing, screenshots): the file at `native_path` (its name
// kept as given) becomes those bytes, after `check` (when given) passed the
// temporary.  1 when in place; a failure is told.
int save_bytes(const char* native_path, const void* bytes, size_t n, const save_check& check = {});
// The one way a failed save is told, whatever program and file: the
// kind-15 save alert (shown in an attended run) naming the file and what
// was kept, and one line in "Error.out":
//   Could not save "PATH" (WHY): the file there is left as it was.
// or, when there was no file there, "...: nothing is written in its place."
void tell_save_failure(const char* native_path, const char* why);
// Sets a damaged file aside as "NAME.damaged" (an earlier such copy
// replaced), so the user loses nothing and the next save does not write
// over it; 1 when it was moved.
int set_aside_damaged(const char* native_path);
// 1 when `name` is what the checked writer calls a temporary.
int is_save_temporary(const char* name);

// Minimal binary reader (the bitmap reader's).
class xstream {
 public:
  xstream() : file_(nullptr), fail_(0) {}
  ~xstream();
  xstream(const xstream&) = delete;
  xstream& operator=(const xstream&) = delete;
  void open(const char* path);           // ':' or native path, found case-blind
  void read(void* buffer, long n);
  int fail() const { return fail_; }

 private:
  FILE* file_;
  int fail_;
};

extern xifstream inf[2];     // the input stream pair
extern int inf_use;          // 0 or 1: the slot openers and scanners work on
extern int inf_is_bin[2];    // per slot: opened as a binary file
// Byte order and line end belong to each input stream, so two files open at
// once keep their own; the names below read the current slot's.
extern int inf_rev_bin[2];   // per slot: written big-endian, scanners reverse 4-byte values
extern char inf_eln[2];      // per slot: line-end character from the header
extern char inf_path[2][KL_STR];   // per slot: the native path last given to inf_open
int inf_slot();              // inf_use as an index (0 when it is not 0 or 1)
#define rev_inf_bin (inf_rev_bin[inf_slot()])
#define x_eln (inf_eln[inf_slot()])

extern xofstream ouf;        // the one output stream
extern char C_s[KL_STR];     // shared scratch; the opener leaves a text header's rest of line in it
extern char copyright_apt[1000], copyright_nav[1000];   // notice lines of the databases (uses 21, 22)

// ---------------------------------------------------------------------------
// Opening and fields
// ---------------------------------------------------------------------------

// Binary uses: 2, 3, 7, 10, 11, 19, 20; every other use is text.
int use_is_binary(int use);
// 1 when the file is open on slot inf_use with a good header.  A missing
// file, a wrong kind or (with alert 0) a wrong version gives 0 quietly; with
// alert set a wrong version is fatal.  Converts `path` in place.
int inf_open(char* path, int use, int version, int alert);
// 1 when `path` (':' notation or native) names a file that is there: a
// reader whose open failed tells a damaged file from a missing one by it.
int inf_is_there(const char* path);
// 1 when the file is created on ouf with its header written, else the failure
// told (tell_save_failure) and 0.  Converts `path` in place and lower-cases its last three
// characters.  The caller ends the file with ouf_close().
int ouf_open(char* path, int use, int version);
int ouf_close();             // ouf.close(): 1 when the file is in place
// The check the next ouf_close() runs on the finished temporary; with
// keep_case the next ouf_open keeps the name's case.  A save that may end
// before it opens its file calls it again with nothing after.
void ouf_check_before_rename(save_check check, int keep_case = 0);
void inf_close();            // closes slot inf_use

// One field of a binary record: direction 7 reads from slot inf_use, 8
// writes to ouf, anything else does nothing.  A read stores the value only
// when `keep` is set and all its bytes were there.  No byte reversal.
void xint_io(int keep, int* value, int direction);
void xflt_io(int keep, float* value, int direction);
void xchr_io(int keep, char* value, int direction);
// A fixed-length text field of `length` bytes.  Read text ends at the first
// zero byte and is cut to length - 1 characters, so it is always terminated.
void xstr_io(int keep, char* field, int direction, int length);

void rev_byte_order4(void* bytes);
// In place: ':' and '\' become '/'.
void set_dir_chars(char* path);
// kind 13 custom objects (".obj"), 14 custom terrain textures (".bmp").
// direction nonzero: absolute = folder + relative + extension; a relative
// name that could leave the folder ("..", a leading separator) is refused:
// absolute is emptied, the refusal logged, and 0 returned.  direction 0:
// relative (a 150-byte zero-filled field) from absolute.  Returns 1 otherwise.
int rel_abs_custom_file_path(int kind, char* relative, char* absolute, int direction);
// 1 when a name from a scenery file stays inside the folder it is joined to:
// no leading separator and no ".." component.
int name_stays_inside(const char* name);

// ---------------------------------------------------------------------------
// Scanners (read from slot inf_use)
// ---------------------------------------------------------------------------

// After each read the stream is checked: a failure is the fatal alert
// "File-scanning error!" naming the file, except for the names "prefs" and
// "checklist", whose file is closed quietly instead.
int scancheck(const char* name);
// While scan_throws is set, a scanning failure throws file_scan_error in
// place of the alert: a reader that goes through a file once to know it is
// whole catches it and leaves the file out.
struct file_scan_error {};
extern int scan_throws;
int intscan(const char* name);
float fltscan(const char* name);
char chrscan(const char* name);
int rln(const char* name);                   // skips to the next line
char* wrdscan(char* buf, int len, int fixed);   // a word, or a fixed-width field
void strscan(char* buf, int len);            // the rest of the line (binary: len raw bytes)

// The number reads without the check, for readers that raise their own alert
// or must leave a record untouched when one of its fields fails: 1 and the
// value, or 0 with the value untouched and the stream failed (a stream that
// had failed before gives 0 too).  dblscan_quiet keeps a text number to
// double precision; from a binary file it reads a 4-byte float.
int intscan_quiet(int* value);
int fltscan_quiet(float* value);
int dblscan_quiet(double* value);

// ---------------------------------------------------------------------------
// Preference files
// ---------------------------------------------------------------------------

// type 0 general, 1 language and resolution, 2 pilot, 3 first-start marker,
// 4 situation, 5 movie, 6 text general list; kind 7 reads, 8 writes.
// Returns 1 when the file was opened (read) or written whole, else 0.
// Reading the simulator's general file (type 0) sets a clock, weather or
// table field whose value it cannot use back to its value before the read,
// with one line in "Error.out" naming the file and the fields.  A pilot file
// (type 2) is written only for a plain file name.
// The general field list is the running program's own: the editors store
// their settings records (versions 640, 64, 641) and always run at
// 1024 x 768; the briefing program only reads the simulator's file.
int handle_prefs(int type, int kind, char* path);
// Whether this run has read (or tried to read) the preference file of
// `type`.  A program writes its general and pilot files at quit only then:
// before that its records hold nothing it has read or set, and a quit at
// the first screen must not store them.
int prefs_read_this_run(int type);
// Removes, with one line in "Error.out" each, the temporaries that saves
// interrupted before this run left in a folder (':' notation); the count.
// A temporary still locked by a running save, or made by this run, stays.
int remove_interrupted_saves(const char* folder);
// The same in the folder of a file (':' or native path), the folder a save
// of that file writes its temporary into; and in the folder `sub` (native,
// found case-blind) of each folder directly in `folder`.
int remove_interrupted_saves_beside(const char* file_path);
int remove_interrupted_saves_below(const char* folder, const char* sub);
// The start-up clean-up every program runs once its folders are known: the
// settings folder, the program folder (screenshots, the briefing) and the
// folders the programs save into (situations, movies, logbooks, flight
// plans, airfoils; aircraft and weapons with the folders in theirs), and
// the planets' databases with their tiles one folder down; the count.  A program adds the folders of
// its own files (an editor's file, a custom scenery pack).
int remove_interrupted_saves_at_start();
// Puts the folder holding a file just renamed into place on the disk, as
// every save does after its rename; 1 when it was synced.
int sync_folder_of(const char* native_path);
// Called by the checked writer between its temporary being whole on the
// disk and the rename over the old file.  For tests only: with AV_TEST_HOLD_SAVE=S in
// the environment the save waits S seconds there (at most 60), so that a
// test can kill the program in the middle of a real save; unset, it does
// nothing.
void hold_save_for_tests();
// Holds what reading a general file of `type` (0, 4, 5) filled to the ranges
// the simulator can use: a number outside its field's range is clamped, a
// float that is not a number takes the field's neutral value (weather,
// radios, time, the custom start, settings; for type 5 the replay ring).
// handle_prefs calls it after every such read; situations come from other
// machines.
void prefs_hold_ranges(int type);

// ---------------------------------------------------------------------------
// The environment record.  (The world database tables the data files fill
// are in KL_TYPES_world.h.)
// ---------------------------------------------------------------------------

// environmentstruct (global env): the scenery region's reference tile, the
// surface under the user's aircraft, the ships and the tow and blast lines.
// Zero at start; the region load, the scene and the aircraft cycle keep it.
struct environmentstruct {
  float lat_sou, lon_wes;                 // degrees, whole: region's south and west edges
  float local_y_cg;                       // m, surface height under the user's centre of gravity
  float local_y_vp;                       // m, surface height under the viewpoint
  float obj_y_top;                        // m, top of the object under the aircraft; -9999 none
  float min_h, max_h;                     // m, lowest and highest node of the region
  float os_X_plan, os_Y_plan, os_Z_plan, os_X_gs;   // map-screen offsets
  int over_carr, over_frig, over_obs;     // over the carrier / frigate / an object
  int surf_tex;                           // texture slot of the surface under the aircraft
  int rwy_wrl_over;                       // runway under the aircraft, -999 none
  float boat_x[6], boat_y[6], boat_z[6];  // m, local ship positions
  float boat_vxi[6], boat_vzi[6];         // m/s, ship velocity east and south
  float boat_the[6], boat_psi[6], boat_phi[6];      // degrees
  float boat_vthe[6], boat_vpsi[6], boat_vphi[6];   // degrees/s
  float jet_vel[3];                       // m/s, slung-load velocity
  float jet_line[2][3];                   // m, hook and slung load
  float tow_line[2][3];                   // m, hook and tow aircraft or winch
  float tow_line_alph, tow_line_beta;     // degrees, tow line elevation and side angle
};
extern environmentstruct env;

// ---------------------------------------------------------------------------
// Downloaded weather reports
// ---------------------------------------------------------------------------

// Reads "metar.skf" in the program's folder (one routine weather report a
// line; user data, absent when no reports were downloaded), takes the report
// of the airport of the loaded region (apt_inreg) nearest to (lat, lon) --
// plain distance in degrees to the airport's first runway record, the earlier
// line on a tie -- and decodes it into the results.  Only four-character
// identifiers can match; "METAR", "SPECI", "COR" and "AUTO" before the
// station are passed over.  Lines are cut at 499 characters, at most 40
// groups are read, and "RMK", "TEMPO", "BECMG" or "NOSIG" ends the decoding:
// what follows is no observation.  The two cloud layers (type, base and top
// in metres above sea level; the two lowest reported, lowest first; "VV" is
// an overcast ceiling, a height "///" no layer) and the precipitation class
// and level (level 1, 2, 3 by the intensity '-', none, '+') are reset
// first; every other result keeps its value unless its group is found.
// Visibility in metres: "9999" and "CAVOK" (ten km or more) read 18520 m,
// ten nautical miles; "M1/4SM" (less than) reads half the figure;
// "1 1/2SM" is the whole miles plus the fraction.  Temperature reduced to
// sea level and dewpoint in degrees Celsius, wind degrees true and knots
// ("MPS" and "KMH" converted; "/////KT" unknown), the gust as knots above
// the wind (a wind-shear group is none), pressure in inches of mercury, time
// in seconds after midnight UTC.  A group beyond the possible -- wind or
// gust above 250 kt, gust below the wind, direction above 360, pressure
// outside 25..35 inHg or 850..1090 hPa, temperature outside -90..+60 C or
// dewpoint above it, cloud base above 60,000 ft -- changes nothing and is
// named once in "Error.out".  Returns the airport's world index, or -1 (no
// result touched) when the file is missing or holds no report of a region
// airport.
int get_METAR(float lat, float lon, float* time, int* cloud_type, float* cloud_base, float* cloud_top,
              float* visibility, int* precip_class, int* precip_level, float* temperature, float* dewpoint,
              float* wind_dir, float* wind_speed, float* gust, float* pressure);
// What the last get_METAR found of the file, so a caller that uses the
// file's weather can say why it has none.
enum { METAR_FOUND, METAR_MISSING, METAR_UNREADABLE, METAR_DAMAGED, METAR_NO_REPORTS, METAR_NO_STATION };
int metar_last_outcome();
