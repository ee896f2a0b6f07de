#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class RoutineScheduler;

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { NextFrame, Seconds, Until, Child };
  Kind kind = Kind::NextFrame;
  double seconds = 0;  // as asked for; turned into resumeAt when the routine suspends
  double resumeAt = 0;
  std::function<bool()> until;
  std::shared_ptr<const bool> childDone;
};

// A timed routine: a coroutine that the scheduler resumes between frames.
//   Routine Blink() { co_await WaitForSeconds{0.5}; ...; co_await NextFrame{}; co_await Other(); }
// It runs up to its first wait when started, like a function call that can pause.
class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::shared_ptr<bool> done = std::make_shared<bool>(false);
    std::exception_ptr error;
    RoutineScheduler* scheduler = nullptr;
    const void* owner = nullptr;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      *done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  Handle Release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it as a child with the same owner; the parent goes on once it is done.
  struct ChildAwaiter {
    Handle child;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Resumes on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::NextFrame}; }
  void await_resume() const noexcept {}
};

// Resumes on the first frame at least `seconds` of game time later; never in the frame it started waiting.
struct WaitForSeconds {
  double seconds = 0;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const { h.promise().wait = {RoutineWait::Kind::Seconds, seconds}; }
  void await_resume() const noexcept {}
};

// Resumes on the first later frame on which the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) {
    RoutineWait w;
    w.kind = RoutineWait::Kind::Until;
    w.until = std::move(condition);
    h.promise().wait = std::move(w);
  }
  void await_resume() const noexcept {}
};

// Owns every running routine; the world ticks it once per frame. Owners are opaque (the components).
class RoutineScheduler {
 public:
  using Id = std::uint64_t;

  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  // Runs the routine up to its first wait; 0 when it finished at once or was empty.
  Id Start(const void* owner, Routine routine);
  void Stop(Id id);
  void StopAll(const void* owner);
  bool IsRunning(Id id) const;
  std::size_t CountFor(const void* owner) const;

  // Resumes every routine whose wait is over. Routines of owners that are no longer active stop for good.
  void Tick(double now, std::int64_t frame, const std::function<bool(const void*)>& ownerActive);

  // The clock the routines see when they suspend outside Tick (for example when started).
  void SetNow(double now, std::int64_t frame) {
    now_ = now;
    frame_ = frame;
  }

 private:
  struct Entry {
    Id id;
    const void* owner;
    Routine::Handle handle;
    std::int64_t suspendedFrame;
    bool stopped = false;
  };
  // Resumes one entry; false when it has finished.
  bool Resume(Entry& e);
  void AfterSuspend(Entry& e);
  bool Ready(const Entry& e) const;
  void Sweep();
  Id Adopt(const void* owner, Routine::Handle h);

  std::vector<Entry> entries_;
  Id nextId_ = 1;
  double now_ = 0;
  std::int64_t frame_ = 0;
  int running_ = 0;  // resumes in progress; stopped entries are swept only when none run

  friend struct Routine::ChildAwaiter;
};

}  // namespace engine
