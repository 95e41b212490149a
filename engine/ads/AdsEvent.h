#pragma once
#include <functional>
#include <utility>
#include <vector>

// One event of the ads kit: handlers subscribe and are called in the order they came.
template <class... Args>
class AdsEvent {
 public:
  using Handler = std::function<void(const Args&...)>;
  int Subscribe(Handler handler) {
    handlers_.emplace_back(nextId_, std::move(handler));
    return nextId_++;
  }
  void Unsubscribe(int id) { std::erase_if(handlers_, [id](const auto& h) { return h.first == id; }); }
  void UnsubscribeAll() { handlers_.clear(); }
  int count() const { return static_cast<int>(handlers_.size()); }
  void Invoke(const Args&... args) const {
    const auto handlers = handlers_;
    for (const auto& [id, handler] : handlers) handler(args...);
  }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};
