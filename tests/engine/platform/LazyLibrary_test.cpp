#include "engine/platform/LazyLibrary.h"

#include <gtest/gtest.h>

#include "tests/engine/render/LogCapture.h"

namespace engine {
namespace {

// What a stand-in does when its library is missing or older than the functions it needs: one error line
// that says what is off and why, and nothing bound.
TEST(LazyLibrary, AMissingLibraryOrFunctionIsSaidAndLeftUnbound) {
  testing::LogCapture log;
  EXPECT_EQ(OpenLazyLibrary("libtessera-none.so.0", "widgets"), nullptr);
  EXPECT_TRUE(log.Has("error", "widgets off: libtessera-none.so.0 could not be loaded"));

  void* libc = OpenLazyLibrary("libc.so.6", "the C library");
  ASSERT_NE(libc, nullptr);
  int (*slot)(int) = nullptr;
  EXPECT_FALSE(Bind(libc, "tessera_no_such_function", slot, "gadgets"));
  EXPECT_EQ(slot, nullptr);
  EXPECT_TRUE(log.Has("error", "gadgets off: the library has no function tessera_no_such_function"));
  int (*labs)(int) = nullptr;
  EXPECT_TRUE(Bind(libc, "abs", labs, "the C library"));
  ASSERT_NE(labs, nullptr);
  EXPECT_EQ(labs(-3), 3);
}

}  // namespace
}  // namespace engine
