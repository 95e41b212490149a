/*
 * Starts a program with its output and errors on one pipe, and collects the lines on a reader
 * thread. The reader adds to lines_ under mutex_ and signals changed_, on which WaitForLine
 * sleeps. It stops at the end of the pipe, so joining it means all output has been taken in. The
 * exit status is kept outside the mutex, so Signal and WaitForExit belong on one thread.
 */
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

// If the pipe or the fork fails, pid_ stays below 0, started() is false and no reader runs.
ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    // Its own process group, so that killing it takes what it started too (xvfb-run's
    // client); and it dies with the test if the test is killed.
    setpgid(0, 0);
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    dup2(pipeEnds[1], STDOUT_FILENO);
    dup2(pipeEnds[1], STDERR_FILENO);
    close(pipeEnds[0]);
    close(pipeEnds[1]);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // execv returns only when it fails. _exit leaves without running the exit handlers and buffers
    // copied from the test.
    _exit(127);
  }
  // Also here, so that the group exists before the destructor can kill it.
  if (pid_ > 0) setpgid(pid_, 0);
  // While the parent held this end open, the reader would never see the end of the pipe and
  // joining it would hang.
  close(pipeEnds[1]);
  output_ = pipeEnds[0];
  if (pid_ < 0) return;
  reader_ = std::thread([this] { Read(output_); });
}

ChildProcess::~ChildProcess() {
  if (pid_ > 0 && !WaitForExit(std::chrono::milliseconds(0))) {
    // The negative id addresses the whole group. The descriptor is closed only after the join, as
    // the reader still uses it.
    kill(-pid_, SIGKILL);
    WaitForExit(std::chrono::seconds(10));
  }
  if (reader_.joinable()) reader_.join();
  if (output_ >= 0) close(output_);
}

// A read may end inside a line, so the rest waits in `pending`: "ab\ncd" and then "e\n" give "ab"
// and "cde". A last line without a newline is kept too.
void ChildProcess::Read(int fd) {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t count = read(fd, buffer, sizeof buffer);
    if (count <= 0) break;
    pending.append(buffer, static_cast<size_t>(count));
    size_t newline;
    while ((newline = pending.find('\n')) != std::string::npos) {
      std::lock_guard lock(mutex_);
      lines_.push_back(pending.substr(0, newline));
      pending.erase(0, newline + 1);
      changed_.notify_all();
    }
  }
  std::lock_guard lock(mutex_);
  if (!pending.empty()) lines_.push_back(pending);
  changed_.notify_all();
}

bool ChildProcess::WaitForLine(const std::string& fragment, std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  // Lines are only ever added, so each is searched once over all wake-ups, and those printed
  // before the call count as well.
  size_t checked = 0;
  return changed_.wait_for(lock, limit, [&] {
    for (; checked < lines_.size(); ++checked)
      if (lines_[checked].find(fragment) != std::string::npos) return true;
    return false;
  });
}

bool ChildProcess::Printed(const std::string& fragment) const {
  std::lock_guard lock(mutex_);
  for (const std::string& line : lines_)
    if (line.find(fragment) != std::string::npos) return true;
  return false;
}

std::vector<std::string> ChildProcess::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void ChildProcess::Signal(int signal) {
  // Reaches the program alone, not its group. After the exit was collected the id may belong to
  // another process, so nothing is sent.
  if (pid_ > 0 && !exitStatus_) kill(pid_, signal);
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds limit) {
  if (exitStatus_ || pid_ <= 0) return exitStatus_;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int status = 0;
    // Polled every 10 ms because waitpid has no time limit; a limit of 0 still checks once. The
    // result is kept, as a process can be collected only once.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      // An end by signal is told apart as a shell does: SIGKILL, 9, gives 137.
      exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      // Every line it printed is read before anyone asks for them.
      if (reader_.joinable()) reader_.join();
      return exitStatus_;
    }
    if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

int FreeUdpPort() {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose. The port is free again after the close, so the caller should
  // bind it soon; 0 comes back on failure.
  address.sin_port = 0;
  socklen_t length = sizeof address;
  int port = 0;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  close(fd);
  return port;
}
