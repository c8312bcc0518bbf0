#pragma once
// The store for each file kind, as the file windows pick it: one place for
// the tests and fuzz targets that go over files of every kind.

#include <string_view>

#include "codeplug/file_header.h"
#include "codeplug/file_stores.h"

// Reads with the store for `kind`; 1 for a kind without a store.
inline int read_file_as(int kind, C_FILE_STREAM& stream, C_CODEPLUG& codeplug) {
  switch (kind) {
    case FILE_KIND_NETWORK: return C_DSIF_NET(stream).read(&codeplug);
    case FILE_KIND_PERSONALITY: return C_DSIF_PER(stream).read(&codeplug);
    case FILE_KIND_RADIO_IMAGE: return C_DSIF_RAD(stream).read(&codeplug);
    case FILE_KIND_OLD_NETWORK: return C_DSIF_NET_OLD(stream).read(&codeplug);
    case FILE_KIND_OLD_PERSONALITY: return C_DSIF_PER_OLD(stream).read(&codeplug);
    default: return 1;
  }
}

// Whether files of `kind` can be written (old personality files cannot).
inline bool has_writer(int kind) {
  return kind >= FILE_KIND_NETWORK && kind <= FILE_KIND_OLD_NETWORK;
}

// Writes in the format of `kind` (the old network file has no description);
// 1 for a kind without a writer.
inline int write_file_as(int kind, C_FILE_STREAM& stream, C_CODEPLUG& codeplug,
                         std::string_view description) {
  switch (kind) {
    case FILE_KIND_NETWORK: return C_DSIF_NET(stream).write(&codeplug, description);
    case FILE_KIND_PERSONALITY: return C_DSIF_PER(stream).write(&codeplug, description);
    case FILE_KIND_RADIO_IMAGE: return C_DSIF_RAD(stream).write(&codeplug, description);
    case FILE_KIND_OLD_NETWORK: return C_DSIF_NET_OLD(stream).write(&codeplug);
    default: return 1;
  }
}
