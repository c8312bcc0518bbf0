#pragma once
// A codeplug file as a data stream. Results: 0 on success, 1 on failure with
// last_error set: (1, 1) open, (1, 3) read, (1, 4) write, (1, 7) seek, and
// (1, FOLDER_MISSING) when a file to be written has no folder to go into.
//
// A stream for writing never touches the target until commit(): it writes a
// temporary file in the target's folder, and commit() flushes that to disk and
// renames it over the target. A failed write, or a stream destroyed without
// commit(), removes the temporary file, so the previous file stays whole.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "services/data_stream.h"

enum class FILE_OPEN { for_reading, for_writing };

inline constexpr int FOLDER_MISSING = 44;

class C_FILE_STREAM : public C_DATA_STREAM {
 public:
  C_FILE_STREAM(const std::filesystem::path& path, FILE_OPEN mode);
  // A file held in memory, readable and writable (tests and fuzzers); it needs no commit.
  explicit C_FILE_STREAM(std::vector<std::uint8_t> bytes);
  ~C_FILE_STREAM() override;
  C_FILE_STREAM(const C_FILE_STREAM&) = delete;
  C_FILE_STREAM& operator=(const C_FILE_STREAM&) = delete;

  int read(std::span<std::uint8_t> dst) override;
  int write(std::span<const std::uint8_t> src) override;
  long seek(long position) override;
  // 1 without a file, or after an input/output error.
  int error() override;

  // The file's length in bytes; -1 (with (1, 7)) without a file.
  long size();
  // Everything from `from` to the end of the file into out; a file shorter
  // than `from` fails with (1, 3). out is untouched on failure.
  int read_rest(long from, std::vector<std::uint8_t>& out);
  // Makes a written file the target, once: 0 when it is there whole, else 1
  // with (1, 4) and the target as it was. Streams for reading have nothing to commit.
  int commit();

  bool is_open() const { return fd_ >= 0 || in_memory_; }
  // The contents of an in-memory file.
  const std::vector<std::uint8_t>& bytes() const { return memory_; }

 private:
  void discard();  // closes the file; a temporary one is removed

  int fd_ = -1;
  bool in_memory_ = false;
  bool for_writing_ = false;
  bool failed_ = false;
  long position_ = 0;
  std::vector<std::uint8_t> memory_;
  std::filesystem::path target_;     // for writing: what commit() replaces
  std::filesystem::path temporary_;  // for writing: where the bytes go meanwhile
};
