#pragma once
// Data stores: each moves a codeplug, or part of one, between a C_CODEPLUG
// and one stream in one format. Results: 0 on success; otherwise non-zero
// with the reason in last_error.
//
// Every file reader works the same way: the body is first decoded into a
// scratch copy, and one that does not decode fails with the decode error
// flag set before the codeplug is touched; should the real read still set
// the flag, the codeplug is restored from backup_codeplug and the read fails
// (the flag stays set for the caller). Every writer ends with the stream's commit, so a failed save
// leaves the previous file whole.

#include <string_view>

#include "codeplug/codeplug.h"
#include "codeplug/file_stream.h"

// Recorded with the format category when the dealer edition refuses to
// write the image of a codeplug below version 7.
inline constexpr int OLD_CODEPLUG_VERSION = 43;

// The dealer edition writes no image, to a radio or a radio image file, while
// the program-wide version is below 7, as an old network file leaves it: the
// file would be read back from the wrong place and the radio would get a mixed
// image. True, with (6, 43) recorded, when it refuses.
bool refuses_old_image();

class C_DATA_STORE {
 public:
  C_DATA_STORE() = default;
  virtual ~C_DATA_STORE() = default;
  C_DATA_STORE(const C_DATA_STORE&) = delete;
  C_DATA_STORE& operator=(const C_DATA_STORE&) = delete;

  virtual int read(C_CODEPLUG* /*codeplug*/) { return 1; }
  virtual int write(C_CODEPLUG* /*codeplug*/) { return 1; }
};

// A store on a codeplug file; the caller owns the stream.
class C_DSIF : public C_DATA_STORE {
 public:
  explicit C_DSIF(C_FILE_STREAM& stream) : stream_(stream) {}

 protected:
  C_FILE_STREAM& stream_;
};

// Network file: header of kind 0, then the trunked working copy.
class C_DSIF_NET : public C_DSIF {
 public:
  using C_DSIF::C_DSIF;
  using C_DSIF::write;
  int read(C_CODEPLUG* codeplug) override;
  int write(C_CODEPLUG* codeplug, std::string_view description);
};

// Personality file: header of kind 1 (flag 1 for a conventional personality),
// then the working copy of the current kind.
class C_DSIF_PER : public C_DSIF {
 public:
  using C_DSIF::C_DSIF;
  using C_DSIF::write;
  int read(C_CODEPLUG* codeplug) override;
  int write(C_CODEPLUG* codeplug, std::string_view description);
};

// Radio image file: header of kind 2, then the whole image. The dealer
// edition refuses to write one below version 7 (refuses_old_image).
class C_DSIF_RAD : public C_DSIF {
 public:
  using C_DSIF::C_DSIF;
  using C_DSIF::write;
  int read(C_CODEPLUG* codeplug) override;
  int write(C_CODEPLUG* codeplug, std::string_view description);
};

// Old network file: short header with length 60, then the version-4 network
// record with a zero byte after its type byte. 69 bytes in all. The writer
// is for codeplugs of version 4 and below.
class C_DSIF_NET_OLD : public C_DSIF {
 public:
  using C_DSIF::C_DSIF;
  int read(C_CODEPLUG* codeplug) override;
  int write(C_CODEPLUG* codeplug) override;
};

// Old personality file: short header, then a whole radio image.
class C_DSIF_PER_OLD : public C_DSIF {
 public:
  using C_DSIF::C_DSIF;
  int read(C_CODEPLUG* codeplug) override;
};

// The store each file kind is read and written with, as the file windows pick
// it. Reading a kind without a store answers 1, as does writing an old
// personality file, which has no writer; the old network file keeps no
// description.
int read_file_of_kind(int kind, C_FILE_STREAM& stream, C_CODEPLUG& codeplug);
int write_file_of_kind(int kind, C_FILE_STREAM& stream, C_CODEPLUG& codeplug,
                       std::string_view description);
bool file_kind_has_writer(int kind);
