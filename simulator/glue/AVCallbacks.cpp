// AVCallbacks.cpp -- the simulator services behind the slots of the table
// handed to the plugin manager, with the small tables that turn plugin
// numbers into the simulator's.  Every number and text here comes from a
// plugin: ids are checked against their tables and texts are cut to the
// buffers that take them.
#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "FUNCT_local.h"
#include "INITGEN.h"
#include "INITNAV.h"
#include "INITPLN.h"
#include "KL_DRPLANE.h"
#include "KL_GRAPH.h"
#include "KL_MATH_FUN.h"
#include "KL_SOUND.h"
#include "KL_TYPES.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"
#include "glue.h"

// ===========================================================================
// Tables
// ===========================================================================

enum { PLUGIN_TEXTURES = 3, PLUGIN_FONTS = 18, PLUGIN_LANGUAGES = 7 };
// First plugin menu and one past the last: the framework's menus 320..419.
enum { PLUGIN_MENU_LO = 320, PLUGIN_MENU_HI = 420 };
// Plugin menu numbers index the menu arrays directly, so the upper bound, itself excluded, may
// equal MENU_MAX but not pass it.
static_assert((int)PLUGIN_MENU_HI <= (int)MENU_MAX);
// The colour entry that text drawn for a plugin takes its colour from.
enum { PLUGIN_COLOUR = 113 };
// The comparison is strict because entry 113 itself is written, by set_plugin_colour.
static_assert((int)PLUGIN_COLOUR < (int)COLOURS);
// Texture numbers handed to plugins start above every simulator texture.
enum { FIRST_PLUGIN_TEXTURE = 4894 };
// The version text whose number the version slot gives (times 100).
static const char* const VERSION_TEXT = "Avsuite Version 6.70";

// One row for each plugin font, in the same order as av_Charsets. The text functions do not use
// these figures; they are only reported by AVGetFontDimensions, so a change of charset needs its
// row here changed by hand.
struct AVFontInfo {
  int width, height, digitsOnly;
};

// Plugin texture 0 is the interface bitmap (the widget art too), 1 and 2
// the two panel textures.
static const int av_Textures[PLUGIN_TEXTURES] = {300, 250, 251};
// The plugin's font number is the index here. The order is not simply rising: font 2 gives charset
// 103, and charset 102 comes last, as font 17.
static const int av_Charsets[PLUGIN_FONTS] = {100, 101, 103, 104, 105, 107, 108, 109, 110,
                                              111, 112, 113, 114, 115, 116, 117, 118, 102};
static const AVFontInfo av_FontProperties[PLUGIN_FONTS] = {
    {6, 10, 0},  {7, 10, 0}, {6, 10, 0}, {6, 10, 0}, {10, 10, 0}, {6, 10, 0},
    {6, 10, 0},  {6, 10, 0}, {10, 10, 1}, {10, 10, 1}, {10, 10, 1}, {6, 10, 1},
    {6, 10, 1},  {6, 10, 1}, {6, 10, 1}, {6, 10, 1}, {6, 10, 1}, {14, 10, 0}};
// The simulator's language codes in plugin order; -1 is "not chosen".
static const int av_Language_Table[PLUGIN_LANGUAGES] = {-1, 0, 1, 2, 3, 4, 5};

// For key command c, the index of its key among the user's assignments.
static int command_key_index(int c)
{
  // Commands 6 to 87 sit one place higher, so 6 gives 7 and 87 gives 88. Command 88 therefore
  // cannot keep its own number and goes to 93, while 89 to 92 stay put. Index 6, which the others
  // pass over, is left for what lies above 92.
  if (c <= 5) return c;
  if (c <= 87) return c + 1;
  if (c == 88) return 93;
  if (c <= 92) return c;
  return 6;
}
// Both tables are zero until the initialiser below has run, and nothing changes them afterwards.
static int av_CommandKeys[COMMAND_KEYS];
static int av_JoyButtons[COMMAND_KEYS];   // plugin button command b is joystick command b
// The lambda runs once, during static initialisation; the bool exists only to give it something to
// initialise.
static const bool tables_filled = [] {
  for (int c = 0; c < COMMAND_KEYS; c++) {
    av_CommandKeys[c] = command_key_index(c);
    av_JoyButtons[c] = c;
  }
  return true;
}();

// Aircraft numbers from a plugin index flt, pln and the name tables, so each callback that takes
// one asks here first.
static bool valid_plane(int p) { return p >= 0 && p < ACFT_SLOTS; }

// Copies at most size - 1 bytes and terminates.
static void copy_text(char* dst, const char* src, size_t size)
{
  if (!dst || size == 0) return;
  // A null source counts as empty text, and strnlen stops at size - 1, so a source with no
  // terminator within that length is not read further. With size 4, "abcdef" becomes "abc".
  const size_t n = src ? strnlen(src, size - 1) : 0;
  // Skipping the move when n is 0 keeps a null source away from memmove, which also copes with
  // source and destination overlapping.
  if (n) memmove(dst, src, n);
  dst[n] = 0;
}

// ===========================================================================
// Screen, mouse, OpenGL state and textures
// ===========================================================================

static void AVGetScreenSize(int32_t* w, int32_t* h)
{
  // The window size is kept in floats; the plugin gets the nearest whole number. Either pointer
  // may be null when the plugin wants just one value.
  if (w) *w = (int32_t)lroundf(mnw.win_dx);
  if (h) *h = (int32_t)lroundf(mnw.win_dy);
}

static void AVGetMouseLocation(int32_t* x, int32_t* y, int32_t unclipped)
{
  if (x) *x = (int32_t)lroundf(mnw.mx);
  if (y) {
    float my = mnw.my;
    // Unless unclipped is set, the height stops at the lower edge of the menu strip, the same edge
    // glue_AVPMouseClickHook clamps to. With yoff 20, a mouse at 790 is reported at 770.
    if (!unclipped && my > mnw.yoff + 750.0f) my = mnw.yoff + 750.0f;
    *y = (int32_t)lroundf(my);
  }
}

static void AVSetGraphicsState(int32_t fog, int32_t units, int32_t lighting, int32_t alpha_test,
                               int32_t blend, int32_t depth_test, int32_t depth_write)
{
  // The plugin's flags are plain integers in which anything but 0 means on; units is the one value
  // handed through as a number.
  OGL_setstate(fog ? FOG_ON : FOG_OFF, units, lighting ? LIGHT_ON : LIGHT_OFF,
               alpha_test ? ATEST_ON : ATEST_OFF, blend ? BLEND_ON : BLEND_OFF,
               depth_test ? DTEST_ON : DTEST_OFF, depth_write ? DWRITE_ON : DWRITE_OFF);
}

static void AVBindTexture2d(int32_t texture, int32_t unit)
{
  if (texture < 0 || unit < 0 || unit > 3) return;   // plugin units 0..3 are ours 1..4
  // The flag is raised for this one bind and lowered straight after, so that binds made by the
  // simulator itself are not taken for a plugin's.
  gPluginBinding = 1;
  OGL_bindtex(texture, unit + 1);
  gPluginBinding = 0;
}

static void AVGenerateTextureIDs(int32_t* out, int32_t count)
{
  if (!out) return;
  int32_t next = FIRST_PLUGIN_TEXTURE;
  // A count of zero or less writes nothing. The search starts from 4894 on every call and keeps no
  // record of what it gave out: a number counts as taken only once a texture exists under it.
  for (int32_t i = 0; i < count; i++) {
    // glIsTexture needs a current OpenGL context, so before that point the numbers simply run on:
    // 4894, 4895, 4896. Afterwards, numbers already in use are passed over.
    if (ogl_ready)
      while (glIsTexture((GLuint)next)) next++;
    out[i] = next++;
  }
}

static int32_t AVGetTexture(int32_t id)
{
  // An unknown id gives 0, which OpenGL reserves for its default texture.
  return id >= 0 && id < PLUGIN_TEXTURES ? av_Textures[id] : 0;
}

// ===========================================================================
// Coordinates
// ===========================================================================

static void AVWorldToLocal(double lat, double lon, double el, double* x, double* y, double* z)
{
  // The conversion delivers floats, which are widened to the plugin's doubles, so the results
  // carry about seven significant digits. The way back in AVLocalToWorld works alike.
  float fx, fy, fz;
  xyz_with_latlonel(&fx, &fy, &fz, lat, lon, el);
  if (x) *x = fx;
  if (y) *y = fy;
  if (z) *z = fz;
}

static void AVLocalToWorld(double x, double y, double z, double* lat, double* lon, double* el)
{
  float flat, flon, fel;
  latlonel_with_xyz(&flat, &flon, &fel, x, y, z);
  if (lat) *lat = flat;
  if (lon) *lon = flon;
  if (el) *el = fel;
}

// ===========================================================================
// Text
// ===========================================================================

static void AVDrawTranslucentDarkBox(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
  // The corners go in as left, bottom, right, top, whereas the plugin names the top before the
  // bottom.
  OGL_grayrect((float)left, (float)bottom, (float)right, (float)top, 0.5f);
}

// All plugin text shares one colour entry, overwritten by each draw call, so it must be set right
// before the text is drawn. False means there was no colour and the caller should draw nothing.
static bool set_plugin_colour(const float* rgb)
{
  if (!rgb) return false;
  col_rgb[PLUGIN_COLOUR][0] = rgb[0];
  col_rgb[PLUGIN_COLOUR][1] = rgb[1];
  col_rgb[PLUGIN_COLOUR][2] = rgb[2];
  return true;
}

static void AVDrawString(float* rgb, int32_t x, int32_t y, char* text, int32_t* wrap,
                         int32_t font)
{
  // The colour comes last in the test, so a call refused for its text or font leaves the shared
  // entry alone.
  if (!text || font < 0 || font >= PLUGIN_FONTS || !set_plugin_colour(rgb)) return;
  // wrap points to the line width; a null pointer gives 10000, wide enough that ordinary text is
  // not broken.
  OGL_string(PLUGIN_COLOUR, (float)x, (float)y, text, wrap ? (float)*wrap : 10000.0f,
             av_Charsets[font]);
}

static void AVDrawNumber(float* rgb, int32_t x, int32_t y, double value, int32_t digits,
                         int32_t decimals, int32_t show_sign, int32_t font)
{
  if (font < 0 || font >= PLUGIN_FONTS || !set_plugin_colour(rgb)) return;
  OGL_number(PLUGIN_COLOUR, (float)x, (float)y, (float)value, digits, decimals, show_sign,
             av_Charsets[font]);
}

static void AVGetFontDimensions(int32_t font, int32_t* w, int32_t* h, int32_t* digits_only)
{
  // A bad font number still fills the outputs, with zeros, so the plugin does not go on with
  // whatever its variables held.
  const bool ok = font >= 0 && font < PLUGIN_FONTS;
  if (w) *w = ok ? av_FontProperties[font].width : 0;
  if (h) *h = ok ? av_FontProperties[font].height : 0;
  if (digits_only) *digits_only = ok ? av_FontProperties[font].digitsOnly : 0;
}

static float AVGetElapsedTime() { return mnw.elapsed_time; }

// ===========================================================================
// Camera and aircraft
// ===========================================================================

static void AVReadCameraPosition(float* x, float* y, float* z, float* pitch, float* heading,
                                 float* roll, float* zoom)
{
  // Reads the camera as it stands in con. Every output is optional.
  if (x) *x = con.view_xyz[0];
  if (y) *y = con.view_xyz[1];
  if (z) *z = con.view_xyz[2];
  if (pitch) *pitch = con.view_the;
  if (heading) *heading = con.view_psi;
  if (roll) *roll = con.view_phi;
  if (zoom) *zoom = con.zoom_act;
}

// The five gear parts whose deployment a draw state sets.
enum { GEAR_PART_LO = 52, GEAR_PARTS = 5 };

// The values of an aircraft slot that a plugin's drawing overrides.
struct DrawnValues {
  // Most of these live in flt, but the gear parts and splr_up live in pln. A value added here has
  // to be added to both read_drawn and write_drawn, or a plugin's drawing would leave its mark on
  // the aircraft.
  float x, y, z, the, phi, psi;
  float gear[GEAR_PARTS];
  float flaprat, splr_up, sbrkrat, slatrat, swdi;
  float FC_ptch, FC_hdng, FC_roll;
  float thro[ACF_ENGINES];
};

static DrawnValues read_drawn(int p)
{
  const flit_struct& f = flt[p];
  DrawnValues v;
  v.x = f.x, v.y = f.y, v.z = f.z, v.the = f.the, v.phi = f.phi, v.psi = f.psi;
  for (int g = 0; g < GEAR_PARTS; g++) v.gear[g] = pln[p].gear_deploy[GEAR_PART_LO + g];
  v.flaprat = f.flaprat, v.splr_up = pln[p].splr_up, v.sbrkrat = f.sbrkrat;
  v.slatrat = f.slatrat, v.swdi = f.swdi;
  v.FC_ptch = f.FC_ptch, v.FC_hdng = f.FC_hdng, v.FC_roll = f.FC_roll;
  for (int e = 0; e < ACF_ENGINES; e++) v.thro[e] = f.ENGN_thro[e];
  return v;
}

// The exact reverse of read_drawn; AVDrawPlane uses it twice, first to put the plugin's values in
// and then to put the saved ones back.
static void write_drawn(int p, const DrawnValues& v)
{
  flit_struct& f = flt[p];
  f.x = v.x, f.y = v.y, f.z = v.z, f.the = v.the, f.phi = v.phi, f.psi = v.psi;
  for (int g = 0; g < GEAR_PARTS; g++) pln[p].gear_deploy[GEAR_PART_LO + g] = v.gear[g];
  f.flaprat = v.flaprat, pln[p].splr_up = v.splr_up, f.sbrkrat = v.sbrkrat;
  f.slatrat = v.slatrat, f.swdi = v.swdi;
  f.FC_ptch = v.FC_ptch, f.FC_hdng = v.FC_hdng, f.FC_roll = v.FC_roll;
  for (int e = 0; e < ACF_ENGINES; e++) f.ENGN_thro[e] = v.thro[e];
}

// Draws an aircraft where the plugin wants it by borrowing the slot: its values are saved,
// replaced by the plugin's, drawn from and restored, all within this call. The flight itself
// should not notice, so there must be no return between the two writes.
static void AVDrawPlane(int32_t plane, float x, float y, float z, float pitch, float roll,
                        float heading, int32_t full_draw, AVLMPlaneDrawState_t* state)
{
  if (!valid_plane(plane)) return;
  AVLMPlaneDrawState_t s{};
  // This thrust stands when the plugin passes no state, or one too short to reach the field.
  s.thrust = 0.3f;
  if (state && state->structSize > 0) {
    // Copies only as much as both sides have. A plugin built with a shorter structure keeps the
    // defaults for the fields it lacks, and the surplus of a longer one is ignored.
    const size_t n = (size_t)state->structSize < sizeof s ? (size_t)state->structSize : sizeof s;
    memcpy(&s, state, n);
  }
  const DrawnValues saved = read_drawn(plane);
  // Starting from the saved values means that anything not overridden below is written back
  // unchanged.
  DrawnValues v = saved;
  v.x = x, v.y = y, v.z = z, v.the = pitch, v.phi = roll, v.psi = heading;
  // One gear position serves all five parts, as one thrust serves all engines further down.
  for (float& g : v.gear) g = s.gearPosition;
  v.flaprat = s.flapRatio, v.splr_up = s.spoilerRatio, v.sbrkrat = s.speedBrakeRatio;
  v.slatrat = s.slatRatio, v.swdi = s.wingSweep;
  v.FC_ptch = s.yolkPitch, v.FC_hdng = s.yolkHeading, v.FC_roll = s.yolkRoll;
  for (float& t : v.thro) t = s.thrust;
  write_drawn(plane, v);
  // This call and the plot are told only the slot number, so the plugin's values must already be
  // in the slot, and the angles must be brought up to date before the plot.
  update_def_angles(plane);
  plot_plane_3D(plane, full_draw != 0);
  write_drawn(plane, saved);
}

static void AVLoadPlane(int32_t plane, char* path, char* file_name)
{
  if (!valid_plane(plane) || !path || !file_name) return;
  // The path and name go into the settings first because load_plane is given nothing but the slot
  // number.
  copy_text(set.plane_path[plane], path, KL_STR);
  copy_text(set.plane_name[plane], file_name, KL_STR);
  load_plane(plane);
  if (plane == 0) MACIBM_update_back_texes();
}

static void AVGetPlaneName(int32_t plane, char* path, char* file_name)
{
  if (!valid_plane(plane)) return;
  // The plugin does not say how large its buffers are, so each must hold AVLM_PATH_CHARS bytes. A
  // null buffer is skipped by copy_text.
  copy_text(path, set.plane_path[plane], AVLM_PATH_CHARS);
  copy_text(file_name, set.plane_name[plane], AVLM_PATH_CHARS);
}

static int32_t AVCountPlanes() { return ACFT_SLOTS; }

static void AVLoadAirport(char* id)
{
  // The lookup is handed the airport setting itself to fill in, so the restart below needs no
  // index passed to it.
  if (!id || !get_index_from_id(id, 1, &msc.loc_apt_wrl)) return;   // unknown: no restart
  // A top_win other than 0 also counts as an open settings screen in glue.cpp, so drawing, clicks
  // and keys are kept from plugins until it returns to 0.
  mnw.top_win = 3;
  MACIBM_startwind(0, "select airport");
}

// ===========================================================================
// Keys, buttons and speech
// ===========================================================================

static void AVSimulateKeyPress(int32_t type, int32_t key) { APPLICATION_handlekey(type, key); }

static void AVSpeakString(char* text)
{
  if (text) speakstring(text);
}

static void AVCommandKeyStroke(int32_t command)
{
  if (command < 0 || command >= COMMAND_KEYS) return;
  // The command leads to an index, and the index to the key the user has assigned, so reassigned
  // keys are followed. The cast makes codes above 127 negative: 200 arrives as -56.
  APPLICATION_handlekey(0, (signed char)set.key[av_CommandKeys[command]]);
}

static void AVCommandButtonPress(int32_t* list, int32_t release, int32_t held)
{
  if (!list) return;
  // The list has no length; a zero entry ends it, so the plugin must supply one.
  for (; *list; list++) {
    // A number out of range is skipped without ending the list, so the commands after it still
    // take effect.
    if (*list < 1 || *list > JOY_COMMANDS) continue;
    const int b = av_JoyButtons[*list];
    // release picks between pressing and letting go, held between the "always" and the "one" form,
    // so the two flags make four cases.
    if (!release) held ? JOY_press_always(b) : JOY_press_one(b);
    else held ? JOY_release_always(b) : JOY_release_one(b);
  }
}

// ===========================================================================
// Paths, version, language, log
// ===========================================================================

static void AVGetSystemPath(char* out) { copy_text(out, plat_native_path(app_path).c_str(), AVLM_PATH_CHARS); }
// As with AVGetSystemPath, no size comes with the buffer: it must have room for AVLM_PATH_CHARS
// bytes, and a longer path is cut.
static void AVGetPrefsPath(char* out) { copy_text(out, gen_path, AVLM_PATH_CHARS); }

static void AVGetVersions(int32_t* version, int32_t* host)
{
  // Skips the words in front, so that strtod starts at the first digit.
  const char* p = VERSION_TEXT;
  while (*p && (*p < '0' || *p > '9')) p++;
  // The cast cuts off the fraction, and a product such as 669.9999999999 would lose a whole unit.
  // The tiny addition lifts it over the edge, so "6.70" gives 670.
  if (version) *version = (int32_t)(strtod(p, nullptr) * 100.0 + 1e-9);
  if (host) *host = 1;
}

static int32_t AVGetLanguage()
{
  // The plugin's number is the position in the table: simulator language 0 is found at place 1. A
  // language not listed gives 0, the same answer as "not chosen".
  for (int i = 0; i < PLUGIN_LANGUAGES; i++)
    if (av_Language_Table[i] == mnw.lang) return i;
  return 0;
}

static void AVDebugString(char* text)
{
  if (!text || !xer) return;
  fputs(text, xer);
  // Flushing after each text keeps the log complete up to the last call if a plugin then brings
  // the program down.
  fflush(xer);
}

// ===========================================================================
// Menus (the framework's menus 320..419)
// ===========================================================================

static bool plugin_menu(int m) { return m >= PLUGIN_MENU_LO && m < PLUGIN_MENU_HI; }

// A plugin's menu text cut to what a menu entry holds.
static void menu_text(char* out, const char* name) { copy_text(out, name ? name : "", MENU_TXT); }

static int32_t AVCreateMenu(int32_t parent, int32_t item, char* name)
{
  // A parent below 1 means a menu without a parent, and then item is not looked at. Otherwise both
  // must fit the menu arrays.
  if (parent >= 1 && (parent >= MENU_MAX || item < 0 || item >= ITEM_MAX)) return -1;
  for (int m = PLUGIN_MENU_LO; m < PLUGIN_MENU_HI; m++) {
    // A menu is in use as long as its name is not empty, so the first empty name marks the number
    // to take. When all 100 are taken the plugin gets -1.
    if (mnw.menu_name[m][0]) continue;
    char text[MENU_TXT];
    menu_text(text, name);
    // The parent item is packed into one number as menu times 100 plus item: item 4 of menu 320 is
    // 32004. Zero stands for no parent.
    MACIBM_create_menu(m, parent >= 1 ? parent * 100 + item : 0, text);
    return m;
  }
  return -1;
}

static int32_t AVAppendMenu(int32_t menu, int32_t index, char* name, int32_t force_english)
{
  // Only the plugins' own menus may be changed, so a plugin cannot overwrite the simulator's
  // items.
  if (!plugin_menu(menu) || index < 0 || index >= ITEM_MAX) return -1;
  char text[MENU_TXT];
  menu_text(text, name);
  MACIBM_append_menu(menu, index, menu * 100 + index, text, force_english);
  // The plugin gets the same command number the item was registered with, for example 32105 for
  // item 5 of menu 321.
  return menu * 100 + index;
}

static void AVSetMenuTitle(int32_t menu, int32_t index, char* name, int32_t force_english)
{
  // Renaming an item is appending again at the same index, so the same checks and the same cut
  // apply.
  AVAppendMenu(menu, index, name, force_english);
}

static void AVDestroyMenu(int32_t menu)
{
  // Emptying the name is what makes the number free again for AVCreateMenu.
  if (plugin_menu(menu)) mnw.menu_name[menu][0] = 0;
}

// ===========================================================================
// Flight and scenery
// ===========================================================================

static void AVReinitFlight(int32_t a, int32_t b) { init_flt_0(a, b); }
static void AVShiftScenery() { load_region(1, "From plugin"); }

// The table is emptied before it is filled, so a slot that gets no function here is null and not
// left over from earlier contents.
void AV_fill_hooks(AVLMHooks* h)
{
  (void)tables_filled;
  *h = AVLMHooks{};
  h->version = 1;
  h->structSize = sizeof(AVLMHooks);
  h->AVLMGetScreenSize_f = AVGetScreenSize;
  h->AVLMGetMouseLocation_f = AVGetMouseLocation;
  h->AVLMSetGraphicsState_f = AVSetGraphicsState;
  h->AVLMBindTexture2d_f = AVBindTexture2d;
  h->AVLMGenerateTextureIDs_f = AVGenerateTextureIDs;
  h->AVLMGetTexture_f = AVGetTexture;
  // The slot stays null but keeps its place, since the manager finds the entries after it by their
  // position.
  h->unused0 = nullptr;
  h->AVLMWorldToLocal_f = AVWorldToLocal;
  h->AVLMLocalToWorld_f = AVLocalToWorld;
  h->AVLMDrawTranslucentDarkBox_f = AVDrawTranslucentDarkBox;
  h->AVLMDrawString_f = AVDrawString;
  h->AVLMDrawNumber_f = AVDrawNumber;
  h->AVLMGetFontDimensions_f = AVGetFontDimensions;
  h->AVLMGetElapsedTime_f = AVGetElapsedTime;
  h->AVLMReadCameraPosition_f = AVReadCameraPosition;
  h->AVLMDrawPlane_f = AVDrawPlane;
  h->AVLMLoadPlane_f = AVLoadPlane;
  h->AVLMGetPlaneName_f = AVGetPlaneName;
  h->AVLMCountPlanes_f = AVCountPlanes;
  h->AVLMLoadAirport_f = AVLoadAirport;
  h->AVLMSimulateKeyPress_f = AVSimulateKeyPress;
  h->AVLMSpeakString_f = AVSpeakString;
  h->AVLMCommandKeyStroke_f = AVCommandKeyStroke;
  h->AVLMCommandButtonPress_f = AVCommandButtonPress;
  h->AVLMGetSystemPath_f = AVGetSystemPath;
  h->AVLMGetPrefsPath_f = AVGetPrefsPath;
  h->AVLMGetVersions_f = AVGetVersions;
  h->AVLMGetLanguage_f = AVGetLanguage;
  h->AVLMDebugString_f = AVDebugString;
  h->AVLMCreateMenu_f = AVCreateMenu;
  h->AVLMAppendMenu_f = AVAppendMenu;
  h->AVLMSetMenuTitle_f = AVSetMenuTitle;
  h->AVLMDestroyMenu_f = AVDestroyMenu;
  h->AVLMReinitFlight_f = AVReinitFlight;
  h->AVLMShiftScenery_f = AVShiftScenery;
}
