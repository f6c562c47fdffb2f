// own_x_server.h -- an X server of a test program's own.  A test program
// that includes this runs every test on its own Xvfb: the windows of tests
// running at the same time on a shared display would move the pointer under
// each other's scripted clicks.
#pragma once

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

struct own_x_server {
  pid_t pid = -1;
  std::string saved;
  bool had = false;
  bool start()
  {
    int fds[2];
    if (pipe(fds) != 0) return false;
    pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-noreset",
             "-nolisten", "tcp", (char*)nullptr);
      _exit(127);
    }
    close(fds[1]);
    char buf[32] = {};
    size_t got = 0;
    ssize_t n;
    while (got < sizeof buf - 1 && (n = read(fds[0], buf + got, sizeof buf - 1 - got)) > 0) {
      got += (size_t)n;
      if (memchr(buf, '\n', got)) break;
    }
    close(fds[0]);
    if (pid < 0 || got == 0 || buf[0] < '0' || buf[0] > '9') return false;
    if (const char* d = getenv("DISPLAY")) {
      had = true;
      saved = d;
    }
    setenv("DISPLAY", (":" + std::to_string(atoi(buf))).c_str(), 1);
    return true;
  }
  ~own_x_server()
  {
    if (had) setenv("DISPLAY", saved.c_str(), 1);
    else unsetenv("DISPLAY");
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
};

class XServerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override
  {
    server_ = std::make_unique<own_x_server>();
    ASSERT_TRUE(server_->start()) << "could not start Xvfb";
  }
  void TearDown() override { server_.reset(); }

 private:
  std::unique_ptr<own_x_server> server_;
};

::testing::Environment* const x_environment = ::testing::AddGlobalTestEnvironment(new XServerEnvironment);

}  // namespace
