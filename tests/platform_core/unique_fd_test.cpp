// The owning handles: what they hold is closed when they go out of scope,
// and a move hands it over without closing it.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "support/TempDirFixture.h"
#include "platform/core/UniqueFd.h"

namespace {

class UniqueHandleTest : public TempDirTest {};

TEST_F(UniqueHandleTest, UniqueFdClosesWhatItHoldsExactlyOnce) {
  const std::set<int> before = OpenDescriptors();
  {
    UniqueFd first(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(first);
    const int held = first.Get();
    UniqueFd moved(std::move(first));
    EXPECT_FALSE(first);
    EXPECT_EQ(moved.Get(), held);
    EXPECT_NE(OpenDescriptors(), before);  // the move closed nothing

    // Assigning another descriptor closes the one held before.
    UniqueFd second(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(second);
    const std::set<int> withBoth = OpenDescriptors();
    moved = std::move(second);
    std::set<int> expected = withBoth;
    expected.erase(held);
    EXPECT_EQ(OpenDescriptors(), expected);

    // Close reports success and leaves nothing for the destructor.
    EXPECT_EQ(moved.Close(), 0);
    EXPECT_FALSE(moved);
    EXPECT_EQ(moved.Close(), 0);
    EXPECT_EQ(OpenDescriptors(), before);

    UniqueFd failedOpen(::open("missing.txt", O_RDONLY | O_CLOEXEC));
    EXPECT_FALSE(failedOpen);
    UniqueFd kept(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    ASSERT_TRUE(kept);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

TEST_F(UniqueHandleTest, UniqueDirClosesTheFolder) {
  const std::set<int> before = OpenDescriptors();
  {
    const UniqueDir dir(::opendir("."));
    ASSERT_TRUE(dir);
    EXPECT_NE(::readdir(dir.Get()), nullptr);
    EXPECT_NE(OpenDescriptors(), before);
    const UniqueDir missing(::opendir("missing"));
    EXPECT_FALSE(missing);
  }
  EXPECT_EQ(OpenDescriptors(), before);
}

}  // namespace
