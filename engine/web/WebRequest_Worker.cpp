/*
 * Carries out one request with cpp-httplib on the worker thread while a second thread watches the
 * deadline. Send runs the blocking exchange and Watch stops the client if the request ends first;
 * both report through Finish, where the first outcome stands. The flag sendReturned tells the
 * watchdog that there is no longer a connection to stop.
 */
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

#include "engine/web/WebRequestState.h"

namespace {
using Clock = std::chrono::steady_clock;

std::string DescribeFailure(httplib::Error error, Clock::time_point deadline) {
  // The clock is tested before the error kind, because a connection cut at the deadline may
  // surface as a read or write error.
  if (error == httplib::Error::ConnectionTimeout || Clock::now() >= deadline) return "Request timeout";
  switch (error) {
    case httplib::Error::Connection:
      return "Cannot connect to destination host";
    case httplib::Error::Read:
    case httplib::Error::Write:
      return "Connection lost";
    case httplib::Error::Canceled:
      return "Request aborted";
    default:
      return "Request failed";
  }
}

std::string DescribeStatus(const httplib::Response& response) {
  std::string text = "HTTP " + std::to_string(response.status);
  if (!response.reason.empty()) text += " " + response.reason;
  return text;
}

// Ends the request at its deadline, or as soon as it ends otherwise (an abort), by shutting
// the connection down under the client's feet; the client is built for exactly that.
void Watch(WebRequestState& state, httplib::Client& client, const std::atomic<bool>& sendReturned) {
  {
    std::unique_lock lock(state.mutex);
    // The predicate is checked before waiting too, so a request that has already ended is not
    // missed.
    const bool ended = state.ended.wait_until(lock, state.deadline, [&] { return state.done.load(); });
    // Finish locks the same mutex, which is not recursive, so calling it with the lock held would
    // deadlock.
    lock.unlock();
    if (!ended) state.Finish(0, {}, "Request timeout");
  }
  if (!sendReturned) client.stop();
}

void Send(WebRequestState& state, httplib::Client& client, std::atomic<bool>& sendReturned) {
  std::string reply;
  bool tooLarge = false;
  httplib::Request request;
  request.method = state.method;
  request.path = state.url.target;
  if (state.method == "POST") {
    request.body = state.body;
    request.set_header("Content-Type", "application/x-www-form-urlencoded");
  }
  request.response_handler = [&](const httplib::Response& response) {
    // An announced length over the limit ends the request before its body is read. Replies without
    // the header are caught by the receiver below.
    if (response.has_header("Content-Length") &&
        response.get_header_value<uint64_t>("Content-Length") > state.maxResponseBytes) {
      tooLarge = true;
      return false;
    }
    return !state.done.load();
  };
  request.content_receiver = [&](const char* data, size_t length, uint64_t, uint64_t) {
    if (state.done.load()) return false;
    // The reply never exceeds the limit, so the subtraction cannot wrap. With a limit of 100 and
    // 90 bytes held, a chunk of 11 is refused.
    if (length > state.maxResponseBytes - reply.size()) {
      tooLarge = true;
      return false;
    }
    reply.append(data, length);
    return true;
  };
  request.progress = [&](uint64_t current, uint64_t total) {
    // With an unknown length the total is 0, and the progress stays as it was.
    if (total > 0) state.progress.store(std::min(1.f, static_cast<float>(current) / static_cast<float>(total)));
    return !state.done.load();
  };

  httplib::Response response;
  httplib::Error error = httplib::Error::Success;
  const bool replied = client.send(request, response, error);
  sendReturned = true;

  // Tested first, because refusing the body makes the send itself fail, and the error would then
  // describe a cancelled request.
  if (tooLarge) {
    state.Finish(response.status > 0 ? response.status : 0, {}, "Response too large");
  } else if (!replied) {
    state.Finish(0, {}, DescribeFailure(error, state.deadline));
  } else if (response.status < 200 || response.status > 299) {
    state.Finish(response.status, std::move(reply), DescribeStatus(response));
  } else {
    // Stored before Finish, so a reader that sees the request done also sees full progress.
    state.progress.store(1.f);
    state.Finish(response.status, std::move(reply), {});
  }
}
}  // namespace

void RunWebRequest(std::shared_ptr<WebRequestState> state) {
  try {
    httplib::Client client(state->url.host, state->url.port);
    // The deadline was set before this thread started and may have passed, so the remainder is
    // held at zero or above.
    const auto remaining = std::max(Clock::duration::zero(), state->deadline - Clock::now());
    const auto limit = std::chrono::duration_cast<std::chrono::microseconds>(remaining);
    client.set_connection_timeout(limit);
    // The watchdog ends a stalled exchange at the deadline; these only stop a lost worker.
    client.set_read_timeout(limit + std::chrono::seconds(1));
    client.set_write_timeout(limit + std::chrono::seconds(1));
    client.set_keep_alive(false);
    client.set_follow_location(false);

    std::atomic<bool> sendReturned{false};
    std::thread watchdog([&] { Watch(*state, client, sendReturned); });
    try {
      Send(*state, client, sendReturned);
    } catch (...) {
      sendReturned = true;
      state->Finish(0, {}, "Request failed");
    }
    // The watchdog uses the client and the flag by reference, so it must end before they go out of
    // scope.
    watchdog.join();
  } catch (...) {
    state->Finish(0, {}, "Request failed");
  }
}
