/*
 * Pins down the JSON text of records declared with ENGINE_JSON_RECORD, and how that text is read
 * back. FullChapter supplies a record with no field left at its default, and its text is compared
 * with literal strings, with nlohmann's own dump of the same value, and with the record parsed
 * back. Further tests parse hand-written text that is incomplete or of the wrong kind. The
 * equality operators of Level and Chapter decide the round trips, so a field missing from them
 * would go unchecked.
 */
#include "engine/storage/JsonRecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace recordtest {

enum class Mode { normal = 0, daily = 1, rotate = 2 };

struct Level {
  int id = 0;
  Mode mode = Mode::normal;
  bool done = false;
  friend bool operator==(const Level&, const Level&) = default;
};
// The names listed here become the JSON keys, so renaming a field changes the saved text.
ENGINE_JSON_RECORD(Level, id, mode, done)

struct Chapter {
  // Deliberately not alphabetical: the text must follow this order, not the sorted one.
  std::string name = "first";
  int stars = 0;
  bool open = true;
  std::vector<Level> levels;
  std::vector<int> scores;
  std::optional<int> best;
  std::shared_ptr<Level> current;
  double ratio = 0.5;
  std::int64_t big = 0;
  std::uint8_t small = 0;

  // Written by hand because a defaulted comparison would compare the addresses in current, and a
  // parsed record owns a different Level than its source.
  friend bool operator==(const Chapter& a, const Chapter& b) {
    // Both null or both set comes first; the second part then follows the pointers just when
    // a.current is set, which means b.current is too.
    const bool sameCurrent =
        (a.current == nullptr) == (b.current == nullptr) && (a.current == nullptr || *a.current == *b.current);
    return a.name == b.name && a.stars == b.stars && a.open == b.open && a.levels == b.levels && a.scores == b.scores &&
           a.best == b.best && sameCurrent && a.ratio == b.ratio && a.big == b.big && a.small == b.small;
  }
};
ENGINE_JSON_RECORD(Chapter, name, stars, open, levels, scores, best, current, ratio, big, small)

}  // namespace recordtest

namespace engine {
namespace {

using recordtest::Chapter;
using recordtest::Level;
using recordtest::Mode;

Chapter FullChapter() {
  Chapter c;
  // The quotes must be escaped, while the two UTF-8 bytes at the end must pass through unchanged.
  c.name = "rotate \"3\" \xC3\xA9";
  c.stars = 42;
  c.open = false;
  c.levels = {{1, Mode::rotate, true}, {2, Mode::daily, false}};
  c.scores = {3, -1};
  c.best = 7;
  c.current = std::make_shared<Level>(Level{9, Mode::normal, true});
  c.ratio = 0.25;
  // 2^40 is 1099511627776, too large for 32 bits, so narrowing on the way out or back would show.
  c.big = 1LL << 40;
  c.small = 255;
  return c;
}

TEST(JsonRecord, WritesCompactMembersInDeclarationOrder) {
  EXPECT_EQ(ToJsonText(FullChapter()),
            "{\"name\":\"rotate \\\"3\\\" \xC3\xA9\",\"stars\":42,\"open\":false,"
            "\"levels\":[{\"id\":1,\"mode\":2,\"done\":true},{\"id\":2,\"mode\":1,\"done\":false}],"
            "\"scores\":[3,-1],\"best\":7,\"current\":{\"id\":9,\"mode\":0,\"done\":true},\"ratio\":0.25,"
            "\"big\":1099511627776,\"small\":255}");
  // An unset optional and a null pointer are written as null rather than left out.
  const Chapter empty;
  EXPECT_EQ(ToJsonText(empty),
            "{\"name\":\"first\",\"stars\":0,\"open\":true,\"levels\":[],\"scores\":[],\"best\":null,"
            "\"current\":null,\"ratio\":0.5,\"big\":0,\"small\":0}");
  EXPECT_EQ(ToJsonText(std::vector<Level>{{1, Mode::daily, false}}), "[{\"id\":1,\"mode\":1,\"done\":false}]");
  EXPECT_EQ(ToJsonText(std::string("2024-01-01")), "\"2024-01-01\"");
}

// Saves write text directly; what they write must be exactly what nlohmann's own tree would give.
TEST(JsonRecord, DirectWriterMatchesTheJsonTree) {
  std::vector<Chapter> samples = {FullChapter(), Chapter{}};
  // Covers escapes, a control character, multi-byte UTF-8, an invalid byte, an empty name and a
  // lone brace that is mere text.
  const char* names[] = {"tab\there", "quote\" back\\slash", "\x01control", "caf\xC3\xA9 \xE2\x9C\x93", "bad \xFF", "",
                         "{"};
  for (const char* name : names) {
    Chapter c;
    c.name = name;
    // One third has no exact binary form, so both writers must settle on the same digits.
    c.ratio = 1.0 / 3;
    c.big = -(1LL << 62);
    samples.push_back(c);
  }
  for (const Chapter& c : samples) {
    const Json tree = c;
    // Indent -1 gives compact text, false leaves non-ASCII unescaped, and replace is needed
    // because the default handler throws on the \xFF sample.
    EXPECT_EQ(ToJsonText(c), tree.dump(-1, ' ', false, Json::error_handler_t::replace));
  }
  const Json list = samples;
  EXPECT_EQ(ToJsonText(samples), list.dump(-1, ' ', false, Json::error_handler_t::replace));
}

TEST(JsonRecord, RoundTripsEveryKindOfField) {
  const Chapter full = FullChapter();
  EXPECT_EQ(ParseJsonRecord<Chapter>(ToJsonText(full)), full);
  // Default records bring null back into best and current, the two fields that accept it; null for
  // open is an error below.
  EXPECT_EQ(ParseJsonRecord<Chapter>(ToJsonText(Chapter{})), Chapter{});
  const std::vector<Chapter> list = {full, Chapter{}};
  EXPECT_EQ(ParseJsonRecord<std::vector<Chapter>>(ToJsonText(list)), list);
  EXPECT_EQ(ParseJsonRecord<std::string>("\"text\""), "text");
}

TEST(JsonRecord, ReadsAnyOrderAndKeepsDefaultsForMissingMembers) {
  // The unknown key is skipped, and the defaults also hold one level down: the Level names just
  // done, so id stays 0 and mode normal.
  const Chapter c = ParseJsonRecord<Chapter>("{\"stars\":5,\"unknown\":[1,2],\"levels\":[{\"done\":true}]}");
  EXPECT_EQ(c.stars, 5);
  EXPECT_EQ(c.name, "first");
  EXPECT_TRUE(c.open);
  EXPECT_DOUBLE_EQ(c.ratio, 0.5);
  ASSERT_EQ(c.levels.size(), 1U);
  EXPECT_EQ(c.levels[0], (Level{0, Mode::normal, true}));
  EXPECT_EQ(ParseJsonRecord<Chapter>("{}"), Chapter{});
}

TEST(JsonRecord, WrongKindsAreErrorsNamingTheMember) {
  struct Bad {
    const char* text;
    const char* mentions;
  };
  // Each text is paired with a word its error must contain. For a bad member inside a Level that
  // is the inner name, mode; for an element that is no object at all it is the list, levels.
  const Bad cases[] = {
      {"{\"stars\":\"5\"}", "stars"},
      {"{\"stars\":true}", "stars"},        // nlohmann alone would read 1
      {"{\"stars\":2.5}", "stars"},         // and 2
      {"{\"stars\":3000000000}", "stars"},  // does not fit an int
      {"{\"small\":256}", "small"},
      {"{\"small\":-1}", "small"},
      {"{\"open\":1}", "open"},
      {"{\"open\":null}", "open"},
      {"{\"name\":5}", "name"},
      {"{\"ratio\":\"x\"}", "ratio"},
      {"{\"levels\":{}}", "levels"},
      {"{\"levels\":[{\"mode\":\"rotate\"}]}", "mode"},
      {"{\"levels\":[5]}", "levels"},
      {"{\"best\":\"7\"}", "best"},
      {"{\"current\":[]}", "current"},
      {"[]", "object"},
      {"null", "object"},
      {"{\"stars\":", "parse"},
      {"", "parse"},
      {"{} trailing", "parse"},
  };
  for (const Bad& c : cases) {
    try {
      ParseJsonRecord<Chapter>(c.text);
      // Reached when nothing was thrown; it records the failure and lets the remaining cases run.
      ADD_FAILURE() << "accepted " << c.text;
    } catch (const Json::exception& e) {
      EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << c.text << " -> " << e.what();
    }
  }
}

TEST(JsonRecord, InvalidUtf8IsSavedNotThrown) {
  Chapter c;
  c.name = "bad \xFF byte";
  const std::string text = ToJsonText(c);
  EXPECT_NE(text.find("bad "), std::string::npos);
  // Strict UTF-8 parsing succeeds only if the bad byte was replaced on writing, so a save with a
  // damaged name can still be loaded.
  EXPECT_NO_THROW(ParseJsonRecord<Chapter>(text));
}

}  // namespace
}  // namespace engine
