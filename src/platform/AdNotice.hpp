// A notification of an ad network client: handlers subscribe with the object that owns them
// and are dropped once it is gone, so a screen that has closed hears nothing more.
#pragma once
#include <functional>
#include <memory>
#include <vector>

namespace platform {

template <class... Args>
class AdNotice {
 public:
  using Handler = std::function<void(Args...)>;

  void subscribe(std::weak_ptr<const void> owner, Handler handler) {
    subscribers_.push_back({std::move(owner), std::move(handler)});
  }

  // Handlers subscribed while it runs wait for the next notification.
  void notify(Args... args) {
    std::erase_if(subscribers_, [](const Subscriber& s) { return s.owner.expired(); });
    const auto now = subscribers_;
    for (const auto& s : now) {
      if (!s.owner.expired()) s.handler(args...);
    }
  }

  std::size_t subscribers() const {
    std::size_t live = 0;
    for (const auto& s : subscribers_) live += s.owner.expired() ? 0 : 1;
    return live;
  }

 private:
  struct Subscriber {
    std::weak_ptr<const void> owner;
    Handler handler;
  };
  std::vector<Subscriber> subscribers_;
};

}  // namespace platform
