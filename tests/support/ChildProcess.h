#pragma once
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

// A program started by a test, its standard output and error read line by line on a thread
// of their own. The destructor kills it and what it started if it still runs, so no test
// leaves one behind.
class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments);
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // Waits until a line holding `fragment` was printed, at most `limit`.
  bool WaitForLine(const std::string& fragment, std::chrono::milliseconds limit);
  bool Printed(const std::string& fragment) const;
  std::vector<std::string> Lines() const;
  void Signal(int signal);
  // The exit status, or none when it has not ended within `limit`.
  std::optional<int> WaitForExit(std::chrono::milliseconds limit);

 private:
  void Read(int fd);

  pid_t pid_ = -1;
  int output_ = -1;
  std::thread reader_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
  std::optional<int> exitStatus_;
};

// A UDP port that nothing on this machine uses at the moment.
int FreeUdpPort();
