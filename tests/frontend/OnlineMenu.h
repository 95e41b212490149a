#pragma once
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "frontend/OnlineServices.h"
#include "tests/support/LocalHttpService.h"
#include "tests/support/ShippedMenu.h"

// The shipped menu with its web services aimed at a stand-in on 127.0.0.1 and LAN discovery
// at 127.0.0.1, keeping the lines it logs. Requests and probes travel in real time, so the
// frames it steps while waiting for them give the other side a moment each.
struct OnlineMenu : ShippedMenu {
  LocalHttpService service;
  std::vector<std::string> lines;
  int listener = 0;

  void SetUp() override {
    ShippedMenu::SetUp();
    OnlineServices::webRoot = service.Url("");
    OnlineServices::lanAddress = "127.0.0.1";
    listener = Log::AddListener([this](LogLevel, const std::string& line) { lines.push_back(line); });
  }
  void TearDown() override {
    Log::RemoveListener(listener);
    OnlineServices::webRoot = "http://127.0.0.1:8080";
    OnlineServices::lanAddress = "255.255.255.255";
    ShippedMenu::TearDown();
  }

  bool Logged(const std::string& fragment) const {
    for (const std::string& line : lines)
      if (line.find(fragment) != std::string::npos) return true;
    return false;
  }
  int CountLogged(const std::string& fragment) const {
    int count = 0;
    for (const std::string& line : lines) count += line.find(fragment) != std::string::npos ? 1 : 0;
    return count;
  }
  // Frames until `done` holds, `pause` of real time after each.
  template <class Done>
  bool StepUntilReal(Done done, int limit = 3000, std::chrono::milliseconds pause = std::chrono::milliseconds(1)) {
    for (int i = 0; i < limit && !done(); ++i) {
      Step();
      std::this_thread::sleep_for(pause);
    }
    return done();
  }
  // The requests that arrived for a path.
  std::vector<LocalHttpService::Request> RequestsFor(const std::string& path) const {
    std::vector<LocalHttpService::Request> found;
    for (const auto& request : service.Received())
      if (request.path == path) found.push_back(request);
    return found;
  }
};
