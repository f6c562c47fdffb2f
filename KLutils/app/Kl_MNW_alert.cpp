// Kl_MNW_alert.cpp -- the alert: the one way every part of the system tells
// the user something, as a modal screen once OpenGL is up.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "KL_BITMAP.h"
#include "KL_BTN.h"
#include "KL_GRAPH.h"
#include "Kl_MNW.h"
#include "platform.h"

static void alert_frame(int kind, char lines[4][KL_STR], const char* label, int pass)
{
  // The language question's title, set before every frame is drawn: the
  // first paint of the window puts the screen's own (still empty, no
  // language being loaded) title back.
  if (kind == 12) snprintf(mnw.wind_name, KL_STR, "%s", "Language:");
  OGL_plot_background();
  BTN_frame2(3, 0, 0, mnw.win_dx, mnw.win_dy, mnw.wind_name);
  if (kind != 12) {
    static const float ys[4] = {180, 140, 100, 60};
    for (int i = 0; i < 4; i++) OGL_string(0, 10, ys[i], lines[i], mnw.win_dx - 20, 106);
    return;
  }
  static const char* const names[6] = {"|English", "|French",  "|German",
                                       "|Italian", "|Spanish", "|Korean"};
  for (int n = 0; n < 6; n++) BTN_is_int(mnw.win_dx / 2 - 25, 170.0f - 20 * n, &mnw.lang, n, names[n], "");
  (void)label;
  (void)pass;
}

void (*MACIBM_fatal_trap)() = nullptr;

void MACIBM_alert(int return_win, const char* line1, const char* line2, const char* line3,
                  const char* line4, int kind)
{
  char lines[4][KL_STR];
  const char* given[4] = {line1, line2, line3, line4};
  for (int i = 0; i < 4; i++) snprintf(lines[i], KL_STR, "%s", given[i] ? given[i] : "");
  if (kind == 14) {
    snprintf(lines[0], KL_STR, "%s", "Avsuite Version 6.70");
    lines[1][0] = lines[2][0] = 0;
  }
  if (kind != 14 && xer) {
    for (auto& l : lines) fprintf(xer, "%s\n", l);
    fflush(xer);
  }

  // The alert draws with the interface texture; without it (early start-up,
  // or an alert about that very texture) it falls back to the plain form,
  // and an alert raised while another is drawing never recurses further.
  static int depth;
  const bool drawable = ogl_ready && ram.vram[300] != 0 && depth == 0;
  depth++;
  // AV_ALERT_FRAMES=N lets an unattended run (--frames) draw each alert for N
  // painted frames, counted in --frames, before taking it as acknowledged,
  // so a script can see it; with AV_LAST_FRAME_SHOT also set the alert's
  // last frame is kept as the next numbered screenshot.  Unset, or 0, an
  // unattended run draws no alert.
  const char* env_frames = plat_unattended() ? getenv("AV_ALERT_FRAMES") : nullptr;
  const int shown_frames = env_frames ? atoi(env_frames) : 0;
  const bool scripted_show = shown_frames > 0;
  if (drawable && (!plat_unattended() || scripted_show) && !MACIBM_told_to_end()) {
    const float keep_mx = mnw.mx, keep_my = mnw.my;
    MACIBM_startwind(996, "from alert open");
    const char* label = (kind == 12) ? "Accept" : mnw.text[602];
    int painted = 0;
    for (int pass = 0; mnw.top_win == 996 && !gdone; pass++) {
      alert_frame(kind, lines, label, pass);
      // Frames before the window's first paint are not shown: they do not count.
      const bool last_shown = scripted_show && have_done_first_update && ++painted >= shown_frames;
      if (last_shown && getenv("AV_LAST_FRAME_SHOT")) OGL_screenshot();
      if (BTN_bool_action(mnw.win_dx / 2, 25, 0, 1, label) || return_hit || last_shown) {
        if (last_shown) {
          MACIBM_event_proc();   // present the last frame (and keep it when asked)
          const char* out[4] = {lines[0], lines[1], lines[2], lines[3]};
          plat_message_box(out, 4);
        }
        return_hit = 0;
        if (kind == 16) break;
        MACIBM_startwind(return_win, "from alert close");
        mnw.mx = keep_mx;
        mnw.my = keep_my;
        break;
      }
      if (mnw.top_win == 996) MACIBM_event_proc();
    }
  } else {
    // No window to draw in, or nobody to answer: the lines go where a person
    // or a log will see them, and the alert is taken as acknowledged.
    const char* out[4] = {lines[0], lines[1], lines[2], lines[3]};
    plat_message_box(out, 4);
    if (drawable && kind != 16 && mnw.top_win != return_win) {
      MACIBM_startwind(996, "from alert open");
      MACIBM_startwind(return_win, "from alert close");
    }
  }

  depth--;
  if (kind == 16) {
    if (MACIBM_fatal_trap) MACIBM_fatal_trap();
    gdone = 1;
    MACIBM_finishup();
    exit(1);
  }
}

// The file a question is about, as the user knows it: its name without its
// folders, and "Untitled" for a document never saved.
static std::string document_name(const char* name)
{
  std::string n = name ? name : "";
  size_t cut = n.find_last_of(":/\\");
  if (cut != std::string::npos) n = n.substr(cut + 1);
  if (n.empty()) n = mnw.text[613][0] ? mnw.text[613] : "Untitled";
  return n;
}

int MACIBM_nuke_alert(const char* name, int cancel)
{
  const std::string shown = document_name(name);
  // An unattended run without a script has nobody to answer: nothing is
  // written and nothing is thrown away.
  if (plat_unattended() && plat_opt.events_file.empty()) return 3;
  // Told to end by the system: nobody will answer, and the program must go.
  if (MACIBM_told_to_end()) {
    if (xer) {
      fprintf(xer, "Told to end by the system: the changes to %s are not saved.\n", shown.c_str());
      fflush(xer);
    }
    return 2;
  }
  MACIBM_startwind(997, "from nuke alert");
  while (mnw.top_win == 997 && !gdone) {
    OGL_plot_background();
    BTN_frame2(3, 0, 0, mnw.win_dx, mnw.win_dy, mnw.wind_name);
    std::string message = mnw.text[610];
    if (!message.empty() && message.back() != ' ') message += ' ';
    message += shown + " " + mnw.text[611];
    OGL_string(0, 20, 85, message.c_str(), mnw.win_dx - 40, 106);
    int answer = 0;
    if (BTN_bool_action(80, 60, 0, 1, mnw.text[607])) answer = 1;
    if (BTN_bool_action(80, 25, 0, 1, mnw.text[608])) answer = 2;
    if (cancel && BTN_bool_action(mnw.win_dx - 80, 25, 0, 1, mnw.text[609])) answer = 3;
    if (answer) {
      MACIBM_startwind(0, "from nuke alert");
      return answer;
    }
    MACIBM_event_proc();
  }
  return 3;
}
