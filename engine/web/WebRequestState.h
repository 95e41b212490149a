#pragma once
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

#include "engine/web/WebUrl.h"

// What a request shares with its worker. The request's fields are fixed before the worker
// starts; the outcome is written once, under the mutex, and read-only once `done` is set.
struct WebRequestState {
  std::string method;
  WebUrl url;
  std::string body;
  size_t maxResponseBytes = 0;
  std::chrono::steady_clock::time_point deadline;

  std::mutex mutex;
  std::condition_variable ended;
  std::atomic<bool> done{false};
  std::atomic<float> progress{0.f};

  int responseCode = 0;
  std::string text;
  std::string error;

  // Records the outcome unless the request has ended already; returns whether it did.
  bool Finish(int code, std::string replyText, std::string errorText);
};

// The worker's whole life: one request on a connection of its own, ended at the deadline
// by a watchdog when the connection does not end it first.
void RunWebRequest(std::shared_ptr<WebRequestState> state);
