// A test's folder is removed by the process that made it, also when that is
// a death test's child, which ends inside its test before the test's objects
// are dropped.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/ordinary_user.h"
#include "support/test_paths.h"

namespace ordinary_user_test {
namespace {

namespace fs = std::filesystem;

// A death test of that style whose child makes a folder and exits: the
// child's folder is gone, the parent's is there.
void expect_only_the_childs_folder_gone(const std::string& style) {
  const std::string style_before = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, style);
  const ordinary_user::FOLDER parents("parent");
  // Where the child says which folder it made.
  const fs::path note = fs::path(QPA_TEST_OUTPUT_DIR) / "ordinary_user" / (style + ".txt");
  fs::create_directories(note.parent_path());
  fs::remove(note);
  EXPECT_EXIT(
      {
        const ordinary_user::FOLDER childs("child");
        std::ofstream(note) << childs.string();
        std::exit(3);
      },
      ::testing::ExitedWithCode(3), "");
  GTEST_FLAG_SET(death_test_style, style_before);
  std::string made;
  std::getline(std::ifstream(note), made);
  EXPECT_NE(made, "");
  EXPECT_FALSE(fs::exists(made)) << made;
  EXPECT_TRUE(fs::exists(parents));
}

// The child a fork makes shares the parent's folders but not their ownership.
TEST(Folder, AForkedDeathTestsChildRemovesOnlyTheFolderItMade) { expect_only_the_childs_folder_gone("fast"); }

// The child started afresh runs the test from its start (as the GUI suites'
// death tests do), and makes its own folders there.
TEST(Folder, ADeathTestsChildStartedAfreshRemovesTheFolderItMade) {
  expect_only_the_childs_folder_gone("threadsafe");
}

}  // namespace
}  // namespace ordinary_user_test
