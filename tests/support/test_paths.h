#pragma once
// Where the suites find the language files and their data, where they write,
// and the programs they start. The build defines these in a source of its own,
// so that no other object of the suites holds a path of one clone of the
// project and the compiler cache serves every clone.

namespace test_paths {
extern const char lang_source_dir[];
extern const char lang_build_dir[];  // the language files as the build puts them beside the programs
extern const char data_dir[];
extern const char output_dir[];
extern const char radiosim[];
extern const char cpdump[];
extern const char dealertool[];
extern const char netplanner[];
}  // namespace test_paths

#define QPA_LANG_SOURCE_DIR test_paths::lang_source_dir
#define QPA_LANG_BUILD_DIR test_paths::lang_build_dir
#define QPA_TEST_DATA_DIR test_paths::data_dir
#define QPA_TEST_OUTPUT_DIR test_paths::output_dir
#define RADIOSIM_PATH test_paths::radiosim
#define CPDUMP_PATH test_paths::cpdump
#define DEALERTOOL_PATH test_paths::dealertool
#define NETPLANNER_PATH test_paths::netplanner
