// gen_faces.cpp -- the face bitmaps of the annunciators, the systems display
// with its page buttons, the small gauges, the re-entry displays, the
// thruster buttons and the pressurisation panel, below "cockpit" in the
// bitmaps folder.  Each face is a plain painted plate, window or dial of the
// size the instrument's drawing fills, with a short legend of our own;
// everything that moves or lights is drawn by the panel over it.
//
// Usage: gen_faces BITMAPS_DIR MONO_BOLD_TTF
#include <filesystem>
#include <string>

#include "gen_common.h"

using namespace gen;

namespace {

enum Kind { PLATE, SCREEN, BUTTON, WINDOW, DIAL, READOUT, TAPE, GLASS };

struct face {
  const char* path;   // below the bitmaps folder, ':' separated
  int w, h;
  Kind kind;
  const char* legend;
};

const face kFaces[] = {
    // Systems display screens and their page buttons.
    {"cockpit:ECAM:ECAM_rcplin", 160, 180, SCREEN, ""},
    {"cockpit:ECAM:ECAM_rcprnd", 160, 180, SCREEN, ""},
    {"cockpit:ECAM:ECAM_trblin", 160, 180, SCREEN, ""},
    {"cockpit:ECAM:ECAM_trbrnd", 160, 180, SCREEN, ""},
    {"cockpit:ECAM:ECAM_n1_lin", 160, 150, SCREEN, ""},
    {"cockpit:ECAM:ECAM_n1_rnd", 160, 150, SCREEN, ""},
    {"cockpit:ECAM:ECAM_eprlin", 160, 150, SCREEN, ""},
    {"cockpit:ECAM:ECAM_eprrnd", 160, 150, SCREEN, ""},
    {"cockpit:ECAM:ECAM_roclin", 160, 150, SCREEN, ""},
    {"cockpit:ECAM:ECAM_rocrnd", 160, 150, SCREEN, ""},
    {"cockpit:ECAM:ECAM_jetliner", 160, 150, SCREEN, ""},
    {"cockpit:ECAM:ECAM_gyro", 160, 150, SCREEN, ""},
    {"cockpit:ECAM:ECAM_custom", 160, 150, SCREEN, ""},
    {"cockpit:ECAM:ECAM_ModeSel_ENG", 30, 22, BUTTON, "ENG"},
    {"cockpit:ECAM:ECAM_ModeSel_FUEL", 30, 22, BUTTON, "FUEL"},
    {"cockpit:ECAM:ECAM_ModeSel_FCON", 30, 22, BUTTON, "F/C"},
    {"cockpit:ECAM:ECAM_ModeSel_HYD", 30, 22, BUTTON, "HYD"},
    {"cockpit:ECAM:ECAM_ModeSel_FAIL", 30, 22, BUTTON, "FAIL"},
    // Annunciator lamps, dark; the lit plate is on the panel sheet.
    {"cockpit:annunciators:ann_master_caution", 40, 10, PLATE, "CAUTION"},
    {"cockpit:annunciators:ann_master_accept", 40, 10, PLATE, "ACCEPT"},
    {"cockpit:annunciators:ann_AP_discon", 40, 10, PLATE, "AP OFF"},
    {"cockpit:annunciators:ann_low_vacuum", 40, 10, PLATE, "VACUUM"},
    {"cockpit:annunciators:ann_low_voltage", 40, 10, PLATE, "VOLTS"},
    {"cockpit:annunciators:ann_fuel_quantity", 40, 10, PLATE, "FUEL LO"},
    {"cockpit:annunciators:ann_hydraulic_press", 40, 10, PLATE, "HYD PR"},
    {"cockpit:annunciators:ann_fuel_press", 40, 10, PLATE, "FUEL PR"},
    {"cockpit:annunciators:ann_oil_press", 40, 10, PLATE, "OIL PR"},
    {"cockpit:annunciators:ann_oil_temp", 40, 10, PLATE, "OIL TMP"},
    {"cockpit:annunciators:ann_inverter", 40, 10, PLATE, "INVERT"},
    {"cockpit:annunciators:ann_generator", 40, 10, PLATE, "GEN"},
    {"cockpit:annunciators:ann_chip_detect", 40, 10, PLATE, "CHIP"},
    {"cockpit:annunciators:ann_engine_fire", 40, 10, PLATE, "FIRE"},
    {"cockpit:annunciators:ann_auto_ignition", 40, 10, PLATE, "IGN"},
    // Small engine windows and readouts.
    {"cockpit:engine:egt", 70, 34, WINDOW, "EGT"},
    {"cockpit:engine:oil_quan", 70, 34, WINDOW, "OIL QTY"},
    {"cockpit:engine:oil_press", 70, 34, WINDOW, "OIL PRS"},
    {"cockpit:engine:oil_temp", 70, 34, WINDOW, "OIL TMP"},
    {"cockpit:engine:gen_load", 70, 34, WINDOW, "LOAD"},
    {"cockpit:engine:batt_volt", 70, 34, WINDOW, "VOLTS"},
    {"cockpit:EFIS:EFIS_num_tac", 60, 16, READOUT, ""},
    {"cockpit:EFIS:EFIS_num_n1", 60, 16, READOUT, ""},
    {"cockpit:EFIS:EFIS_num_mpr", 60, 16, READOUT, ""},
    {"cockpit:EFIS:EFIS_num_epr", 60, 16, READOUT, ""},
    {"cockpit:EFIS:EFIS_num_trq", 60, 16, READOUT, ""},
    {"cockpit:EFIS:EFIS_num_ff", 60, 16, READOUT, ""},
    {"cockpit:EFIS:EFIS_num_itt", 60, 16, READOUT, ""},
    // Supplementary gauges.
    {"cockpit:supplement:strikemap", 100, 100, DIAL, "STORM"},
    {"cockpit:supplement:radioalt_round", 110, 110, DIAL, "RAD ALT"},
    {"cockpit:supplement:radioalt_lin", 40, 130, TAPE, "RA"},
    {"cockpit:supplement:radioalt_dig", 80, 20, READOUT, ""},
    {"cockpit:supplement:totalenergy_inc", 110, 110, DIAL, "T.E."},
    {"cockpit:supplement:totalenergy_dec", 110, 110, DIAL, "T.E."},
    {"cockpit:supplement:timer_GA", 70, 50, READOUT, ""},
    {"cockpit:supplement:timer_BC", 70, 50, READOUT, ""},
    {"cockpit:supplement:clock_date_timer_GA", 70, 80, READOUT, ""},
    {"cockpit:supplement:clock_date_timer_BC", 70, 80, READOUT, ""},
    {"cockpit:supplement:fuel_linear_GA", 70, 34, WINDOW, "FUEL"},
    {"cockpit:supplement:fuel_round_GA", 80, 80, DIAL, "FUEL"},
    {"cockpit:supplement:Fuel_TwinRound_GA", 90, 90, DIAL, "FUEL"},
    {"cockpit:supplement:fuel_digital_GA", 70, 20, READOUT, ""},
    {"cockpit:supplement:thermo_dig", 70, 20, READOUT, ""},
    {"cockpit:supplement:thermo_lin_C", 70, 34, WINDOW, "OAT C"},
    {"cockpit:supplement:thermo_lin_F", 70, 34, WINDOW, "OAT F"},
    // Re-entry guidance displays, the reaction-control buttons and the
    // pressurisation panel.
    {"cockpit:EFIS:EFIS_reentry_prim", 250, 290, GLASS, ""},
    {"cockpit:EFIS:EFIS_reentry_horz", 250, 290, GLASS, ""},
    {"cockpit:EFIS:EFIS_reentry_vert", 250, 290, GLASS, ""},
    {"cockpit:buttons:roc_pos_lon", 24, 24, BUTTON, "FW"},
    {"cockpit:buttons:roc_neg_lon", 24, 24, BUTTON, "AF"},
    {"cockpit:buttons:roc_pos_lat", 24, 24, BUTTON, "RT"},
    {"cockpit:buttons:roc_neg_lat", 24, 24, BUTTON, "LT"},
    {"cockpit:buttons:roc_pos_vrt", 24, 24, BUTTON, "UP"},
    {"cockpit:buttons:roc_neg_vrt", 24, 24, BUTTON, "DN"},
    {"cockpit:pressurization:set_alt", 60, 80, READOUT, ""},
    {"cockpit:pressurization:set_vvi", 70, 70, DIAL, "RATE"},
    {"cockpit:pressurization:cabin_alt", 110, 110, DIAL, "CABIN"},
    {"cockpit:pressurization:cabin_vvi", 110, 110, DIAL, "CAB VS"},
};

const RGB kPanel = {58, 60, 64}, kRim = {110, 112, 118}, kDark = {14, 14, 16}, kLegend = {200, 200, 205},
          kDimLegend = {90, 86, 80};

void frame(Image& im, RGB rim)
{
  for (int x = 0; x < im.w; x++) im.put(x, 0, rim), im.put(x, im.h - 1, rim);
  for (int y = 0; y < im.h; y++) im.put(0, y, rim), im.put(im.w - 1, y, rim);
}

void legend(Image& im, Font& f, const char* text, int base, RGB ink)
{
  if (!text[0]) return;
  draw_text(im, f, text, (im.w - text_width(f, text)) / 2, base, ink);
}

Image paint(const face& fc, Font& f)
{
  Image im(fc.w, fc.h, kPanel);
  switch (fc.kind) {
    case PLATE:   // an unlit lamp: dark glass with a faint legend
      im.fill(1, 1, fc.w - 1, fc.h - 1, {34, 30, 28});
      legend(im, f, fc.legend, 2, kDimLegend);
      break;
    case SCREEN:   // the display glass, the button row below on the tall screens
      im.fill(4, fc.h - 154, fc.w - 4, fc.h - 4, kDark);
      break;
    case BUTTON:
      im.fill(2, 2, fc.w - 2, fc.h - 2, {40, 42, 46});
      legend(im, f, fc.legend, 7, kLegend);
      break;
    case WINDOW:   // the needle's slot above its legend
      im.fill(3, 12, fc.w - 3, fc.h - 3, kDark);
      legend(im, f, fc.legend, 2, kLegend);
      break;
    case READOUT:
      im.fill(2, 2, fc.w - 2, fc.h - 2, kDark);
      break;
    case GLASS:   // a display that is glass all over
      im.fill(4, 4, fc.w - 4, fc.h - 4, kDark);
      break;
    case TAPE:
      im.fill(4, 12, fc.w - 4, fc.h - 4, kDark);
      legend(im, f, fc.legend, 2, kLegend);
      break;
    case DIAL: {
      const float cx = fc.w / 2.0f, cy = fc.h / 2.0f, r = fc.w / 2.0f - 3;
      for (int y = 0; y < fc.h; y++)
        for (int x = 0; x < fc.w; x++) {
          const float d = hypotf(x + 0.5f - cx, y + 0.5f - cy);
          if (d < r - 2) im.put(x, y, kDark);
          else if (d < r) im.put(x, y, kRim);
        }
      legend(im, f, fc.legend, (int)(cy - r / 2), kLegend);
      break;
    }
  }
  frame(im, kRim);
  return im;
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 3) {
    fprintf(stderr, "usage: gen_faces BITMAPS_DIR MONO_BOLD_TTF\n");
    return 2;
  }
  Font small;
  if (!small.open(argv[2], 7)) return 1;
  namespace fs = std::filesystem;
  for (const face& fc : kFaces) {
    std::string rel = fc.path;
    for (char& c : rel)
      if (c == ':') c = '/';
    const fs::path file = fs::path(argv[1]) / (rel + ".BMP");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
      fprintf(stderr, "cannot make %s\n", file.parent_path().c_str());
      return 1;
    }
    if (!write_bmp(file.string(), paint(fc, small))) return 1;
  }
  return 0;
}
