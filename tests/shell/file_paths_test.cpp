// What the file windows make of masks and typed names, and which drive a
// folder lies on.
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/file_paths.h"

namespace file_paths_test {
namespace {

using namespace file_paths;

// Masks compare without regard to case; "*" matches any run of characters, including none, and "?"
// exactly one, so "r?dio.*" rejects "rdio.per". "*.*" also takes names with no dot, such as
// "README", while an empty mask matches nothing.
TEST(FilePaths, MasksMatchLikeTheFileListsShowThem) {
  struct CASE {
    const char* mask;
    const char* name;
    bool matches;
  };
  for (const CASE& c : {CASE{"*.rad", "radio.rad", true}, CASE{"*.rad", "RADIO.RAD", true},
                        CASE{"*.rad", "radio.rad.bak", false}, CASE{"*.rad", "rad", false},
                        CASE{"*.*", "README", true}, CASE{"*.*", ".hidden", true},
                        CASE{"*", "a.per", true}, CASE{"r?dio.*", "radio.per", true},
                        CASE{"r?dio.*", "rdio.per", false}, CASE{"*a*a*", "banana", true},
                        CASE{"*a*a*", "bean", false}, CASE{"", "a.per", false},
                        CASE{"a.net", "A.NET", true}}) {
    SCOPED_TRACE(std::string(c.mask) + " on " + c.name);
    EXPECT_EQ(mask_matches(c.mask, c.name), c.matches);
  }
}

// Only the text after the last dot counts: "old.radio.backup" fails on "backup", while a long base
// name, a name with no dot, "*.*" and ".." all pass.
TEST(FilePaths, OnlyTheExtensionOfANameIsHeldToThreeCharacters) {
  EXPECT_FALSE(extension_too_long("12345678.rad"));
  EXPECT_FALSE(extension_too_long("averylongname.per"));
  EXPECT_FALSE(extension_too_long("Documents"));
  EXPECT_FALSE(extension_too_long("*.*"));
  EXPECT_FALSE(extension_too_long(".."));
  EXPECT_TRUE(extension_too_long("radio.rads"));
  EXPECT_TRUE(extension_too_long("old.radio.backup"));
}

TEST(FilePaths, FoldersBelowTheHomeFolderLieOnTheHomeDrive) {
  const std::optional<std::filesystem::path> home = drive_root(HOME_DRIVE);
  // The root drive is "/" and a letter such as 'C' names no drive.
  ASSERT_EQ(drive_root(ROOT_DRIVE), std::filesystem::path("/"));
  EXPECT_EQ(drive_root('C'), std::nullopt);
  EXPECT_EQ(drive_of("/"), ROOT_DRIVE);
  if (!home) GTEST_SKIP() << "the user has no home folder";
  EXPECT_EQ(drive_of(*home), HOME_DRIVE);
  // The ".." step is resolved first, so this path still lies on the home drive.
  EXPECT_EQ(drive_of(*home / "radios" / ".."), HOME_DRIVE);
  EXPECT_EQ(drive_of(home->parent_path()), ROOT_DRIVE);
  // A folder whose name only begins like the home folder's is not in it.
  EXPECT_EQ(drive_of(home->string() + "x"), ROOT_DRIVE);
}

TEST(FilePaths, PathsAreMadeWholeWithoutSteps) {
  // Steps of "." and ".." and a trailing slash go, and ".." above the root stays at "/".
  EXPECT_EQ(normal_path("/a/b/../c/./"), std::filesystem::path("/a/c"));
  EXPECT_EQ(normal_path("/.."), std::filesystem::path("/"));
  EXPECT_EQ(joined("/a", "b.rad"), "/a/b.rad");
  EXPECT_EQ(joined("/", "b.rad"), "/b.rad");
  // A second part that is already absolute replaces the first.
  EXPECT_EQ(joined("/a", "/tmp/b.rad"), "/tmp/b.rad");
}

}  // namespace
}  // namespace file_paths_test
