/*
 * Runs coroutines cooperatively on the caller's thread: Start takes over a handle and runs it to
 * its first suspension, and Tick resumes it on later frames once its wait is over. A child awaited
 * by a routine becomes an entry of its own under the same owner, and the parent polls the child's
 * done flag. Stopping only marks an entry; Sweep destroys the marked frames when no routine is
 * running.
 */
#include "engine/time/Routine.h"

#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
  RoutineScheduler* scheduler = parent.promise().scheduler;
  if (!scheduler) {
    // Awaited outside any scheduler: run the child to completion is impossible, so drop it.
    spdlog::error("Routine awaited a child outside a scheduler; the child is dropped");
    child.destroy();
    return false;
  }
  // Shared ownership keeps the flag readable after Sweep has destroyed the child's frame.
  std::shared_ptr<const bool> done = child.promise().done;
  scheduler->Adopt(parent.promise().owner, child);
  // A child that finished without suspending lets the parent carry on at once, in the same frame.
  if (*done) return false;
  RoutineWait w;
  w.kind = RoutineWait::Kind::Child;
  w.childDone = std::move(done);
  parent.promise().wait = std::move(w);
  return true;
}

RoutineScheduler::~RoutineScheduler() {
  for (Entry& e : entries_) {
    if (e.handle) e.handle.destroy();
  }
}

RoutineScheduler::Id RoutineScheduler::Start(const void* owner, Routine routine) {
  if (!routine.Valid()) return 0;
  return Adopt(owner, routine.Release());
}

// Returns 0 when the routine ended during this first run, so a nonzero id belongs to one that
// suspended.
RoutineScheduler::Id RoutineScheduler::Adopt(const void* owner, Routine::Handle h) {
  h.promise().scheduler = this;
  h.promise().owner = owner;
  const Id id = nextId_++;
  entries_.push_back(Entry{id, owner, h, frame_});
  // Index, not reference: the routine may start others and grow the list.
  const std::size_t index = entries_.size() - 1;
  const bool alive = Resume(entries_[index]);
  if (!alive) {
    entries_[index].stopped = true;
    Sweep();
    return 0;
  }
  return id;
}

// False means finished or failed, and the caller must mark the entry stopped. An exception ends
// here in the log, so it never reaches the code driving the scheduler.
bool RoutineScheduler::Resume(Entry& e) {
  Routine::Handle h = e.handle;
  ++running_;
  h.resume();
  --running_;
  if (h.promise().error) {
    try {
      std::rethrow_exception(h.promise().error);
    } catch (const std::exception& ex) {
      spdlog::error("Routine stopped by an error: {}", ex.what());
    } catch (...) {
      spdlog::error("Routine stopped by an unknown error");
    }
    return false;
  }
  if (h.done()) return false;
  // The entry may have moved while the routine ran; find it again by handle.
  for (Entry& moved : entries_) {
    if (moved.handle == h) {
      AfterSuspend(moved);
      break;
    }
  }
  return true;
}

void RoutineScheduler::AfterSuspend(Entry& e) {
  RoutineWait& w = e.handle.promise().wait;
  // The deadline counts from the scheduler's time at suspension: 0.5 seconds awaited at 2.0 gives
  // 2.5, and Ready accepts from 2.49999.
  if (w.kind == RoutineWait::Kind::Seconds) w.resumeAt = now_ + w.seconds;
  e.suspendedFrame = frame_;
}

bool RoutineScheduler::Ready(const Entry& e) const {
  const RoutineWait& w = e.handle.promise().wait;
  if (e.suspendedFrame >= frame_) return false;  // never twice in one frame
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame:
      return true;
    case RoutineWait::Kind::Seconds:
      // Waits are often given as floats: allow for their rounding.
      return now_ + 1e-5 >= w.resumeAt;
    case RoutineWait::Kind::Until:
      return !w.until || w.until();
    case RoutineWait::Kind::Child:
      return !w.childDone || *w.childDone;
  }
  return true;
}

void RoutineScheduler::Tick(double now, std::int64_t frame, const std::function<bool(const void*)>& ownerActive) {
  SetNow(now, frame);
  // Routines started during this pass are appended and, having suspended this frame, are not ready.
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].stopped) continue;
    if (ownerActive && !ownerActive(entries_[i].owner)) {
      // An inactive owner ends its routines for good; they are not paused.
      entries_[i].stopped = true;
      continue;
    }
    if (!Ready(entries_[i])) continue;
    Routine::Handle h = entries_[i].handle;
    // A copy, because the list may reallocate while the routine runs; Resume updates the live
    // entry itself.
    Entry copy = entries_[i];
    if (!Resume(copy)) {
      for (Entry& e : entries_) {
        if (e.handle == h) e.stopped = true;
      }
    }
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  // A routine may stop itself or others while running, and destroying a frame that is still
  // executing is undefined, so the outermost caller cleans up later.
  if (running_ > 0) return;
  auto dead = std::stable_partition(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.stopped; });
  for (auto it = dead; it != entries_.end(); ++it) {
    if (it->handle) it->handle.destroy();
  }
  entries_.erase(dead, entries_.end());
}

void RoutineScheduler::Stop(Id id) {
  for (Entry& e : entries_) {
    if (e.id == id) e.stopped = true;
  }
  Sweep();
}

void RoutineScheduler::StopAll(const void* owner) {
  for (Entry& e : entries_) {
    if (e.owner == owner) e.stopped = true;
  }
  Sweep();
}

// A stopped entry still waiting for Sweep already counts as not running.
bool RoutineScheduler::IsRunning(Id id) const {
  return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id && !e.stopped; });
}

std::size_t RoutineScheduler::CountFor(const void* owner) const {
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [owner](const Entry& e) { return e.owner == owner && !e.stopped; }));
}

}  // namespace engine
