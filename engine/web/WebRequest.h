#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/web/WebForm.h"

struct WebRequestState;

// One HTTP request, sent at once on a worker thread of its own and awaited by a routine:
//
//   WebRequest request = WebRequest::PostForm(serverLink, form);
//   co_await request;                  // resumes in a frame after the request ended
//   if (request.error().empty()) Use(request.text());
//
// Every request ends: with its reply, with an error text, or at its timeout, which covers
// connecting, sending and reading the whole reply. The error texts:
//   "Malformed URL"                       the address is not "http://host[:port][/path][?query]"
//   "https is not supported"              only plain http is sent
//   "Cannot connect to destination host"  nothing answered at the address
//   "Request timeout"                     the timeout passed first
//   "HTTP <code> <reason>"                a reply outside 200..299; its body is still readable
//   "Response too large"                  the reply passed maxResponseBytes
//   "Request aborted"                     Abort, or the request was dropped
//   "Connection lost"                     the connection broke before the reply was whole
//   "Request failed"                      any other failure of the connection
// Redirects are not followed. Dropping the request before it ends aborts it; the worker
// keeps what it shares with the request alive and touches nothing of the engine.
class WebRequest {
 public:
  static constexpr float defaultTimeout = 30.f;
  static constexpr size_t defaultMaxResponseBytes = size_t{64} << 20;

  // A timeout that is not above zero falls back to the default; seconds, real time.
  static WebRequest Get(std::string_view url, float timeout = defaultTimeout,
                        size_t maxResponseBytes = defaultMaxResponseBytes);
  // The same request as Get, named for replies read as bytes (pictures, map files).
  static WebRequest GetBytes(std::string_view url, float timeout = defaultTimeout,
                             size_t maxResponseBytes = defaultMaxResponseBytes);
  // A POST of the form as application/x-www-form-urlencoded, fields in their order.
  static WebRequest PostForm(std::string_view url, const WebForm& form, float timeout = defaultTimeout,
                             size_t maxResponseBytes = defaultMaxResponseBytes);
  static WebRequest Head(std::string_view url, float timeout = defaultTimeout);

  WebRequest(WebRequest&& other) noexcept;
  WebRequest& operator=(WebRequest&& other) noexcept;
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;
  ~WebRequest();

  // A moved-from request reads as done with the error "Request aborted".
  bool isDone() const;
  // Until the request is done these read empty, 0 and "".
  const std::string& text() const;
  std::span<const uint8_t> bytes() const;
  // The reply's status, 0 when no reply came.
  int responseCode() const;
  // Empty on success.
  const std::string& error() const;
  // 0..1 while the reply's length is known, 0 while it is not; 1 once done successfully.
  float downloadProgress() const;

  // Ends the request now with the error "Request aborted" unless it has ended already.
  void Abort();

  RoutineAwaiter operator co_await() const;

 private:
  explicit WebRequest(std::shared_ptr<WebRequestState> state) : state_(std::move(state)) {}
  static WebRequest Start(std::string method, std::string_view url, std::string body, float timeout,
                          size_t maxResponseBytes);
  const WebRequestState* Ended() const;

  std::shared_ptr<WebRequestState> state_;
};
