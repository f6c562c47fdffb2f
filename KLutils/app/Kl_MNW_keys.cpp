// Kl_MNW_keys.cpp -- keyboard input: virtual keys become the programs' own
// key codes and characters, and edit the shared text-entry buffer.
#include <cstring>

#include "INLINE.h"
#include "Kl_MNW.h"

// Keys with a code of their own; the high byte of each special code is the
// key's number in the older key numbering the programs' tables use.
// A key of kind KEY_NONE has no command and types nothing: the keypad keys
// beyond the stick and rudder ones and the page keys would otherwise pass
// on the letters their virtual-key numbers share (keypad 7 is 'g', the
// gear; Page Up is '!', a radio step).
enum { KEY_SPECIAL = 1, KEY_CHARACTER = 0, KEY_FUNCTION = 2, KEY_NONE = 4 };

static const struct { unsigned vk; int code; int kind; } key_table[] = {
  {0x25, 31488, KEY_SPECIAL},   // Left arrow
  {0x26, 32256, KEY_SPECIAL},   // Up arrow
  {0x27, 31744, KEY_SPECIAL},   // Right arrow
  {0x28, 32000, KEY_SPECIAL},   // Down arrow
  {0x61, 21248, KEY_SPECIAL},   // keypad 1
  {0x62, 21504, KEY_SPECIAL},   // keypad 2
  {0x63, 21760, KEY_SPECIAL},   // keypad 3
  {0x64, 22016, KEY_SPECIAL},   // keypad 4
  {0x65, 22272, KEY_SPECIAL},   // keypad 5
  {0x66, 22528, KEY_SPECIAL},   // keypad 6
  {0x68, 23296, KEY_SPECIAL},   // keypad 8
  {0x09, 12288, KEY_SPECIAL},   // Tab
  {0x0d, 9216, KEY_CHARACTER},  // Return
  {0x08, 29999, KEY_CHARACTER}, // Backspace
  {0x2e, 29999, KEY_CHARACTER}, // Delete
  {0x10, -999, KEY_CHARACTER},  // Shift
  {0x70, 31232, KEY_FUNCTION},  // F1
  {0x71, 30720, KEY_FUNCTION},  // F2
  {0x72, 25344, KEY_FUNCTION},  // F3
  {0x73, 30208, KEY_FUNCTION},  // F4
  {0x74, 24576, KEY_FUNCTION},  // F5
  {0x75, 24832, KEY_FUNCTION},  // F6
  {0x76, 25088, KEY_FUNCTION},  // F7
  {0x77, 25600, KEY_FUNCTION},  // F8
  {0x78, 25856, KEY_FUNCTION},  // F9
  {0x79, 27904, KEY_FUNCTION},  // F10
  {0x2d, 27904, KEY_FUNCTION},  // Insert, a second F10
  {0x7a, 26368, KEY_FUNCTION},  // F11
  {0x7b, 28416, KEY_FUNCTION},  // F12
  {0x60, -9999, KEY_NONE},      // keypad 0
  {0x67, -9999, KEY_NONE},      // keypad 7
  {0x69, -9999, KEY_NONE},      // keypad 9
  {0x6a, -9999, KEY_NONE},      // keypad *
  {0x6b, -9999, KEY_NONE},      // keypad +
  {0x6d, -9999, KEY_NONE},      // keypad -
  {0x6e, -9999, KEY_NONE},      // keypad .
  {0x6f, -9999, KEY_NONE},      // keypad /
  {0x21, -9999, KEY_NONE},      // Page Up
  {0x22, -9999, KEY_NONE},      // Page Down
  {0x23, -9999, KEY_NONE},      // End
  {0x24, -9999, KEY_NONE},      // Home
  {0x2c, -9999, KEY_NONE},      // Print Screen
};

// Function keys in order F1 .. F12; Insert is F10 as well.
static const unsigned function_keys[12] = {0x70, 0x71, 0x72, 0x73, 0x74, 0x75,
                                           0x76, 0x77, 0x78, 0x79, 0x7a, 0x7b};

static int function_key_number(unsigned vk)
{
  if (vk == 0x2d) return 9;
  for (int k = 0; k < 12; k++)
    if (function_keys[k] == vk) return k;
  return -1;
}

static bool is_arrow(unsigned vk) { return vk >= 0x25 && vk <= 0x28; }

int MACIBM_key_char(unsigned vk, int shift)
{
  int ch = (int)(vk & 0xff);
  switch (ch) {   // punctuation keys first
    case 0xbd: ch = '_'; break;
    case 0xbb: ch = '+'; break;
    case 0xdb: ch = '{'; break;
    case 0xdd: ch = '}'; break;
    case 0xba: ch = ':'; break;
    case 0xbc: ch = '<'; break;
    case 0xbe: ch = '>'; break;
    case 0xbf: ch = '?'; break;
    case 0xc0: ch = '`'; break;
    case 0xdc: ch = '\\'; break;
    case 0xde: ch = '"'; break;
    default: break;
  }
  if (mnw.lang == 1 && (vk & 0xff) == 0x36) ch = '_';   // the French layout's 6 key
  if (shift) {
    static const char shifted_digits[] = ")!@#$%^&*(";   // 0, 1 .. 9
    if (ch >= '0' && ch <= '9') ch = shifted_digits[ch - '0'];
    else if (ch == '`') ch = '~';
    else if (ch == '\\') ch = '|';
  } else {
    if (ch >= 'A' && ch <= 'Z') ch = ch - 'A' + 'a';
    else switch (ch) {
      case '_': ch = '-'; break;
      case '+': ch = '='; break;
      case '{': ch = '['; break;
      case '}': ch = ']'; break;
      case ':': ch = ';'; break;
      case '<': ch = ','; break;
      case '>': ch = '.'; break;
      case '?': ch = '/'; break;
      case '~': ch = '`'; break;
      case '|': ch = '\\'; break;
      case '"': ch = '\''; break;
      default: break;
    }
  }
  return ch;
}

void MACIBM_handlekey(unsigned vk)
{
  int code = -9999, kind = KEY_CHARACTER;
  for (const auto& k : key_table)
    if (k.vk == vk) {
      code = k.code;
      kind = k.kind;
      break;
    }
  const int shift = plat_shift_down(), control = plat_control_down();
  const int ch = MACIBM_key_char(vk, shift);

  // Function keys drive the engines on the main screen of the programs that
  // handle them; nothing else happens for such a key there.
  if (kind == KEY_FUNCTION && mnw.top_win == 0 && KL_host.function_key) {
    KL_host.function_key((shift ? 62 : 50) + function_key_number(vk));
    return;
  }
  if (kind == KEY_NONE) return;

  int modifier = control ? 3 : 0;
  if (kind == KEY_SPECIAL) {
    modifier = 1;
    if (shift && is_arrow(vk)) {
      static const int shifted[4] = {50001, 50000, 50003, 50002};   // left, up, right, down
      code = shifted[vk - 0x25];
    }
  }
  if (vk == 0x0d) return_hit = 1;

  const int win_before = mnw.top_win;
  if (mnw.top_win != 999) {
    // A character is passed as its byte, sign-extended.
    APPLICATION_handlekey(modifier, modifier == 1 ? code : (int)(signed char)ch);
  }

  // The text-entry buffer: these characters and the movement keys never
  // enter text fields.
  bool edits = !(ch == '+' || ch == '=' || ch == '-' || ch == '_' || vk == 0x09 || is_arrow(vk));
  if (edits) {
    int n = intlim((int)strlen(g_cs_input), 0, KL_STR - 2);
    size_t len = strlen(g_cs_input);
    if (code == 29999) {
      if (len > 0) g_cs_input[len - 1] = 0;
    } else if (code != -999 && code != 9216) {
      g_cs_input[n] = (char)ch;
      g_cs_input[n + 1] = 0;
    }
  }

  // Return closes the screen it was pressed on; a screen the key itself has
  // just opened (a menu row chosen with Return) stays open.
  if (return_hit && mnw.top_win == win_before) MACIBM_handleclick(1);
}
