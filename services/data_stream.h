#pragma once
// The byte stream codeplugs travel through: a disk file or the radio's memory.
// Each implementation keeps its own result convention (see its header), and
// each data store is written for one of them.

#include <cstdint>
#include <span>

class C_DATA_STREAM {
 public:
  virtual ~C_DATA_STREAM() = default;

  // Reads dst.size() bytes at the current position.
  virtual int read(std::span<std::uint8_t> dst) = 0;
  // Writes src.size() bytes at the current position.
  virtual int write(std::span<const std::uint8_t> src) = 0;
  // Makes `position` (from the start) the current position.
  virtual long seek(long position) = 0;
  // Non-zero when the stream is unusable.
  virtual int error() = 0;
};
