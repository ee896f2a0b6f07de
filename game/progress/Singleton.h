#pragma once

#include <spdlog/spdlog.h>

#include <mutex>
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace tessera {

// The class name of T without its namespaces ("DataGameProgress" for tessera::DataGameProgress), taken
// from the compiler so that every service gets it without declaring anything.
template <class T>
constexpr std::string_view SingletonName() {
  constexpr std::string_view pretty =
      __PRETTY_FUNCTION__;  // "... [with T = tessera::X; ...]" (GCC), "[T = tessera::X]" (Clang)
  constexpr std::string_view marker = "T = ";
  constexpr std::size_t begin = pretty.find(marker) + marker.size();
  constexpr std::size_t end = pretty.find_first_of(";]", begin);
  constexpr std::string_view full = pretty.substr(begin, end - begin);
  constexpr std::size_t templateArgs = full.find('<');
  constexpr std::string_view head = full.substr(0, templateArgs);
  constexpr std::size_t scope = head.rfind("::");
  return scope == std::string_view::npos ? full : full.substr(scope + 2);
}

// What would be the statics of Singleton<T> elsewhere; one per world, so a fresh world starts clean.
template <class T>
struct SingletonSlot {
  T* _instance = nullptr;
  std::recursive_mutex _lock;  // re-entrant: a service's set-up may reach for other services, or itself
  bool applicationIsQuitting = false;
};

// Base of the process-wide services: a component that creates itself, on its own scene object, the
// first time Instance is asked for it. The service type T must also say ENGINE_COMPONENT(T).
template <class T>
class Singleton : public engine::Component {
 public:
  static T* Instance(engine::World& world) {
    SingletonSlot<T>& slot = world.Global<SingletonSlot<T>>();
    if (slot.applicationIsQuitting) {
      spdlog::warn(
          "[Singleton] Instance '{}' already destroyed on application quit. Won't create again - returning null.",
          SingletonName<T>());
      return nullptr;
    }
    std::lock_guard<std::recursive_mutex> guard(slot._lock);
    if (slot._instance == nullptr) {
      const std::vector<T*> found = world.FindObjectsOfType<T>(true);
      slot._instance = found.empty() ? nullptr : found.front();
      if (found.size() > 1) {
        spdlog::error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
            "scene might fix it.");
        return slot._instance;
      }
      if (slot._instance == nullptr) {
        engine::SceneObject* object = world.CreateObject("(singleton) " + std::string(SingletonName<T>()));
        T* created = object->AddComponent<T>();  // its Awake, the service's set-up, runs here
        slot._instance = created;
        object->dontDestroyOnLoad = true;
        spdlog::info("[Singleton] An instance of {} was needed, so '{}' was created; it survives scene loads.",
                     SingletonName<T>(), object->Name());
      } else {
        spdlog::info("[Singleton] Using instance already created: {}", slot._instance->Object().Name());
      }
    }
    return slot._instance;
  }

 protected:
  Singleton() = default;
  Singleton(const Singleton& other) : engine::Component(other) {}

  // Services that override this must call Singleton<T>::OnDestroy().
  void OnDestroy() override {
    SingletonSlot<T>& slot = GetWorld().template Global<SingletonSlot<T>>();
    slot.applicationIsQuitting = true;
    if (slot._instance == static_cast<T*>(this)) slot._instance = nullptr;
  }
};

}  // namespace tessera
