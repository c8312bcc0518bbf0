// The access password setting: one line in qpa.key holding a salted hash.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "alignment/access_password.h"
#include "services/c_error.h"

namespace access_password_test {
namespace {

namespace fs = std::filesystem;

class AccessPassword : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    folder = fs::temp_directory_path() /
             ("qpa-key-" + std::to_string(getpid()) + "-" + test->name());
    fs::remove_all(folder);
    fs::create_directories(folder);
    last_error.set(0, 0);
  }
  void TearDown() override { fs::remove_all(folder); }

  fs::path file() const { return folder / ACCESS_PASSWORD_FILE; }
  std::string contents() const {
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void put(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }

  fs::path folder;
};

TEST_F(AccessPassword, TheSettingHoldsASaltedHashThatOnlyTheWholeExactPasswordMatches) {
  const std::string password = "Tune-Me 42";
  ASSERT_EQ(write_access_password(folder, password), "");
  const std::string line = contents();
  EXPECT_EQ(line.rfind("$y$", 0), 0u) << line;
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  // '-' and ' ' are outside the hash's alphabet, so these pieces cannot turn up by chance.
  for (const char* trace : {"-Me", "-me", "-ME", "e 42", "E 42"}) EXPECT_EQ(line.find(trace), std::string::npos);
  // Nothing else is left in the folder: the temporary file was renamed.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  const ACCESS_PASSWORD setting = read_access_password(folder);
  ASSERT_EQ(setting.state, ACCESS_PASSWORD::STATE::set);
  EXPECT_EQ(setting.hash + "\n", line);
  EXPECT_TRUE(access_password_matches(setting.hash, password));
  for (const char* other : {"tune-me 42", "TUNE-ME 42", "", "Tune-Me 4", "Tune-Me 42 ", " Tune-Me 42"})
    EXPECT_FALSE(access_password_matches(setting.hash, other)) << '"' << other << '"';
  EXPECT_FALSE(access_password_matches(setting.hash, std::string("Tune-Me 42\0x", 12)));
  EXPECT_FALSE(access_password_matches("", ""));

  // The same password again gets a new salt.
  ASSERT_EQ(write_access_password(folder, password), "");
  EXPECT_NE(contents(), line);
  EXPECT_TRUE(access_password_matches(read_access_password(folder).hash, password));
  EXPECT_EQ(last_error.category, 0);
}

TEST_F(AccessPassword, NoFileOrAnEmptyLineAsksForNone) {
  EXPECT_EQ(read_access_password(folder).state, ACCESS_PASSWORD::STATE::none);
  for (const char* text : {"", "\n", "\r\n"}) {
    put(text);
    EXPECT_EQ(read_access_password(folder).state, ACCESS_PASSWORD::STATE::none);
  }
  ASSERT_EQ(write_access_password(folder, "x"), "");
  ASSERT_EQ(write_access_password(folder, ""), "");
  EXPECT_EQ(contents(), "\n");
  EXPECT_EQ(read_access_password(folder).state, ACCESS_PASSWORD::STATE::none);
  EXPECT_EQ(last_error.category, 0);
}

// A setting that cannot be read or holds no valid hash cannot be obtained:
// (2, 8), and no password (right or wrong) is taken.
TEST_F(AccessPassword, ADamagedSettingCannotBeObtained) {
  ASSERT_EQ(write_access_password(folder, "Tune-Me"), "");
  const std::string hash = read_access_password(folder).hash;
  const std::string cases[] = {
      "Tune-Me\n",                                            // the password in the clear
      hash.substr(0, hash.rfind('$')) + "\n",                 // the salt without the hash
      hash.substr(0, hash.size() - 1) + "\n",                 // one character short
      hash.substr(0, hash.size() - 1) + "!\n",                // a character outside the alphabet
      hash + "\n" + hash + "\n",                              // two lines
      "$6$salt$" + std::string(86, 'a') + "\n",               // another method
      std::string(2000, 'a'),                                 // no setting of ours
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text.substr(0, 40));
    put(text);
    last_error.set(0, 0);
    const ACCESS_PASSWORD setting = read_access_password(folder);
    EXPECT_EQ(setting.state, ACCESS_PASSWORD::STATE::unobtainable);
    EXPECT_TRUE(setting.hash.empty());
    EXPECT_EQ(last_error.category, ERROR_CATEGORY_MEMORY);
    EXPECT_EQ(last_error.code, 8);
  }
  fs::remove(file());
  fs::create_directory(file());
  EXPECT_EQ(read_access_password(folder).state, ACCESS_PASSWORD::STATE::unobtainable);
}

TEST_F(AccessPassword, WritingRefusesWhatItCannotKeepAndLeavesTheOldSetting) {
  ASSERT_EQ(write_access_password(folder, "old"), "");
  const std::string before = contents();
  const std::string longest(ACCESS_PASSWORD_LIMIT, 'p');
  EXPECT_NE(write_access_password(folder, longest + "p").find("more than 31 characters"),
            std::string::npos);
  EXPECT_NE(write_access_password(folder, std::string("a\0b", 3)), "");
  EXPECT_NE(write_access_password(folder / "missing", "new").find("cannot write"), std::string::npos);
  EXPECT_EQ(contents(), before);
  ASSERT_EQ(write_access_password(folder, longest), "");
  EXPECT_TRUE(access_password_matches(read_access_password(folder).hash, longest));
}

}  // namespace
}  // namespace access_password_test
