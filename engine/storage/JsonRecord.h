#pragma once

// Records saved as JSON text. ENGINE_JSON_RECORD(Type, field, ...) written in Type's namespace gives Type a
// to_json/from_json pair for nlohmann::ordered_json:
//  - writing: one object, one member per listed field in the listed order, named like the field;
//  - reading: members may come in any order; a member that is missing keeps the value Type's constructor
//    gave it; a member of the wrong kind throws nlohmann's exception, naming the member.
// Reading is stricter than nlohmann's defaults: a boolean never reads as a number and a number never as a
// boolean, integers must be whole and fit their field, enumerations are their integer values.
// While a MemberByMember lives on the thread, a member that does not read keeps the value it had and is
// listed instead of failing the whole record, and a list element that does not read is left out.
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

struct ReadIssue {
  std::string where;  // "Diamonds", "[3].levels[0].levelState"
  std::string error;
};

// The reading mode of one thread; see MemberByMember.
struct Leniency {
  std::vector<ReadIssue>* issues = nullptr;
  std::string path;
  static Leniency& Current() {
    thread_local Leniency current;
    return current;
  }
};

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
void ReadValue(const Json& v, T& out);

// Reads `v` into `out` under the path step `step`; on failure lists the issue and leaves `out` alone.
template <class T>
bool ReadLeniently(const Json& v, T& out, const std::string& step) {
  Leniency& lenient = Leniency::Current();
  const std::size_t mark = lenient.path.size();
  lenient.path += step;
  bool ok = true;
  try {
    T value = out;
    ReadValue(v, value);
    out = std::move(value);
  } catch (const Json::exception& e) {
    const std::string what = e.what();
    const auto end = what.find("] ");
    lenient.issues->push_back({lenient.path, end == std::string::npos ? what : what.substr(end + 2)});
    ok = false;
  }
  lenient.path.resize(mark);
  return ok;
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
    Leniency& lenient = Leniency::Current();
    for (std::size_t i = 0; i < v.size(); ++i) {
      typename T::value_type item{};
      if (lenient.issues == nullptr) {
        ReadValue(v[i], item);
      } else if (!ReadLeniently(v[i], item, "[" + std::to_string(i) + "]")) {
        continue;
      }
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
  Leniency& lenient = Leniency::Current();
  if (lenient.issues != nullptr) {
    ReadLeniently(*it, field, lenient.path.empty() ? std::string(name) : "." + std::string(name));
    return;
  }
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

using ReadIssue = json_detail::ReadIssue;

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

// Reading member by member for as long as it lives (see the top of this file); nests.
class MemberByMember {
 public:
  MemberByMember() : _saved(json_detail::Leniency::Current()) {
    json_detail::Leniency::Current() = json_detail::Leniency{&issues, {}};
  }
  ~MemberByMember() { json_detail::Leniency::Current() = std::move(_saved); }
  MemberByMember(const MemberByMember&) = delete;
  MemberByMember& operator=(const MemberByMember&) = delete;

  std::vector<ReadIssue> issues;

 private:
  json_detail::Leniency _saved;
};

// Reads `j` over `value`: what reads replaces what `value` held, what does not is listed in `issues`.
// Throws only when `j` is not the kind of thing a T is at all (an array for a record, say).
template <class T>
void ReadRecordInto(const Json& j, T& value, std::vector<ReadIssue>& issues) {
  MemberByMember lenient;
  T result = value;
  json_detail::ReadValue(j, result);
  value = std::move(result);
  issues.insert(issues.end(), lenient.issues.begin(), lenient.issues.end());
}

// Replaces each invalid UTF-8 sequence by U+FFFD, so that one bad byte costs one character, not the
// text it sits in. Returns how many were replaced.
inline int RepairUtf8(std::string& text) {
  std::string out;
  int replaced = 0;
  std::size_t i = 0;
  const auto n = text.size();
  const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  while (i < n) {
    const unsigned char c = at(i);
    std::size_t len = 0;
    unsigned char lo = 0x80;
    unsigned char hi = 0xBF;
    if (c < 0x80) {
      len = 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      if (c == 0xE0) lo = 0xA0;
      if (c == 0xED) hi = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      if (c == 0xF0) lo = 0x90;
      if (c == 0xF4) hi = 0x8F;
    }
    bool ok = len > 0 && i + len <= n;
    for (std::size_t k = 1; ok && k < len; ++k) {
      const unsigned char b = at(i + k);
      ok = k == 1 ? (b >= lo && b <= hi) : (b >= 0x80 && b <= 0xBF);
    }
    if (ok) {
      if (replaced > 0) out.append(text, i, len);
      i += len;
      continue;
    }
    if (replaced == 0) out.assign(text, 0, i);
    out += "\xEF\xBF\xBD";
    ++replaced;
    ++i;
  }
  if (replaced > 0) text = std::move(out);
  return replaced;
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
