// The program folder of the kit's application: the executable's folder, or
// the one the program names; storage files are found there. Each test makes
// the one application of its process.
#include <gtest/gtest.h>

#include <QtGlobal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "kit/store/storage.h"
#include "kit/ui/application.h"
#include "support/test_paths.h"

namespace application_test {
namespace {

namespace fs = std::filesystem;

struct ARGUMENTS {
  int argc = 1;
  std::string name = "kit_application_tests";
  char* argv[2] = {name.data(), nullptr};
};

TEST(KitApplication, TheProgramFolderIsTheExecutablesByDefault) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  ARGUMENTS args;
  kit::Application app(args.argc, args.argv);
  const fs::path executable = fs::canonical("/proc/self/exe");
  EXPECT_EQ(fs::canonical(app.program_folder()), executable.parent_path());
  ASSERT_EQ(app.search_folders().size(), 2u);
  EXPECT_EQ(app.search_folders()[1], app.program_folder());
}

TEST(KitApplication, AGivenProgramFolderIsSearchedForStorageFiles) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  std::string pattern = (fs::temp_directory_path() / "qpa-program-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const fs::path folder = pattern;
  fs::copy_file(fs::path(QPA_TEST_DATA_DIR) / "kit_windows.en", folder / "only_here.en");
  {
    ARGUMENTS args;
    kit::Application app(args.argc, args.argv, folder);
    EXPECT_EQ(app.program_folder(), folder);
    ASSERT_EQ(app.search_folders().size(), 2u);
    EXPECT_EQ(app.search_folders()[1], folder);
    const kit::Storage storage = kit::Storage::open("only_here.en", app.search_folders());
    EXPECT_EQ(storage.error(), kit::StorageError::none) << storage.error_text();
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace application_test
