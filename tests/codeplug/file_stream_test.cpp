/*
 * Exercises C_FILE_STREAM, which can read a file, write to a second file in the same folder that
 * replaces the target only when commit() is called, or work on an in-memory buffer. Failures
 * return 1 and store a category and code in last_error, which SetUp clears for each test. Every
 * test works inside an ordinary_user::FOLDER. The size-limit case and the read-only case run in
 * death-test children, so the limit or the change of identity ends with the child.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "codeplug/file_stream.h"
#include "services/c_error.h"
#include "support/ordinary_user.h"

namespace file_stream_test {
namespace {

namespace fs = std::filesystem;
using BYTES = std::vector<std::uint8_t>;

class FileStream : public ::testing::Test {
 protected:
  void SetUp() override { last_error.set(0, 0); }

  static BYTES pattern(std::size_t size) {
    BYTES bytes(size);
    // Byte i holds i mod 256, so reading four bytes at offset 254 gives 254, 255, 0, 1.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i);
    return bytes;
  }
  static void put(const fs::path& path, const BYTES& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }
  static BYTES get(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return BYTES(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // Lists the folder's names, so tests can show that no second file is left behind.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
  }
  static void expect_error(int category, int code, const char* what) {
    EXPECT_EQ(last_error.category, category) << what;
    EXPECT_EQ(last_error.code, code) << what;
  }

  // A folder an ordinary user can be given, as SaveIntoAReadOnlyFolderLeavesTheOldFileWhole does.
  const ordinary_user::FOLDER folder{"file-stream"};
  // The old and new contents differ in both length and bytes, so a partial replacement would show.
  const BYTES old_bytes = BYTES(300, 0x0D);
  const BYTES new_bytes = pattern(500);
};

TEST_F(FileStream, ReadsSeeksAndSizes) {
  const BYTES content = pattern(300);
  put(folder / "a.net", content);
  C_FILE_STREAM stream(folder / "a.net", FILE_OPEN::for_reading);
  ASSERT_TRUE(stream.is_open());
  EXPECT_EQ(stream.error(), 0);
  EXPECT_EQ(stream.size(), 300);

  BYTES part(4);
  ASSERT_EQ(stream.seek(254), 0);
  ASSERT_EQ(stream.read(part), 0);
  EXPECT_EQ(part, (BYTES{254, 255, 0, 1}));

  BYTES rest;
  // Reads from offset 227 to the end: the last 73 of the 300 bytes.
  ASSERT_EQ(stream.read_rest(227, rest), 0);
  EXPECT_EQ(rest, BYTES(content.begin() + 227, content.end()));
  // An offset equal to the size gives an empty rest, not an error.
  ASSERT_EQ(stream.read_rest(300, rest), 0);
  EXPECT_TRUE(rest.empty());

  // A file shorter than what must come before the rest.
  rest = {9};
  // Fails with 1/3 and leaves the caller's buffer as it was.
  EXPECT_EQ(stream.read_rest(301, rest), 1);
  expect_error(1, 3, "read_rest");
  EXPECT_EQ(rest, BYTES{9});

  ASSERT_EQ(stream.seek(298), 0);
  // Only two of the four bytes remain past offset 298, so the read fails with 1/3.
  EXPECT_EQ(stream.read(part), 1);
  expect_error(1, 3, "read past the end");
  EXPECT_EQ(stream.error(), 0);  // the end of a file is no input/output error
  // A negative offset fails with 1/7; writing to a stream opened for reading fails with 1/4.
  EXPECT_EQ(stream.seek(-1), 1);
  expect_error(1, 7, "seek");
  EXPECT_EQ(stream.write(part), 1);
  expect_error(1, 4, "write to a file opened for reading");
}

TEST_F(FileStream, WithoutAFileEveryOperationFails) {
  C_FILE_STREAM missing(folder / "missing.per", FILE_OPEN::for_reading);
  // A missing file and a folder both fail to open with 1/1.
  expect_error(1, 1, "open");
  C_FILE_STREAM folder_as_file(folder, FILE_OPEN::for_reading);
  expect_error(1, 1, "open a folder");
  for (C_FILE_STREAM* stream : {&missing, &folder_as_file}) {
    EXPECT_FALSE(stream->is_open());
    EXPECT_EQ(stream->error(), 1);
    BYTES buffer(4);
    EXPECT_EQ(stream->read(buffer), 1);
    expect_error(1, 3, "read");
    EXPECT_EQ(stream->write(buffer), 1);
    expect_error(1, 4, "write");
    EXPECT_EQ(stream->seek(0), 1);
    expect_error(1, 7, "seek");
    // size() reports -1 when there is no file, and commit() has nothing to do, so it returns 0.
    EXPECT_EQ(stream->size(), -1);
    EXPECT_EQ(stream->read_rest(0, buffer), 1);
    EXPECT_EQ(stream->commit(), 0);
  }
}

TEST_F(FileStream, CommitReplacesTheFileKeepingItsMode) {
  const fs::path target = folder / "radio.rad";
  put(target, old_bytes);
  // A mode other than the default, so the test can see it survive the replacement.
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  {
    C_FILE_STREAM stream(target, FILE_OPEN::for_writing);
    ASSERT_TRUE(stream.is_open());
    // The tail is written first at offset 100 and the head afterwards, so seeking within the
    // pending file must work.
    ASSERT_EQ(stream.seek(100), 0);
    ASSERT_EQ(stream.write(BYTES(new_bytes.begin() + 100, new_bytes.end())), 0);
    ASSERT_EQ(stream.seek(0), 0);
    ASSERT_EQ(stream.write(BYTES(new_bytes.begin(), new_bytes.begin() + 100)), 0);
    EXPECT_EQ(stream.size(), 500);
    EXPECT_EQ(get(target), old_bytes);  // untouched until the commit
    // The target and the pending file stand side by side until the commit.
    EXPECT_EQ(entries().size(), 2u);
    ASSERT_EQ(stream.commit(), 0);
    // After commit() the stream holds no file, so further writes fail.
    EXPECT_EQ(stream.write(new_bytes), 1);  // a committed stream holds no file
  }
  EXPECT_EQ(get(target), new_bytes);
  EXPECT_EQ(entries(), std::set<std::string>{"radio.rad"});
  struct stat st {};
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(FileStream, CommitThroughALinkReplacesTheLinkedFile) {
  fs::create_directory(folder / "real");
  put(folder / "real" / "site.net", old_bytes);
  // A relative link: commit() must replace the file it points to and keep the link itself.
  fs::create_symlink(fs::path("real") / "site.net", folder / "site.net");
  C_FILE_STREAM stream(folder / "site.net", FILE_OPEN::for_writing);
  ASSERT_EQ(stream.write(new_bytes), 0);
  ASSERT_EQ(stream.commit(), 0);
  EXPECT_TRUE(fs::is_symlink(folder / "site.net"));
  EXPECT_EQ(get(folder / "real" / "site.net"), new_bytes);
}

TEST_F(FileStream, UncommittedStreamLeavesTheOldFileWhole) {
  const fs::path target = folder / "fleet.per";
  put(target, old_bytes);
  {
    C_FILE_STREAM stream(target, FILE_OPEN::for_writing);
    ASSERT_EQ(stream.write(new_bytes), 0);
  }
  EXPECT_EQ(get(target), old_bytes);
  EXPECT_EQ(entries(), std::set<std::string>{"fleet.per"});

  // A new file that is never committed never appears.
  { C_FILE_STREAM stream(folder / "new.per", FILE_OPEN::for_writing); }
  EXPECT_EQ(entries(), std::set<std::string>{"fleet.per"});
}

TEST_F(FileStream, SavesThatCannotBeMadeFailBeforeTouchingAnything) {
  struct CASE {
    const char* what;
    fs::path target;
    int code;
  };
  fs::create_directory(folder / "taken");
  put(folder / "taken" / "inside", old_bytes);
  // A FIFO stands for a target that exists but is not a regular file.
  ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
  // A missing folder, or a plain file where the folder should be, gives FOLDER_MISSING. A folder
  // or a FIFO in place of the file gives code 1.
  const CASE cases[] = {
      {"folder does not exist", folder / "nowhere" / "a.net", FOLDER_MISSING},
      {"a file where the folder should be", folder / "taken" / "inside" / "a.net", FOLDER_MISSING},
      {"a folder where the file should be", folder / "taken", 1},
      {"no plain file where the file should be", folder / "pipe", 1},
  };
  for (const CASE& c : cases) {
    last_error.set(0, 0);
    C_FILE_STREAM stream(c.target, FILE_OPEN::for_writing);
    expect_error(1, c.code, c.what);
    EXPECT_FALSE(stream.is_open()) << c.what;
    EXPECT_EQ(stream.write(new_bytes), 1) << c.what;
    // After the failed open, write and commit both fail with 1/4.
    EXPECT_EQ(stream.commit(), 1) << c.what;
    expect_error(1, 4, c.what);
  }
  // Nothing was created or replaced, and the FIFO is still a FIFO.
  EXPECT_EQ(entries(), (std::set<std::string>{"pipe", "taken"}));
  EXPECT_TRUE(fs::is_fifo(folder / "pipe"));
  EXPECT_EQ(get(folder / "taken" / "inside"), old_bytes);
}

// The disk refuses the write part-way through (a file-size limit, which binds
// root too); run in a child so the limit ends with it.
[[noreturn]] void save_over_a_size_limit(const fs::path& target, const BYTES& bytes) {
  ::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, writing past this 100-byte limit fails with an error instead of ending
  // the process. The 500 new bytes overrun it.
  const rlimit limit{100, 100};
  ::setrlimit(RLIMIT_FSIZE, &limit);
  C_FILE_STREAM stream(target, FILE_OPEN::for_writing);
  // Open succeeds, then the write fails with 1/4, error() reports 1 and the commit is refused.
  const bool refused = stream.is_open() && stream.write(bytes) == 1 && last_error.category == 1 &&
                       last_error.code == 4 && stream.error() == 1 && stream.commit() == 1;
  // The exit code carries the result to the parent, which checks the files.
  std::exit(refused ? 0 : 1);
}

TEST_F(FileStream, WriteFailingPartWayLeavesTheOldFileWhole) {
  const fs::path target = folder / "radio.rad";
  put(target, old_bytes);
  EXPECT_EXIT(save_over_a_size_limit(target, new_bytes), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(get(target), old_bytes);
  EXPECT_EQ(entries(), std::set<std::string>{"radio.rad"});
}

// A folder the user may not write to. Root may write anywhere, so a child run
// by root takes an ordinary user's identity first.
[[noreturn]] void save_into_a_read_only_folder(const ordinary_user::FOLDER& folder,
                                               const fs::path& target, const BYTES& bytes) {
  // Exit code 2 marks a failure to change identity, kept apart from the test's own failure, which
  // is 1.
  if (!ordinary_user::become(folder)) std::exit(2);
  C_FILE_STREAM stream(target, FILE_OPEN::for_writing);
  // The open already fails with 1/1, since no second file can be made in the folder.
  const bool refused = !stream.is_open() && last_error.category == 1 && last_error.code == 1 &&
                       stream.write(bytes) == 1 && stream.commit() == 1;
  std::exit(refused ? 0 : 1);
}

TEST_F(FileStream, SaveIntoAReadOnlyFolderLeavesTheOldFileWhole) {
  const fs::path target = folder / "fleet.net";
  put(target, old_bytes);
  // Only the write bits are removed, so the folder can still be listed and read.
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                              fs::perms::group_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  EXPECT_EXIT(save_into_a_read_only_folder(folder, target, new_bytes), ::testing::ExitedWithCode(0),
              "");
  // Write access comes back before the checks, so the folder can be cleaned up.
  fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add);
  EXPECT_EQ(get(target), old_bytes);
  EXPECT_EQ(entries(), std::set<std::string>{"fleet.net"});
}

TEST_F(FileStream, InMemoryFileGrowsOnWrite) {
  C_FILE_STREAM stream(BYTES{1, 2, 3});
  EXPECT_EQ(stream.size(), 3);
  // Seeking past the end is allowed; the write then pads the gap with zeros: {1,2,3} with 9 at
  // offset 5 gives 1,2,3,0,0,9.
  ASSERT_EQ(stream.seek(5), 0);
  ASSERT_EQ(stream.write(BYTES{9}), 0);
  EXPECT_EQ(stream.bytes(), (BYTES{1, 2, 3, 0, 0, 9}));
  BYTES two(2);
  ASSERT_EQ(stream.seek(5), 0);
  // Only one byte remains at offset 5 of six, so a two-byte read fails with 1/3.
  EXPECT_EQ(stream.read(two), 1);
  expect_error(1, 3, "memory read past the end");
  // A memory stream has no file to replace, so commit() returns 0.
  EXPECT_EQ(stream.commit(), 0);
}

}  // namespace
}  // namespace file_stream_test
