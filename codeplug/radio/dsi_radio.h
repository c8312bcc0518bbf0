#pragma once
// Moves a codeplug between the program and a radio over the radio stream.
#include <cstdint>

#include "codeplug/file_stores.h"
#include "radiolink/radio_stream.h"

// Transfer scopes.
enum RADIO_SCOPE {
  SCOPE_ALL = 1,
  SCOPE_NETWORK = 2,
  SCOPE_PERSONALITY = 3,
  SCOPE_NETWORK_AND_PERSONALITY = 4,
};

// Where the external root's size word lies in the radio's memory.
inline constexpr int RADIO_SIZE_WORD_AT = 692;
// Recorded with the format category (6) when a radio's size word asks for
// more than the largest image.
inline constexpr int RADIO_IMAGE_TOO_LARGE = 42;

// A data store on the radio stream. The base's read and write (not
// supported) stay; a transfer calls the two with a scope.
class C_DSI_RADIO : public C_DATA_STORE {
 public:
  explicit C_DSI_RADIO(C_RADIO_STREAM& stream) : stream_(stream) {}

  using C_DATA_STORE::read;
  using C_DATA_STORE::write;

  // Reads the radio's image into backup_codeplug and copies the part of
  // `scope` into current_codeplug. 0 success, 1 failure; a failure leaves
  // current_codeplug as it was. The codeplug argument is not used.
  int read(C_CODEPLUG* ignored, int scope);
  // Encodes `codeplug` and writes all of it (scope 1) or its external part.
  // 0 success, 1 failure. The dealer edition refuses a codeplug below
  // version 7 before anything changes (see refuses_old_image).
  int write(C_CODEPLUG* codeplug, int scope);

  // The same as setting it on the stream: the stream reports before each
  // block, and the store adds the 100 of a complete transfer.
  void set_progress_callback(PROGRESS_CALLBACK callback);

  // Whether the last successful read copied anything into current_codeplug
  // (a network read of a conventional personality copies nothing).
  bool copied() const { return copied_; }
  // The bytes the last read fetched from the radio (0 before any).
  int bytes_read() const { return bytes_read_; }

 private:
  void report_complete() const;

  C_RADIO_STREAM& stream_;
  bool copied_ = false;
  int bytes_read_ = 0;
};
