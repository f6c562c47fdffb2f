// gen_autogen.cpp -- the objects the default texture spec files place on
// terrain cells: box, house, tower and tank, as custom object files.
//
// Usage: gen_autogen OBJECT_DIR
//
// Each file is a version-2 object file: a texture name, then quads (type 4,
// header s0 s1 t0 t1, four vertices whose texture corners run (s1,t1)
// (s1,t0) (s0,t0) (s0,t1)), roofs as landable quads (type 5), light points
// (type 1, r g b in tenths) and the end mark 99.  Metres, x east, y up, the
// front towards -z.
#include "gen_common.h"

#include <cmath>
#include <sstream>

using namespace gen;

namespace {

struct obj_writer {
  std::ostringstream out;
  explicit obj_writer(const char* texture) { out << "I\n2 version\n" << texture << "\n"; }
  void vertex(float x, float y, float z) { out << x << " " << y << " " << z << "\n"; }
  // A wall from (x0, z0) to (x1, z1), y from bottom to top, with the
  // texture rectangle s0..s1, t0..t1.
  void wall(float x0, float z0, float x1, float z1, float bottom, float top, float s0, float s1,
            float t0, float t1)
  {
    out << "4 " << s0 << " " << s1 << " " << t0 << " " << t1 << "\n";
    vertex(x1, top, z1);
    vertex(x1, bottom, z1);
    vertex(x0, bottom, z0);
    vertex(x0, top, z0);
  }
  void roof(float hx, float hz, float y)
  {
    out << "5 0 0.1 0 0.1\n";
    vertex(hx, y, -hz);
    vertex(hx, y, hz);
    vertex(-hx, y, hz);
    vertex(-hx, y, -hz);
  }
  // Four walls of a block of half-widths hx, hz.
  void block(float hx, float hz, float bottom, float top, float s0, float s1, float t0, float t1)
  {
    wall(-hx, -hz, hx, -hz, bottom, top, s0, s1, t0, t1);
    wall(hx, -hz, hx, hz, bottom, top, s0, s1, t0, t1);
    wall(hx, hz, -hx, hz, bottom, top, s0, s1, t0, t1);
    wall(-hx, hz, -hx, -hz, bottom, top, s0, s1, t0, t1);
  }
  std::string end() { out << "99\n"; return out.str(); }
};

std::string box()
{
  obj_writer w("autogen_block");
  w.block(8, 6, 0, 9, 0, 0.5f, 0, 0.5f);
  w.roof(8, 6, 9);
  return w.end();
}

std::string house()
{
  obj_writer w("autogen_house");
  w.block(5, 4, 0, 4, 0.5f, 1, 0, 0.5f);
  // A pitched roof: two slopes meeting over the middle, gables as triangles.
  w.out << "4 0.5 1 0.5 1\n";
  w.vertex(5, 6.5f, 0);
  w.vertex(5, 4, -4);
  w.vertex(-5, 4, -4);
  w.vertex(-5, 6.5f, 0);
  w.out << "4 0.5 1 0.5 1\n";
  w.vertex(-5, 6.5f, 0);
  w.vertex(-5, 4, 4);
  w.vertex(5, 4, 4);
  w.vertex(5, 6.5f, 0);
  for (float x : {-5.0f, 5.0f}) {
    w.out << "3 0.5 1 0 0.5\n";
    w.vertex(x, 4, -4);
    w.vertex(x, 6.5f, 0);
    w.vertex(x, 4, 4);
  }
  return w.end();
}

std::string tower()
{
  obj_writer w("autogen_block");
  w.block(2, 2, 0, 40, 0, 0.25f, 0.5f, 1);
  w.roof(2, 2, 40);
  w.out << "1 99 0 0\n";   // the pulsing red light on top
  w.vertex(0, 41, 0);
  return w.end();
}

std::string tank()
{
  obj_writer w("autogen_tank");
  const int sides = 12;
  const float r = 7, h = 10, pi = 3.14159265f;
  for (int k = 0; k < sides; k++) {
    const float a0 = 2 * pi * k / sides, a1 = 2 * pi * (k + 1) / sides;
    w.wall(r * sinf(a0), -r * cosf(a0), r * sinf(a1), -r * cosf(a1), 0, h, (float)k / sides,
           (float)(k + 1) / sides, 0, 1);
  }
  w.roof(r * 0.7f, r * 0.7f, h);
  return w.end();
}

}  // namespace

int main(int argc, char** argv)
{
  if (argc != 2) {
    fprintf(stderr, "usage: gen_autogen OBJECT_DIR\n");
    return 2;
  }
  const std::string dir = std::string(argv[1]) + "/";
  if (!make_folders(dir)) return 1;
  const std::pair<const char*, std::string> objects[] = {
      {"box", box()}, {"house", house()}, {"tower", tower()}, {"tank", tank()}};
  for (const auto& [name, text] : objects)
    if (!write_file(dir + name + ".obj", text)) return 1;
  return 0;
}
