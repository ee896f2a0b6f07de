#pragma once

// Records saved as JSON text. ENGINE_JSON_RECORD(Type, field, ...) written in Type's namespace gives Type a
// to_json/from_json pair for nlohmann::ordered_json:
//  - writing: one object, one member per listed field in the listed order, named like the field;
//  - reading: members may come in any order; a member that is missing keeps the value Type's constructor
//    gave it; a member of the wrong kind throws nlohmann's exception, naming the member.
// Reading is stricter than nlohmann's defaults: a boolean never reads as a number and a number never as a
// boolean, integers must be whole and fit their field, enumerations are their integer values.
// std::optional and std::shared_ptr fields are written as null when empty and read null back as empty.
// Nested records and std::vector of records or values work as fields.

#include <algorithm>
#include <array>
#include <charconv>
#include <exception>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

using Json = nlohmann::ordered_json;

namespace json_detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

[[noreturn]] inline void ThrowType(const Json& v, const char* wanted) {
  throw Json::type_error::create(302, std::string("type must be ") + wanted + ", but is " + v.type_name(), &v);
}

template <class I>
I ReadInteger(const Json& v) {
  if (v.is_number_unsigned()) {
    const auto u = v.get<std::uint64_t>();
    if (u <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(u);
  } else if (v.is_number_integer()) {
    const auto s = v.get<std::int64_t>();
    if constexpr (std::is_signed_v<I>) {
      if (s >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
          s <= static_cast<std::int64_t>(std::numeric_limits<I>::max()))
        return static_cast<I>(s);
    } else if (s >= 0 && static_cast<std::uint64_t>(s) <= std::numeric_limits<I>::max()) {
      return static_cast<I>(s);
    }
  } else {
    ThrowType(v, "an integer");
  }
  throw Json::out_of_range::create(406, "integer " + v.dump() + " does not fit its field", &v);
}

template <class T>
void ReadValue(const Json& v, T& out) {
  if constexpr (std::is_same_v<T, bool>) {
    if (!v.is_boolean()) ThrowType(v, "boolean");
    out = v.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    out = static_cast<T>(ReadInteger<std::underlying_type_t<T>>(v));
  } else if constexpr (std::is_integral_v<T>) {
    out = ReadInteger<T>(v);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!v.is_number()) ThrowType(v, "number");
    out = v.get<T>();
  } else if constexpr (IsOptional<T>::value) {
    if (v.is_null()) {
      out.reset();
    } else {
      typename T::value_type inner{};
      ReadValue(v, inner);
      out = std::move(inner);
    }
  } else if constexpr (IsSharedPtr<T>::value) {
    if (v.is_null()) {
      out.reset();
    } else {
      auto inner = std::make_shared<typename T::element_type>();
      ReadValue(v, *inner);
      out = std::move(inner);
    }
  } else if constexpr (IsVector<T>::value) {
    if (!v.is_array()) ThrowType(v, "array");
    T result;
    result.reserve(v.size());
    for (const Json& element : v) {
      typename T::value_type item{};
      ReadValue(element, item);
      result.push_back(std::move(item));
    }
    out = std::move(result);
  } else {
    v.get_to(out);  // strings, and records through their from_json
  }
}

inline void RequireObject(const Json& j, const char* type) {
  if (!j.is_object()) ThrowType(j, (std::string("an object for ") + type).c_str());
}

// nlohmann's what() starts with "[json.exception.kind.id] "; keep only the message when wrapping it.
inline std::string Message(const std::exception& e) {
  const std::string_view what = e.what();
  const auto end = what.find("] ");
  return std::string(what.starts_with("[json.exception.") && end != std::string_view::npos ? what.substr(end + 2)
                                                                                           : what);
}

template <class T>
void ReadMember(const Json& j, const char* name, T& field) {
  const auto it = j.find(name);
  if (it == j.end()) return;
  try {
    ReadValue(*it, field);
  } catch (const Json::type_error& e) {
    throw Json::type_error::create(e.id, std::string("member '") + name + "': " + Message(e), &j);
  } catch (const Json::out_of_range& e) {
    throw Json::out_of_range::create(e.id, std::string("member '") + name + "': " + Message(e), &j);
  }
}

// Writing goes straight to text: building an nlohmann tree first costs several times the durable commit
// for the chapter lists. The output is byte for byte what Json(value).dump() gives (a test holds the two
// together). A separator is needed unless the text so far ends an opening bracket.
inline void Separate(std::string& out) {
  if (!out.empty() && out.back() != '{' && out.back() != '[') out += ',';
}

inline void WriteString(std::string& out, std::string_view s) {
  const bool plain = std::all_of(s.begin(), s.end(), [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 0x20 && u < 0x7F && c != '"' && c != '\\';
  });
  if (plain) {
    out += '"';
    out += s;
    out += '"';
  } else {  // escapes and UTF-8 checks are nlohmann's business
    out += Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

template <class I>
void WriteInteger(std::string& out, I value) {
  std::array<char, 24> buf{};
  const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
  out.append(buf.data(), end);
}

template <class T>
void WriteValue(std::string& out, const T& value);

template <class T>
concept HasRecordWriter = requires(std::string& out, const T& value) {
  engine_json_write(out, value);
};

template <class T>
void WriteValue(std::string& out, const T& value) {
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_enum_v<T>) {
    WriteInteger(out, static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    WriteInteger(out, value);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    WriteString(out, std::string_view(value));
  } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
    if (value) {
      WriteValue(out, *value);
    } else {
      out += "null";
    }
  } else if constexpr (IsVector<T>::value) {
    out += '[';
    for (const auto& item : value) {
      Separate(out);
      WriteValue(out, static_cast<const typename T::value_type&>(item));
    }
    out += ']';
  } else if constexpr (HasRecordWriter<T>) {
    engine_json_write(out, value);
  } else {  // floating point and anything else nlohmann knows
    out += Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
  }
}

}  // namespace json_detail

// Compact text; invalid UTF-8 inside strings is replaced rather than refusing to save.
template <class T>
std::string ToJsonText(const T& value) {
  std::string out;
  json_detail::WriteValue(out, value);
  return out;
}

// Both throw nlohmann's exceptions (parse_error, type_error, out_of_range) when the input is not a T.
template <class T>
T JsonToRecord(const Json& j) {
  T value{};
  json_detail::ReadValue(j, value);
  return value;
}

template <class T>
T ParseJsonRecord(std::string_view text) {
  return JsonToRecord<T>(Json::parse(text));
}

}  // namespace engine

namespace nlohmann {

template <class T>
struct adl_serializer<std::optional<T>> {
  template <class BasicJson>
  static void to_json(BasicJson& j, const std::optional<T>& value) {
    if (value) {
      j = *value;
    } else {
      j = nullptr;
    }
  }
  static void from_json(const ::engine::Json& j, std::optional<T>& value) {
    ::engine::json_detail::ReadValue(j, value);
  }
};

template <class T>
struct adl_serializer<std::shared_ptr<T>> {
  template <class BasicJson>
  static void to_json(BasicJson& j, const std::shared_ptr<T>& value) {
    if (value) {
      j = *value;
    } else {
      j = nullptr;
    }
  }
  static void from_json(const ::engine::Json& j, std::shared_ptr<T>& value) {
    ::engine::json_detail::ReadValue(j, value);
  }
};

}  // namespace nlohmann

#define ENGINE_JSON_RECORD_TO(field) engine_json_j[#field] = engine_json_t.field;
#define ENGINE_JSON_RECORD_WRITE(field)             \
  ::engine::json_detail::Separate(engine_json_out); \
  engine_json_out += "\"" #field "\":";             \
  ::engine::json_detail::WriteValue(engine_json_out, engine_json_t.field);
#define ENGINE_JSON_RECORD_FROM(field) ::engine::json_detail::ReadMember(engine_json_j, #field, engine_json_t.field);

#define ENGINE_JSON_RECORD(Type, ...)                                                      \
  inline void to_json(::engine::Json& engine_json_j, const Type& engine_json_t) {          \
    engine_json_j = ::engine::Json::object();                                              \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_RECORD_TO, __VA_ARGS__))          \
  }                                                                                        \
  inline void from_json(const ::engine::Json& engine_json_j, Type& engine_json_t) {        \
    ::engine::json_detail::RequireObject(engine_json_j, #Type);                            \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_RECORD_FROM, __VA_ARGS__))        \
  }                                                                                        \
  inline void engine_json_write(std::string& engine_json_out, const Type& engine_json_t) { \
    engine_json_out += '{';                                                                \
    NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_RECORD_WRITE, __VA_ARGS__))       \
    engine_json_out += '}';                                                                \
  }
