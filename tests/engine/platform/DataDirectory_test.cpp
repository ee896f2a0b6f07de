/*
 * Checks how the data folder is chosen and then made ready. The choice is driven by a table of
 * argument lists and fake environments passed to DataDirectoryFromArgs, so the process's own
 * environment plays no part in it. ResolveDataDirectory is run against real folders below a
 * temporary one, where the result must also exist, be absolute and fall back when it cannot be
 * created. A last check covers how the same kind of argument list selects the platform.
 */
#include "engine/platform/DataDirectory.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <vector>

#include "engine/platform/PlatformInfo.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The lambda owns the moved table, so the lookup stays valid after the caller's map is gone. A
// missing name gives nullopt while a name mapped to "" gives an empty string, which lets a case
// tell unset from empty.
EnvLookup TableEnv(std::map<std::string, std::string> table) {
  return [table = std::move(table)](const char* name) -> std::optional<std::string> {
    const auto it = table.find(name);
    if (it == table.end()) return std::nullopt;
    return it->second;
  };
}

struct DirCase {
  const char* what;
  std::vector<const char*> args;
  std::map<std::string, std::string> env;
  fs::path expected;
};

TEST(DataDirectory, FlagThenEnvironmentThenXdgThenHome) {
  // With the three sources set at once, a wrong order of precedence shows up as the wrong path.
  const std::map<std::string, std::string> all = {
      {"TESSERA_DATA_DIR", "/env/dir"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}};
  // The flag and TESSERA_DATA_DIR name the folder itself, while the XDG and HOME values are bases
  // that get a suffix: /xdg becomes /xdg/tessera and /h becomes /h/.local/share/tessera. In the
  // last case "--data-dir" is argument 0, the program name, so the search has to start at argument
  // 1.
  const DirCase cases[] = {
      {"flag wins", {"tessera", "--data-dir", "/flag/dir"}, all, "/flag/dir"},
      {"flag with =", {"tessera", "--data-dir=/flag/eq"}, all, "/flag/eq"},
      {"last flag wins", {"tessera", "--data-dir", "/a", "--data-dir", "/b"}, all, "/b"},
      {"flag without value is ignored", {"tessera", "--data-dir"}, all, "/env/dir"},
      {"empty = value is ignored", {"tessera", "--data-dir="}, all, "/env/dir"},
      {"other flags pass", {"tessera", "--headless", "--data-dir", "/x"}, all, "/x"},
      {"environment", {"tessera"}, all, "/env/dir"},
      {"empty environment counts as unset",
       {"tessera"},
       {{"TESSERA_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}},
       "/xdg/tessera"},
      {"xdg", {"tessera"}, {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/home/p"}}, "/xdg/tessera"},
      {"home", {"tessera"}, {{"HOME", "/home/p"}}, "/home/p/.local/share/tessera"},
      {"program name only is not a flag", {"--data-dir"}, {{"HOME", "/h"}}, "/h/.local/share/tessera"},
  };
  for (const DirCase& c : cases) {
    EXPECT_EQ(DataDirectoryFromArgs(c.args, TableEnv(c.env)), c.expected) << c.what;
  }
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps test processes that run at the same time out of each other's
    // folders.
    _dir = fs::temp_directory_path() / ("tessera-platform-" + std::to_string(std::random_device{}()));
    fs::create_directories(_dir);
  }
  void TearDown() override { fs::remove_all(_dir); }
  fs::path _dir;
};

using ResolveDataDirectoryTest = TempDir;

TEST_F(ResolveDataDirectoryTest, CreatesMissingDirectories) {
  const fs::path wanted = _dir / "deep" / "er";
  // The argument list holds bare pointers, so this string must outlive the call that reads them.
  const std::string flagValue = wanted.string();
  const std::vector<const char*> args = {"tessera", "--data-dir", flagValue.c_str()};
  EXPECT_EQ(ResolveDataDirectory(args, TableEnv({})), wanted);
  EXPECT_TRUE(fs::is_directory(wanted));
}

// A relative folder is made absolute at start: a path built on it later (a file:// link to a cached
// picture) means the same folder whatever the working folder is then.
TEST_F(ResolveDataDirectoryTest, ARelativeFolderBecomesAbsolute) {
  // The working folder belongs to the whole process, so it is saved here and put back before
  // TearDown deletes the folder it points to.
  const fs::path before = fs::current_path();
  fs::current_path(_dir);
  struct Case {
    const char* given;
    fs::path expected;
  };
  // The second case is normalised as well as made absolute: "./a/../b" becomes _dir/b, with no
  // trace of "a".
  const Case cases[] = {
      {"data", _dir / "data"},
      {"./a/../b", _dir / "b"},
      {"nested/deeper", _dir / "nested" / "deeper"},
  };
  for (const Case& c : cases) {
    const std::vector<const char*> args = {"tessera", "--data-dir", c.given};
    const fs::path got = ResolveDataDirectory(args, TableEnv({}));
    EXPECT_TRUE(got.is_absolute()) << c.given;
    EXPECT_EQ(got, c.expected) << c.given;
    EXPECT_TRUE(fs::is_directory(c.expected)) << c.given;
  }
  fs::current_path(before);
}

TEST_F(ResolveDataDirectoryTest, FallsBackWhenTheDirectoryCannotBeMade) {
  // A plain file standing where a parent folder is needed makes the creation fail whatever rights
  // the user has.
  std::ofstream(_dir / "file") << "x";
  const std::string flagValue = (_dir / "file" / "sub").string();
  const std::vector<const char*> args = {"tessera", "--data-dir", flagValue.c_str()};
  const fs::path got = ResolveDataDirectory(args, TableEnv({}));
  // Which folder is used instead is left open; it must differ from the requested one and exist.
  EXPECT_NE(got, fs::path(flagValue));
  EXPECT_TRUE(fs::is_directory(got));
}

TEST(PlatformInfo, HeadlessFlagSelectsHeadless) {
  const std::vector<const char*> plain = {"tessera"};
  const std::vector<const char*> headless = {"tessera", "--headless"};
  EXPECT_EQ(DetectPlatformKind(plain), PlatformKind::Desktop);
  EXPECT_EQ(DetectPlatformKind(headless), PlatformKind::Headless);
  EXPECT_EQ(PlatformKindName(PlatformKind::Android), "android");
}

}  // namespace
}  // namespace engine
