// KL_FILE_metar.h -- one downloaded weather report read on its own, for a
// reader that must tell what a report gave from what it lacks (the
// briefing program).  The weather feed's get_METAR (KL_FILE.h) reads the
// same reports through it and keeps its own rule: a result whose group is
// missing keeps its value.  Both refuse a time group outside the day
// ("999999Z"), named once in "Error.out" like the other refused groups.
#pragma once

#include "KL_FILE.h"

// The kinds of group a report gave.
enum {
  METAR_GIVEN_TIME = 1,
  METAR_GIVEN_WIND = 2,
  METAR_GIVEN_VIS = 4,
  METAR_GIVEN_CLOUDS = 8,
  METAR_GIVEN_TEMP = 16,
  METAR_GIVEN_PRESS = 32,
};

// One report decoded from a clean slate: what its groups give, and for
// every group it lacks (or that was refused) the value "not reported",
// never a value of another report.  Not reported: time 0, no cloud layer
// (types 0, bases 99999 ft in metres, tops 0), visibility 0, precipitation
// class and level 0, temperature and dewpoint 0, wind direction and speed
// -1, gust 0, pressure 0.  A clear-sky group ("SKC", "CLR", "NSC", "NCD",
// "CAVOK") gives the clouds as none.  Units as get_METAR's results.
struct metar_report {
  int given;                  // METAR_GIVEN_* bits
  float time;                 // s after midnight UTC
  int cloud_type[2];          // 0 none, 1 scattered above 3000 m, 2 few or scattered, 3 broken, 4 overcast
  float cloud_base[2];        // m above sea level
  float cloud_top[2];         // m above sea level
  float visibility;           // m
  int precip_class;           // 0 none, 1 precipitation, 2 hail, squalls or thunderstorms
  int precip_level;           // 0 to 3
  float temperature;          // deg C reduced to sea level
  float dewpoint;             // deg C as reported
  float wind_dir;             // deg true
  float wind_speed;           // kt
  float gust;                 // kt above the wind speed
  float pressure;             // inHg at sea level
};

// The same choice of report as get_METAR, decoded into *report from the
// clean slate above (the whole record is set, found or not).  The
// airport's world index, or -1 with the record at the clean slate.
int read_METAR(float lat, float lon, metar_report* report);
