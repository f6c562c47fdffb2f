// KL_DATAOUT.cpp -- data output to the network, disk, graphs and screen,
// data takeover from the network, and the element report.
#include "KL_DATAOUT.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "KL_DATAOUT_table.h"
#include "KL_GRAPH.h"
#include "KL_NET.h"
#include "KL_TYPES.h"
#include "KL_TYPES_acft.h"
#include "KL_TYPES_flit.h"
#include "Kl_MNW.h"

// ===========================================================================
// State
// ===========================================================================

int g_use_type[DATA_CHANNELS];      // group recorded for each channel (data_record_groups, captions)
// data_apply fills this and in_out_dat type 0 reads it straight afterwards; the next record
// overwrites all eight values.
float v_global_rcv[DAT_ITEMS];      // values of the record being applied

namespace {

// Captions, legends and report lines are one line each: a text width of
// 9999 never wraps (a width of 0 would break the line at every space).
constexpr float kNoWrap = 9999;

// In a received record this value means "leave the source alone"; in the graph ring it marks a
// sample without a value.
constexpr float kEmpty = -999.0f;   // an item without a value
constexpr float kLimit = 9.9e9f;    // values are clamped to +- this

// Moves on only when in_out_dat records graph slot 0, so the slots recorded after it share one
// sample and one time stamp.
int grf_cntr = 0;                   // graph ring write position, 0..GRAPH_SAMPLES-1
FILE* data_file = nullptr;          // "Data.out", opened on first need, kept open

bool near_empty(float v) { return std::fabs(v - kEmpty) < 0.001f; }

// A failed open leaves data_file null, so the next call tries again and logs again. Mode "w"
// empties the file only at the first successful open; later header blocks are added below what is
// there.
FILE* data_out()
{
  if (!data_file) {
    const std::string p = plat_native_path(std::string(app_path) + "Data.out");
    data_file = fopen(p.c_str(), "w");
    if (!data_file && xer) fprintf(xer, "Cannot write \"%s\"; the data output to disk is lost.\n", p.c_str());
  }
  return data_file;
}

// The item's source for this call (it may follow a selector).
void* source_of(const dat_item& it) { return it.where ? it.where() : it.src; }

// Part test: the part p is fitted and has not broken off.
bool part_present(int p)
{
  const int* fs = flt[0].fail_stat;
  // A slot below 0 or from FAILURES up counts as not failed, so the offsets below cannot read
  // outside the table.
  auto gone = [fs](int slot) { return slot >= 0 && slot < FAILURES && fs[slot] == FAIL_FAILED; };
  // Parts 20..27, 28..35 and 37..44 all follow slots 50..57: once slot 50 has failed, parts 20, 28
  // and 37 are gone together.
  if (p >= 20 && p <= 27 && gone(p + 30)) return false;
  if (p >= 28 && p <= 35 && gone(p + 22)) return false;
  if (p >= 37 && p <= 44 && gone(p + 13)) return false;
  // Parts 8..46 also have a slot of their own, 98..136, so part 20 is gone when either slot 50 or
  // slot 110 has failed.
  if (p >= 8 && p <= 46 && gone(p + 90)) return false;
  return p >= 0 && p < ACF_PARTS && pln[0].part_eq[p] != 0;
}

bool jet(int k) { const int t = pln[0].en_type[k]; return t == 4 || t == 5 || t == 6; }

// A propeller (thrust point k) turns on this aircraft.
bool prop_present(int k)
{
  const acft_struct& a = pln[0];
  // Types 1 and 2 count every thrust point, type 0 leaves out those whose en_type is 4, 5 or 6,
  // and other types have none.
  if (a.ac_type == 1 || a.ac_type == 2) return k < a.num_thrustpoints;
  if (a.ac_type == 0) return k < a.num_thrustpoints && !jet(k);
  return false;
}

// Cuts item i's two 5-character label lines out of a caption's blocks; a
// short text leaves blanks.
void item_lines(const char* blocks, int i, char l1[6], char l2[6])
{
  const size_t n = strlen(blocks);
  for (int c = 0; c < 5; c++) {
    // Each item takes 12 characters: five, a separator, five, a separator. Item 2 reads 24..28 and
    // 30..34.
    const size_t a = 12 * i + c, b = 12 * i + 6 + c;
    l1[c] = a < n ? blocks[a] : ' ';
    l2[c] = b < n ? blocks[b] : ' ';
  }
  l1[5] = l2[5] = 0;
}

// The caption text of a channel: its title (before the last '|') or its
// item blocks (after it).
const char* caption_blocks(int k)
{
  const char* t = (k >= 0 && k < TEXT_MAX) ? mnw.text[k] : "";
  // Without a bar the whole text serves as blocks. A caption number out of range gives an empty
  // text, so every label comes out blank and out_label skips it.
  const char* bar = strrchr(t, '|');
  return bar ? bar + 1 : t;
}

// One value of "Data.out": 5 significant digits, right-aligned in 13
// characters, then " | " -- formatted without the stream's locale.
void put_field(FILE* f, float v)
{
  char num[32];
  // in_out_dat has already clamped v, so the text fits num. 123.456 gives "123.46", which gets 7
  // blanks in front and makes 16 characters with the bar, the width of one header column in
  // out_label.
  const auto r = std::to_chars(num, num + sizeof num, v, std::chars_format::general, 5);
  const int n = (int)(r.ptr - num);
  char field[48];
  const int pad = n < 13 ? 13 - n : 0;
  memset(field, ' ', (size_t)pad);
  memcpy(field + pad, num, (size_t)n);
  memcpy(field + pad + n, " | ", 3);
  fwrite(field, 1, (size_t)(pad + n + 3), f);
}

// Rows 0..7 run down the left side and rows from 8 on down the right, 38 apart: row 9 has r = 1
// and so y = yoff + 687.
void screen_xy(int row, float& x, float& y)
{
  const int r = row < 8 ? row : row - 8;
  x = row < 8 ? 3 - mnw.xoff : mnw.xoff + 740;
  y = mnw.yoff + 725 - 38 * r;
}

// Keeps about five significant digits whatever the size: 12345 gets no decimals, 123.4 gets 2 and
// 0.5 gets 4.
int screen_decimals(float v)
{
  const float a = std::fabs(v);
  return a >= 10000 ? 0 : a >= 1000 ? 1 : a >= 100 ? 2 : a >= 10 ? 3 : 4;
}

// Writes one received value into the item's source.
void apply_item(const dat_item& it, float v)
{
  void* s = source_of(it);
  if (!s) return;
  if (it.kind == DAT_INT) {
    // The fraction is cut toward zero, and the range is clamped before the cast because casting a
    // double outside int's range is undefined: 3e9 stores 2147483647.
    const double t = std::trunc((double)v);
    *(int*)s = std::isfinite(t) ? (int)std::fmax(-2147483647.0, std::fmin(2147483647.0, t)) : 0;
  } else {
    // Undoes the scaling of the output path: channel 1 sends local time times 1/3600, so a
    // received 2 stores about 7200. A factor of 0 stores 0 instead of dividing.
    const float f = it.factor ? it.factor() : 1.0f;
    *(float*)s = f != 0 ? v / f : 0;
  }
}

// Called after the values were applied, so the first list shows what the sources hold now, in
// their own units, not the numbers received.
void trace_input(int channel, const dat_channel& c)
{
  if (!mnw.track_net || !xer) return;
  fprintf(xer, "We are now recieving UDP data into index #%d.\n", channel);
  fprintf(xer, "The data is (looked at as floats): ");
  for (int i = 0; i < DAT_ITEMS; i++) {
    const dat_item& it = c.item[i];
    void* s = source_of(it);
    const float v = !s ? kEmpty : it.kind == DAT_INT ? (float)*(int*)s : *(float*)s;
    fprintf(xer, "%g ", v);
  }
  fprintf(xer, ". (-999.0=do not apply)\n                       conversion: ");
  for (int i = 0; i < DAT_ITEMS; i++) {
    const dat_item& it = c.item[i];
    // An item without a source prints 1 here and -999 in the list above.
    fprintf(xer, "%g ", it.kind == DAT_INT ? -998.0f : it.factor ? it.factor() : 1.0f);
  }
  fprintf(xer, ". (-998.0=integer)\n   Let this input control Aerovant: %d. (0/1 for yes/no if not -990) "
          "Data inputs with an 'x' can control the sim, others do not: %s.\n\n",
          c.flag ? *c.flag : -990, c.mask);
}

} // namespace

// ===========================================================================
// Value path and input path
// ===========================================================================

int usedat(int channel, int item)
{
  if (channel < 0 || channel >= DAT_CHANNELS || item < 0 || item >= DAT_ITEMS) return 0;
  // Until data_record_groups or out_label has run, every channel is tested as group 0, and items
  // beyond the engine count are taken as absent.
  const int g = g_use_type[channel];
  const acft_struct& a = pln[0];
  const int k = item;
  if (g >= 0 && g <= 4) {
    // Groups 0..4 share these slots: a failure in slot 52 removes item 2 from engine, thrust point
    // and propeller channels alike.
    if (flt[0].fail_stat[50 + k] == FAIL_FAILED) return 0;
    switch (g) {
      case 0: return k < a.num_engines;
      case 1: return k < a.num_engines && !jet(k);
      case 2: return k < a.num_engines && (a.en_type[k] == 4 || a.en_type[k] == 5);
      case 3: return k < a.num_thrustpoints;
      default: return prop_present(k);
    }
  }
  // Items 0..4 are parts 52..56. Only whether the part is fitted counts here, not failures.
  if (g == 5) return item < 5 && a.part_eq[52 + item] != 0;
  if (g == 7) return part_present(8 + item);
  // Items 0..3 are parts 16..19. Items 4..7 pass the test, but the channels of this group have no
  // source there, so they stay at -999.
  if (g == 8) return item >= 4 || part_present(16 + item);
  return 1;
}

void in_out_dat(int type, int channel, int slot)
{
  if (channel < 0 || channel >= DAT_CHANNELS) return;
  const dat_channel& c = dat_channels[channel];

  if (type == 0) {
    for (int i = 0; i < DAT_ITEMS; i++) {
      const float v = v_global_rcv[i];
      // A skipped value leaves its source as it was, so a sender can set one item and fill the
      // others with -999.
      if (std::fabs(v - kEmpty) < 0.01f || !std::isfinite(v)) continue;
      const dat_item& it = c.item[i];
      if (it.kind == DAT_NONE) continue;
      // The mask decides only whether the takeover flag goes up; the value is written below either
      // way. Nothing here lowers the flag again.
      if (c.mask[i] == 'x' && c.flag) *c.flag = 1;
      apply_item(it, v);
    }
    trace_input(channel, c);
    return;
  }

  // Bad slots are refused before anything is written or the graph ring moves.
  if (type == 1 && (slot < 0 || slot >= NET_DATA_RECORDS)) return;
  if (type == 3 && (slot < 0 || slot >= 5)) return;
  FILE* disk = type == 2 ? data_out() : nullptr;
  if (type == 2 && !disk) return;
  // Slot 0 has to be recorded first in each sample, because it alone advances the ring; otherwise
  // the other slots would write over the previous sample.
  if (type == 3 && slot == 0) {
    grf_cntr = (grf_cntr + 1) % GRAPH_SAMPLES;
    set.grf_time[grf_cntr] = msc.init_time;
  }
  float x = 0, y = 0;
  if (type == 4) screen_xy(slot, x, y);

  float rec[DAT_ITEMS];
  for (int i = 0; i < DAT_ITEMS; i++) {
    const dat_item& it = c.item[i];
    float v = kEmpty;
    if (it.kind != DAT_NONE) {
      const void* s = source_of(it);
      v = it.kind == DAT_INT ? (float)*(const int*)s : (it.factor ? it.factor() : 1.0f) * *(const float*)s;
    }
    // Comes after the read, so an absent engine or part overrides whatever its source still holds.
    if (!usedat(channel, i)) v = kEmpty;
    // Written as a negated test so that NaN is caught too: NaN becomes 0 and minus infinity
    // becomes -9.9e9, while -999 passes unchanged.
    if (!(v >= -kLimit)) v = std::isnan(v) ? 0.0f : -kLimit;
    if (v > kLimit) v = kLimit;
    // An absent item goes out as 0 on the network, stays -999 in the graph ring, and is left out
    // on disk and on screen.
    switch (type) {
      case 1: rec[i] = near_empty(v) ? 0.0f : v; break;
      case 2: if (!near_empty(v)) put_field(disk, v); break;
      case 3: set.grf_data[slot][i][grf_cntr] = v; break;
      case 4: if (!near_empty(v)) OGL_number(66, x + 36 * i, y, v, 5, screen_decimals(v), 1, 104); break;
      default: break;
    }
  }
  if (type == 1) {
    // The record is 4 bytes of channel number and 32 bytes of floats in the machine's own byte
    // order, the layout data_apply reads back.
    const int32_t idx = channel;
    memcpy(net.net_data_snd[slot], &idx, 4);
    memcpy(net.net_data_snd[slot] + 4, rec, sizeof rec);
  }
}

void data_apply(const char* record)
{
  int32_t index;
  // memcpy lets the record start at any address. The index is not checked here: in_out_dat drops
  // one outside the table, though v_global_rcv has been overwritten by then.
  memcpy(&index, record, 4);
  memcpy(v_global_rcv, record + 4, sizeof v_global_rcv);
  if (mnw.track_net && xer) {
    fprintf(xer, "We have received net UDP input, and will apply the data to index #%d.\n", (int)index);
    fprintf(xer, "The data is (looked at as floats): ");
    for (float v : v_global_rcv) fprintf(xer, "%g ", v);
    fprintf(xer, "\n");
  }
  in_out_dat(0, index, 0);
}

// ===========================================================================
// Captions
// ===========================================================================

void out_label(int type, int channel, int slot)
{
  if (channel < 0 || channel >= DAT_CHANNELS) return;
  const dat_channel& c = dat_channels[channel];
  // Has to come before the item loop, since usedat reads the group recorded here.
  g_use_type[channel] = c.group;
  if (type == 5) {
    const char* t = (c.caption < TEXT_MAX) ? mnw.text[c.caption] : "";
    const char* bar = strrchr(t, '|');
    char title[KL_STR];
    // The title ends at the last bar, or takes the whole text if there is none, and is cut to
    // KL_STR - 1 characters.
    const size_t n = bar ? (size_t)(bar - t) : strlen(t);
    memcpy(title, t, n < sizeof title ? n : sizeof title - 1);
    title[n < sizeof title ? n : sizeof title - 1] = 0;
    // A slot of 120340 puts the title at x = 120, y = 340.
    OGL_string(0, (float)(slot / 1000), (float)(slot % 1000), title, kNoWrap, 103);
    return;
  }
  if (type < 2 || type > 4) return;
  const char* blocks = caption_blocks(c.caption);
  static const int kLegend[DAT_ITEMS] = {89, 86, 66, 61, 92, 72, 81, 87};
  float x = 0, y = 0;
  if (type == 4) {
    screen_xy(slot, x, y);
    // 285 wide for eight columns of 36, and 31 high, which leaves 7 between rows 38 apart.
    OGL_grayrect(x - 2, y - 12, x + 283, y + 19, 0.5f);
  }
  FILE* disk = type == 2 ? data_out() : nullptr;
  if (type == 2 && !disk) return;
  for (int i = 0; i < DAT_ITEMS; i++) {
    char l1[6], l2[6];
    item_lines(blocks, i, l1, l2);
    // A blank fifth character means the item has no caption, so the first line of a label must
    // reach its fifth place to be shown.
    if (l1[4] == ' ' || !usedat(channel, i)) continue;
    switch (type) {
      case 2:
        // Underscores keep blanks out of the labels. A column is 2 + 5 + 1 + 5 + 3 = 16
        // characters, the same as a value from put_field.
        for (char* p : {l1, l2})
          for (int k = 0; k < 5; k++) if (p[k] == ' ') p[k] = '_';
        fprintf(disk, "  %s,%s | ", l1, l2);
        break;
      case 3:
        OGL_string(kLegend[i], (float)slot, 124 - 10.0f * i, l1, kNoWrap, 104);
        OGL_string(kLegend[i], (float)slot + 84, 124 - 10.0f * i, l2, kNoWrap, 104);
        break;
      default:
        // The two lines sit 10 above and 10 below y, where in_out_dat type 4 draws the value.
        OGL_string(66, x + 36 * i, y + 10, l1, kNoWrap, 104);
        OGL_string(66, x + 36 * i, y - 10, l2, kNoWrap, 104);
        break;
    }
  }
}

// ===========================================================================
// Destinations
// ===========================================================================

void data_record_groups()
{
  for (int k = 0; k < DAT_CHANNELS; k++) g_use_type[k] = dat_channels[k].group;
}

void set_dataoutput_params()
{
  // Which items exist on this aircraft is known from here on, whether or
  // not a caption of the channel has been drawn: a channel sent only to the
  // network carries every engine from the flight's first frame.
  data_record_groups();
  for (float& v : set.grf_time) v = kEmpty;
  for (auto& g : set.grf_data)
    for (auto& item : g)
      for (float& v : item) v = kEmpty;
  grf_cntr = 0;
  set.disk_out = 0;
  // Worked out afresh each time, so deselecting the last disk channel turns the disk output off.
  for (int k = 0; k < DATA_CHANNELS; k++) if (set.Bdisk[k]) set.disk_out = 1;
  if (set.disk_out) {
    // On a later restart the file is already open, and a new header block follows the old lines.
    if (FILE* f = data_out()) {
      fputs("\n", f);
      for (int k = 0; k < DAT_CHANNELS; k++) if (set.Bdisk[k]) out_label(2, k, 0);
      fputs("\n", f);
      fflush(f);
    }
  }
  // Channel 19 sends this distance in its last two items, in two units.
  flt[0].dist = 0;
}

void data_file_line_end()
{
  if (!data_file) return;
  fputs("\n", data_file);
  // Flushing after each line keeps finished lines in the file if the program stops abruptly.
  fflush(data_file);
}

void draw_data_rows()
{
  int k = 0;
  for (int ch = 0; ch < DAT_CHANNELS; ch++) {
    if (!set.Breal[ch]) continue;
    // k counts drawn channels, so channels 3 and 40 alone land on rows 0 and 1. The caption goes
    // first because it draws the grey box behind the numbers and records the group that in_out_dat
    // tests.
    out_label(4, ch, k);
    in_out_dat(4, ch, k);
    k++;
  }
  for (int kind = 0; kind < 3; kind++) if (set.Psumm[kind]) part_rep(kind);
}

// ===========================================================================
// Element report
// ===========================================================================

namespace {
float rep_y = -1e9f, rep_y_lowest = -1e9f;   // current line, lowest line of the last block
int rep_o_ctr = -1;                          // frame counter seen at the last call
} // namespace

void part_rep(int kind)
{
  if (kind < 0 || kind > 2) return;
  if (rep_y < -1e8f) rep_y = rep_y_lowest = mnw.yoff + 735;
  // A changed frame counter starts again at the top; a further call in the same frame goes on
  // below the blocks already drawn.
  if (mnw.cntr != rep_o_ctr) rep_y = mnw.yoff + 735;
  rep_o_ctr = mnw.cntr;
  // The box is drawn before the text, when the height of this report is not yet known, so its
  // lower edge comes from the last block drawn earlier.
  OGL_grayrect(287, rep_y_lowest - 2, 737, rep_y + 9, 0.5f);

  const flit_struct& f = flt[0];
  const acft_struct& a = pln[0];
  const int lo = kind == 0 ? 0 : kind == 1 ? 8 : 16;
  const int hi = kind == 0 ? 7 : kind == 1 ? 15 : 19;
  const bool prop = kind == 0;
  // A reference, so each step down is kept in rep_y for the next call.
  float& y = rep_y;
  for (int i = lo; i <= hi; i++) {
    if (prop ? (f.fail_stat[50 + i] == FAIL_FAILED || !prop_present(i)) : !part_present(i)) continue;
    // Cut to 0..ACF_ELEMS so that the column loops stay inside the per-element arrays.
    const int els = a.els[i] < 0 ? 0 : a.els[i] > ACF_ELEMS ? ACF_ELEMS : a.els[i];
    const int cells = els < ACF_ELEMS ? els : ACF_ELEMS;
    OGL_string(66, 289, y, partname[i], kNoWrap, 104);
    if (prop) OGL_string(66, 355, y, "(blade at 12 O'Clock looking along direction of thrust)", kNoWrap, 104);
    auto line = [&](const char* label) { y -= 10; OGL_string(66, 289, y, label, kNoWrap, 104); };
    line("Element:        ");
    for (int j = 0; j < cells; j++) OGL_number(66, 406 + 36.0f * j, y, (float)j, 1, 0, 0, 104);
    line("V         (KTAS)");
    for (int j = 0; j < cells; j++) OGL_number(66, 388 + 36.0f * j, y, f.v_el[i][j][0] * con.msctokts, 4, 0, 0, 104);
    line("Alpha     ( deg)");
    for (int j = 0; j < cells; j++) OGL_number(66, 388 + 36.0f * j, y, f.alpha_el[i][j][0], 4, 1, 1, 104);
    line("Flow Dir  ( deg)");
    for (int j = 0; j < cells; j++) OGL_number(66, 388 + 36.0f * j, y, f.del_dir[i][j][0], 4, 1, 1, 104);
    if (!prop) {
      line("Downwash  ( deg)");
      for (int j = 0; j < cells; j++) OGL_number(66, 388 + 36.0f * j, y, f.downwash_deg[i][j], 4, 1, 1, 104);
      line("Propwash  (part)");
      for (int j = 0; j < cells; j++) OGL_number(66, 394 + 36.0f * j, y, f.propwash_rat[i][j], 3, 2, 1, 104);
      line("Q center  (span)");
      OGL_number(66, 388, y, f.Q_centroid_loc[i][0], 4, 3, 1, 104);
    } else {
      line("Propwash  (KTAS)");
      for (int j = 0; j < cells; j++) OGL_number(66, 394 + 36.0f * j, y, f.ringDVinc[i][j] * con.msctokts, 3, 0, 1, 104);
      line("Tip Speed (Mach)");
      // els itself indexes the station after the last column shown; with a full table the last
      // station is used instead, to stay in range.
      const int tip = els < ACF_ELEMS ? els : ACF_ELEMS - 1;
      // Shows up to four blade positions, where the rows above use position 0 only. A speed of
      // sound of 0 gives 0 instead of a division by zero.
      for (int k = 0; k < 4 && k < ACF_BLADE_POS; k++)
        OGL_number(66, 388 + 36.0f * k, y, atm.a != 0 ? f.v_el[i][tip][k] / atm.a : 0, 4, 3, 1, 104);
      OGL_string(66, 540, y, "(data at 4 clock positions)", kNoWrap, 104);
      line("Q center  (span)");
      for (int k = 0; k < 4 && k < ACF_BLADE_POS; k++)
        OGL_number(66, 388 + 36.0f * k, y, f.Q_centroid_loc[i][k], 4, 3, 1, 104);
    }
    rep_y_lowest = y;
    y -= 20;
  }
}
