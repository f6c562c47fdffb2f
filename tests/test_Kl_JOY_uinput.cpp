// A joystick of the kernel's own, made through /dev/uinput, flies the real
// simulator: held at full aft pitch for a whole run, the pitch the program
// read is written to "Data.out" as full up.  Where the machine has no
// writable /dev/uinput the test says so and is skipped.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/uinput.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "KL_FILE.h"
#include "KL_TYPES.h"
#include "Kl_JOY.h"
#include "Kl_MNW.h"
#include "test_support.h"

void APPLICATION_update() {}
void APPLICATION_handlekey(int, int) {}
void APPLICATION_handlemenu(int) {}

namespace fs = std::filesystem;

namespace {

// A two-axis stick with a trigger, as the kernel's joystick drivers show one.
struct uinput_stick {
  int fd = -1;
  std::string why;
  bool make()
  {
    fd = open("/dev/uinput", O_WRONLY | O_NONBLOCK);
    if (fd < 0) {
      why = std::string("/dev/uinput cannot be opened for writing: ") + strerror(errno);
      return false;
    }
    bool ok = ioctl(fd, UI_SET_EVBIT, EV_KEY) == 0 && ioctl(fd, UI_SET_KEYBIT, BTN_TRIGGER) == 0 &&
              ioctl(fd, UI_SET_EVBIT, EV_ABS) == 0 && ioctl(fd, UI_SET_ABSBIT, ABS_X) == 0 &&
              ioctl(fd, UI_SET_ABSBIT, ABS_Y) == 0;
    for (int axis : {ABS_X, ABS_Y}) {
      uinput_abs_setup a{};
      a.code = (unsigned short)axis;
      a.absinfo.minimum = -32768;
      a.absinfo.maximum = 32767;
      ok = ok && ioctl(fd, UI_ABS_SETUP, &a) == 0;
    }
    uinput_setup s{};
    s.id.bustype = BUS_USB;
    s.id.vendor = 0x1234;
    s.id.product = 0x5678;
    snprintf(s.name, sizeof s.name, "%s", "test stick");
    ok = ok && ioctl(fd, UI_DEV_SETUP, &s) == 0 && ioctl(fd, UI_DEV_CREATE) == 0;
    if (!ok) why = std::string("a uinput joystick cannot be made: ") + strerror(errno);
    return ok;
  }
  // Waits until an event node named as this stick is there to be opened;
  // false after `limit_s` seconds.
  bool wait_for_node(int limit_s)
  {
    for (int tries = 0; tries < limit_s * 100; tries++) {
      std::error_code ec;
      for (const auto& e : fs::directory_iterator("/sys/class/input", ec)) {
        const std::string n = e.path().filename().string();
        if (n.rfind("event", 0) != 0 || slurp(e.path() / "device" / "name") != "test stick\n") continue;
        const int node = open(("/dev/input/" + n).c_str(), O_RDONLY | O_NONBLOCK);
        if (node >= 0) {
          close(node);
          return true;
        }
      }
      usleep(10000);
    }
    return false;
  }
  void emit(int type, int code, int value)
  {
    input_event e{};
    e.type = (unsigned short)type;
    e.code = (unsigned short)code;
    e.value = value;
    ASSERT_EQ(write(fd, &e, sizeof e), (ssize_t)sizeof e);
  }
  void hold(int x, int y)
  {
    emit(EV_ABS, ABS_X, x);
    emit(EV_ABS, ABS_Y, y);
    emit(EV_SYN, SYN_REPORT, 0);
  }
  ~uinput_stick()
  {
    if (fd >= 0) {
      ioctl(fd, UI_DEV_DESTROY);
      close(fd);
    }
  }
};

struct JoyUinput : public ::testing::Test {
  fs::path d, data, prefs;
  void SetUp() override
  {
    d = fs::temp_directory_path() / ("av_joy_uinput_" + std::to_string(getpid()));
    fs::remove_all(d);
    data = d / "data";
    prefs = d / "prefs";
    make_data_folder(data);
    fs::create_directories(prefs);
  }
  void TearDown() override { fs::remove_all(d); }
  int run(int frames)
  {
    const std::string cmd = "'" AV_AEROVANT_EXE "' --data '" + data.string() + "' --prefs '" +
                            prefs.string() + "' --fixed-dt 0.02 --frames " + std::to_string(frames) +
                            " >'" + (d / "out.txt").string() + "' 2>&1 </dev/null";
    const int rc = system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  }
  // The general preferences in the framework's ':' notation.
  std::string prefs_file() const
  {
    std::string p = (prefs / "Avsuite 6 Aerovant.prf").string();
    for (char& c : p)
      if (c == '/') c = ':';
    return p;
  }
};

// The first value of each line of numbers in "Data.out".
std::vector<float> first_values(const std::string& text)
{
  std::vector<float> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    const size_t bar = line.find('|');
    if (bar == std::string::npos) continue;
    char* end = nullptr;
    const std::string field = line.substr(0, bar);
    const float v = strtof(field.c_str(), &end);
    if (end != field.c_str() && field.find_first_of("_,") == std::string::npos) out.push_back(v);
  }
  return out;
}

}  // namespace

TEST_F(JoyUinput, AStickHeldFullAftFliesTheRealProgramFullUp)
{
  uinput_stick stick;
  if (!stick.make()) GTEST_SKIP() << stick.why;
  stick.hold(0, 32767);
  // The device node appears a moment after it is made.
  ASSERT_TRUE(stick.wait_for_node(10)) << "no device node for the stick";

  // A first run writes the preferences; the stick's Y axis then becomes
  // pitch, calibrated over its whole range, and the joystick channel goes
  // to "Data.out".
  ASSERT_EQ(run(1), 0) << slurp(d / "out.txt");
  std::string path = prefs_file();
  ASSERT_EQ(handle_prefs(0, 7, path.data()), 1) << path;
  for (int i = 0; i < JOY_AXES; i++) mnw.joy_AXIS_use[i] = JOY_AX_NONE;
  mnw.joy_AXIS_use[1] = JOY_AX_PITCH;
  mnw.lo_raw_dat[1] = -32768;
  mnw.hi_raw_dat[1] = 32767;
  mnw.joy_rev_axis[1] = 0;
  for (int k = 0; k < DATA_CHANNELS; k++) set.Bdisk[k] = 0;
  set.Bdisk[8] = 1;
  ASSERT_EQ(handle_prefs(0, 8, path.data()), 1);
  fs::remove(data / "Data.out");

  ASSERT_EQ(run(300), 0) << slurp(d / "out.txt");
  const std::vector<float> pitch = first_values(slurp(data / "Data.out"));
  ASSERT_GT(pitch.size(), 10u) << slurp(data / "Data.out");
  EXPECT_GT(pitch.back(), 0.99f) << "the held stick did not reach the program";
}
