#pragma once

#include <functional>

namespace tessera {

// Completion callbacks without result; a new call replaces an earlier stored one.
using Callback = std::function<void()>;
template <class T>
using CallbackOf = std::function<void(T)>;

}  // namespace tessera
