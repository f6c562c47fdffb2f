// gen_weather.cpp -- the default weather reports: "metar.skf" in the program
// folder, one routine report a line for the airports of the default world,
// so that the simulator's downloaded weather and the briefing program have
// reports to read on a fresh build.
//
// Usage: gen_weather SOURCE_DIR OUT_DIR
//
// SOURCE_DIR holds earth_weather.txt (the reports' groups, by station, under
// the time they were observed) and earth_airports.txt (the stations that may
// report).  Each report is written as
//   METAR <station> <ddhhmm>Z <groups> RMK AO2
// in the order of the source.  A station that is no four-letter airport of
// the airport table, a time outside the day or a report before any time
// stops the run with a message naming the source line, so the shipped file
// never holds a report no airport can use.
#include <cctype>
#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "gen_common.h"

namespace {

bool fail(const std::string& where, const std::string& why)
{
  fprintf(stderr, "gen_weather: %s: %s\n", where.c_str(), why.c_str());
  return false;
}

// The four-letter identifiers of the airport table ("A id ..." lines).
bool read_stations(const std::string& path, std::set<std::string>* ids)
{
  std::string text;
  if (!gen::read_file(path, text)) return false;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::istringstream f(line);
    std::string kind, id;
    if (f >> kind >> id && kind == "A" && id.size() == 4) ids->insert(id);
  }
  return !ids->empty() || fail(path, "no airport with a four-letter identifier");
}

// "ddhhmm": a day 01..31, an hour 00..23 and a minute 00..59.
bool good_time(const std::string& t)
{
  if (t.size() != 6) return false;
  for (char c : t)
    if (!isdigit((unsigned char)c)) return false;
  const int day = std::stoi(t.substr(0, 2)), h = std::stoi(t.substr(2, 2)), m = std::stoi(t.substr(4, 2));
  return day >= 1 && day <= 31 && h <= 23 && m <= 59;
}

bool make_reports(const std::string& src, const std::set<std::string>& ids, std::string* out)
{
  std::string text;
  if (!gen::read_file(src, text)) return false;
  std::istringstream in(text);
  std::string time;
  std::set<std::string> seen;
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    n++;
    const std::string where = src + ":" + std::to_string(n);
    std::istringstream f(line);
    std::string kind;
    if (!(f >> kind) || kind[0] == '#') continue;
    if (kind == "T") {
      if (!(f >> time) || !good_time(time)) return fail(where, "the time is no ddhhmm of a day");
      continue;
    }
    if (kind != "M") return fail(where, "a line is T, M or a comment");
    std::string station, group, groups;
    if (!(f >> station) || !ids.count(station))
      return fail(where, "\"" + station + "\" is no four-letter airport of the airport table");
    if (time.empty()) return fail(where, "a report before the first time line");
    if (!seen.insert(station).second) return fail(where, "a second report of " + station);
    while (f >> group) groups += " " + group;
    if (groups.empty()) return fail(where, "a report without groups");
    *out += "METAR " + station + " " + time + "Z" + groups + " RMK AO2\n";
  }
  return !out->empty() || fail(src, "no report");
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 3) {
    fprintf(stderr, "usage: gen_weather SOURCE_DIR OUT_DIR\n");
    return 2;
  }
  const std::string src = argv[1], out = argv[2];
  std::set<std::string> ids;
  std::string reports;
  if (!read_stations(src + "/earth_airports.txt", &ids)) return 1;
  if (!make_reports(src + "/earth_weather.txt", ids, &reports)) return 1;
  return gen::write_file(out + "/metar.skf", reports) ? 0 : 1;
}
