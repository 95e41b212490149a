#pragma once
#include <chrono>
#include <condition_variable>
#include <functional>
#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "engine/web/WebForm.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

// A stand-in web service on 127.0.0.1 for tests: an HTTP server on a free port, served from
// a thread of its own, that answers each method and path with the reply a test scripted and
// records every request it received. Unscripted requests get 404 "not found".
class LocalHttpService {
 public:
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    // Sends only this many bytes of the body, then waits for Release of the path.
    std::optional<size_t> pauseAfter = std::nullopt;
  };

  struct Request {
    std::string method;
    std::string path;
    std::string query;
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
    // A form body, decoded with its fields in the order sent.
    std::optional<WebForm> form;

    std::string Header(std::string_view name) const;
  };

  LocalHttpService();
  ~LocalHttpService();
  LocalHttpService(const LocalHttpService&) = delete;
  LocalHttpService& operator=(const LocalHttpService&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(std::string_view path) const;

  // Method is "GET", "POST" or "HEAD" (a HEAD is answered from the GET script when it has none).
  void Script(std::string method, std::string path, Reply reply);
  // Answers each request for the path with what `responder` makes of it (a service whose
  // reply depends on the form sent); it runs on the service's thread.
  void Respond(std::string method, std::string path, std::function<Reply(const Request&)> responder);
  // Requests for the path are recorded but not answered: the connection is held until the
  // path is released or the service ends (a minute at most).
  void NeverReply(std::string path);
  // Lets a paused body go on, and a held request end.
  void Release(const std::string& path);

  std::vector<Request> Received() const;
  // Waits until `count` requests have arrived, at most `limit`.
  bool WaitForRequests(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5)) const;

 private:
  void Serve(const std::string& method, const httplib::Request& request, httplib::Response& response);
  bool WaitForRelease(const std::string& path);

  std::unique_ptr<httplib::Server> server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  bool stopping_ = false;
  std::map<std::pair<std::string, std::string>, Reply> scripts_;
  std::map<std::pair<std::string, std::string>, std::function<Reply(const Request&)>> responders_;
  std::set<std::string> silent_;
  std::set<std::string> released_;
  std::vector<Request> received_;
};
