#include "tests/support/LocalHttpService.h"

#include <httplib.h>

#include "engine/core/StringUtil.h"

namespace {
// Ends a hold that a test never releases.
constexpr auto longestHold = std::chrono::seconds(60);
}

// The first match wins, and a missing header reads the same as an empty one.
std::string LocalHttpService::Request::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (StringUtil::EqualsIgnoreCase(key, name)) return value;
  return {};
}

LocalHttpService::LocalHttpService() : server_(std::make_unique<httplib::Server>()) {
  // One request per connection, so an idle open connection does not keep a server thread busy.
  server_->set_keep_alive_max_count(1);
  // The library sends HEAD requests here too, so the method is taken from the request instead of
  // being fixed as below.
  server_->Get(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve(req.method, req, res); });
  server_->Post(".*", [this](const httplib::Request& req, httplib::Response& res) { Serve("POST", req, res); });
  port_ = server_->bind_to_any_port("127.0.0.1");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // A stop before the server runs would be lost and leave the thread in accept for good.
  for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LocalHttpService::~LocalHttpService() {
  {
    std::lock_guard lock(mutex_);
    // Set and announced before the stop, so that held handlers return; otherwise the join could
    // wait for them up to longestHold.
    stopping_ = true;
  }
  changed_.notify_all();
  server_->stop();
  thread_.join();
}

std::string LocalHttpService::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LocalHttpService::Script(std::string method, std::string path, Reply reply) {
  std::lock_guard lock(mutex_);
  // Replaces an earlier script for the same pair. Serve copies it, so it answers any number of
  // requests.
  scripts_[{std::move(method), std::move(path)}] = std::move(reply);
}

// Goes by path alone, so it covers GET, HEAD and POST, even where a reply is scripted.
void LocalHttpService::NeverReply(std::string path) {
  std::lock_guard lock(mutex_);
  silent_.insert(std::move(path));
}

void LocalHttpService::Release(const std::string& path) {
  {
    std::lock_guard lock(mutex_);
    // A released path stays released: later requests for it are not held, and a release may come
    // before the request.
    released_.insert(path);
  }
  changed_.notify_all();
}

std::vector<LocalHttpService::Request> LocalHttpService::Received() const {
  std::lock_guard lock(mutex_);
  return received_;
}

bool LocalHttpService::WaitForRequests(size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  // Counts all requests since the start, not those since the call.
  return changed_.wait_for(lock, limit, [&] { return received_.size() >= count; });
}

bool LocalHttpService::WaitForRelease(const std::string& path) {
  std::unique_lock lock(mutex_);
  // True only for a release; both the time limit and a stop give false.
  return changed_.wait_for(lock, longestHold, [&] { return stopping_ || released_.count(path) > 0; }) &&
         !stopping_;
}

// The responder runs on a server thread, possibly for several requests at once, before its request
// is in received_.
void LocalHttpService::Respond(std::string method, std::string path,
                               std::function<Reply(const Request&)> responder) {
  std::lock_guard lock(mutex_);
  responders_[{std::move(method), std::move(path)}] = std::move(responder);
}

void LocalHttpService::Serve(const std::string& method, const httplib::Request& req, httplib::Response& res) {
  Request received;
  received.method = method;
  received.path = req.path;
  // Only the raw target still has the query: "/a?x=1" gives the path "/a" and the query "x=1".
  if (const size_t question = req.target.find('?'); question != std::string::npos)
    received.query = req.target.substr(question + 1);
  received.body = req.body;
  for (const auto& [key, value] : req.headers) received.headers.emplace_back(key, value);
  if (StringUtil::StartsWith(req.get_header_value("Content-Type"), "application/x-www-form-urlencoded"))
    received.form = WebForm::Decode(req.body);

  std::optional<Reply> reply;
  bool silent = false;
  std::function<Reply(const Request&)> responder;
  {
    std::lock_guard lock(mutex_);
    // Copied out and called without the lock, so a responder may itself call Script or Received.
    if (auto r = responders_.find({method, req.path}); r != responders_.end()) responder = r->second;
  }
  if (responder) reply = responder(received);
  {
    std::lock_guard lock(mutex_);
    // Recorded before any hold, so WaitForRequests sees a request whose reply is still held back.
    received_.push_back(std::move(received));
    silent = silent_.count(req.path) > 0;
    auto found = scripts_.find({method, req.path});
    // A HEAD without its own script gets the one for GET.
    if (found == scripts_.end() && method == "HEAD") found = scripts_.find({"GET", req.path});
    if (!reply && found != scripts_.end()) reply = found->second;
  }
  changed_.notify_all();

  if (silent) {
    WaitForRelease(req.path);
    res.status = 503;
    return;
  }
  if (!reply) {
    res.status = 404;
    res.set_content("not found", "text/plain");
    return;
  }
  res.status = reply->status;
  if (!reply->pauseAfter) {
    res.set_content(reply->body, reply->contentType);
    return;
  }
  // The library calls the provider after Serve has returned, when `reply` is gone, so the body is
  // shared with it.
  auto body = std::make_shared<std::string>(std::move(reply->body));
  // A pause beyond the end is cut to the body's length, and the whole body then goes out without a
  // hold.
  const size_t pause = std::min(*reply->pauseAfter, body->size());
  const std::string path = req.path;
  res.set_content_provider(body->size(), reply->contentType,
                           [this, body, pause, path](size_t offset, size_t, httplib::DataSink& sink) {
                             // With 10 bytes and a pause at 4, the first call writes 4 bytes, and
                             // the next waits for the release and writes the other 6. Returning
                             // false breaks off the reply part way.
                             if (offset < pause) return sink.write(body->data() + offset, pause - offset);
                             if (!WaitForRelease(path)) return false;
                             return sink.write(body->data() + offset, body->size() - offset);
                           });
}
