// Events: a member function bound to its object, called synchronously and only when
// assigned. By-reference parameters let a handler answer (CanClose, Key).
#pragma once

#include <functional>

namespace ui {

class TObject {
 public:
  virtual ~TObject() = default;
};

template <class... Args>
class Event {
 public:
  template <class T>
  void Bind(T* object, void (T::*method)(Args...)) {
    handler_ = [object, method](Args... args) { (object->*method)(args...); };
  }
  void Clear() { handler_ = nullptr; }
  bool Assigned() const { return static_cast<bool>(handler_); }
  void operator()(Args... args) const {
    if (handler_) handler_(args...);
  }

 private:
  std::function<void(Args...)> handler_;
};

using TNotifyEvent = Event<TObject*>;

}  // namespace ui
