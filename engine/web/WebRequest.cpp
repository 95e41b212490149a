/*
 * Starts HTTP requests on detached threads and reads their outcome through a shared
 * WebRequestState. Start validates the address, fills the state and launches the worker; a failure
 * on the way finishes the state at once, so callers get a request in every case. The accessors go
 * through Ended, which hides the outcome until it is complete.
 */
#include "engine/web/WebRequest.h"

#include <system_error>
#include <thread>

#include "engine/core/StringUtil.h"
#include "engine/web/WebRequestState.h"

namespace {
constexpr float longestTimeout = 24.f * 3600.f;

// The accessors return references, so the empty result needs a string that outlives the call.
const std::string& Empty() {
  static const std::string empty;
  return empty;
}

const std::string& AbortedText() {
  static const std::string aborted = "Request aborted";
  return aborted;
}
}  // namespace

WebRequest WebRequest::Start(std::string method, std::string_view url, std::string body, float timeout,
                             size_t maxResponseBytes) {
  auto state = std::make_shared<WebRequestState>();
  WebRequest request(state);
  if (StringUtil::StartsWith(StringUtil::ToLower(url.substr(0, 8)), "https://")) {
    state->Finish(0, {}, "https is not supported");
    return request;
  }
  auto parsed = WebUrl::Parse(url);
  if (!parsed) {
    state->Finish(0, {}, "Malformed URL");
    return request;
  }
  // Written as a negation so that NaN also falls back to the default. The cap below keeps a huge
  // or infinite timeout from overflowing the clock's ticks.
  if (!(timeout > 0.f)) timeout = defaultTimeout;
  if (timeout > longestTimeout) timeout = longestTimeout;
  state->method = std::move(method);
  state->url = std::move(*parsed);
  state->body = std::move(body);
  state->maxResponseBytes = maxResponseBytes;
  state->deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<float>(timeout));
  try {
    // The thread gets its own shared pointer, so the state outlives a dropped request. Its fields
    // must be set before this line, as the worker reads them without the lock.
    std::thread(RunWebRequest, state).detach();
  } catch (const std::system_error&) {
    state->Finish(0, {}, "Request failed");
  }
  return request;
}

WebRequest WebRequest::Get(std::string_view url, float timeout, size_t maxResponseBytes) {
  return Start("GET", url, {}, timeout, maxResponseBytes);
}

WebRequest WebRequest::GetBytes(std::string_view url, float timeout, size_t maxResponseBytes) {
  return Get(url, timeout, maxResponseBytes);
}

WebRequest WebRequest::PostForm(std::string_view url, const WebForm& form, float timeout, size_t maxResponseBytes) {
  return Start("POST", url, form.Encode(), timeout, maxResponseBytes);
}

WebRequest WebRequest::Head(std::string_view url, float timeout) {
  return Start("HEAD", url, {}, timeout, defaultMaxResponseBytes);
}

WebRequest::WebRequest(WebRequest&& other) noexcept : state_(std::move(other.state_)) {}

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
  if (this != &other) {
    // The request being replaced is aborted first, or its worker would carry on with nobody to
    // read the reply. The self-check keeps a self-move from aborting a live request.
    Abort();
    state_ = std::move(other.state_);
  }
  return *this;
}

WebRequest::~WebRequest() { Abort(); }

void WebRequest::Abort() {
  if (state_) state_->Finish(0, {}, AbortedText());
}

// The acquire load pairs with the release store in Finish: whoever sees done also sees the code,
// text and error written before it. Null means still running or moved from, which isDone and error
// tell apart by testing state_ themselves.
const WebRequestState* WebRequest::Ended() const {
  return state_ && state_->done.load(std::memory_order_acquire) ? state_.get() : nullptr;
}

bool WebRequest::isDone() const { return !state_ || Ended() != nullptr; }

const std::string& WebRequest::text() const {
  const WebRequestState* ended = Ended();
  return ended ? ended->text : Empty();
}

std::span<const uint8_t> WebRequest::bytes() const {
  const std::string& body = text();
  // The span views the text in the shared state, so it must not be used after the request is gone.
  return {reinterpret_cast<const uint8_t*>(body.data()), body.size()};
}

int WebRequest::responseCode() const {
  const WebRequestState* ended = Ended();
  return ended ? ended->responseCode : 0;
}

const std::string& WebRequest::error() const {
  if (!state_) return AbortedText();
  const WebRequestState* ended = Ended();
  return ended ? ended->error : Empty();
}

float WebRequest::downloadProgress() const { return state_ ? state_->progress.load(std::memory_order_relaxed) : 0.f; }

RoutineAwaiter WebRequest::operator co_await() const {
  // The condition holds its own copy of the state, so it stays valid if the request is moved or
  // destroyed during the wait; destruction aborts, which also ends the wait.
  return WaitUntil([state = state_] { return !state || state->done.load(std::memory_order_acquire); });
}
