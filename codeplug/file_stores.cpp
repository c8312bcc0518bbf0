/*
 * Implements the data stores for the five codeplug file kinds and picks a store by kind. A
 * long-header reader starts with read_long_file; network and personality readers then call
 * refuses_version. Next comes a trial decode into a scratch object through body_decodes or
 * image_decodes. Only after that does the real import run, inside decode_guarded, which restores
 * the codeplug from backup_codeplug when it fails. Writers call prepare and encode a body into a
 * buffer, then hand it with a fresh header to write_long_file; the old network writer builds its
 * 69-byte file by hand.
 */
#include "codeplug/file_stores.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "codeplug/edition.h"
#include "codeplug/encoding_items.h"
#include "codeplug/field_def.h"
#include "codeplug/file_header.h"
#include "codeplug/image_cursor.h"
#include "services/c_error.h"

namespace {

// Recorded when the long header cannot be read or lacks its magic.
constexpr int FILE_ERROR_READ = 3;
// Recorded when an edition other than network meets a file newer than its version.
constexpr int FILE_NEWER_VERSION = 39;
// Recorded when an old network file fails any of its three checks.
constexpr int OLD_NETWORK_BAD = 34;
constexpr std::size_t OLD_NETWORK_RECORD = OLD_NETWORK_BODY_LENGTH - 1;  // 59
constexpr std::size_t OLD_NETWORK_FILE = SHORT_HEADER_SIZE + OLD_NETWORK_BODY_LENGTH;  // 69
// Body layout: record bytes 0 and 1, the gap at body offset 2, then the other 57 record bytes, 2 +
// 1 + 57 = 60.
constexpr std::size_t OLD_NETWORK_GAP = 2;  // the zero byte after the type byte

// The header values and the body behind a 227-byte header.
int read_long_file(C_FILE_STREAM& stream, HEADER_VALUES& values, std::vector<std::uint8_t>& body) {
  if (!read_header_values(stream, values)) {
    last_error.set(ERROR_CATEGORY_FILE, FILE_ERROR_READ);
    return 1;
  }
  // The body is everything from offset 227 to the end of the file, with read_rest's result passed
  // on.
  return stream.read_rest(static_cast<long>(FILE_HEADER_SIZE), body);
}

// The network edition reads files of any version; the dealer edition none newer than its own.
bool refuses_version(const HEADER_VALUES& values) {
  if ((program_edition().edition_mask & EDITION_NETWORK) != 0) return false;
  // Version text without digits reads as 0 and always passes; file version 9 against program
  // version 8 is refused.
  if (values.version() <= current_codeplug_version()) return false;
  last_error.set(ERROR_CATEGORY_FILE, FILE_NEWER_VERSION);
  return true;
}

// Runs a body read with the decode error flag cleared; a read that sets it,
// or answers false, leaves the codeplug as backup_codeplug holds it and fails.
template <class READ>
int decode_guarded(C_CODEPLUG& codeplug, READ body_read) {
  // Cleared first, so the check sees only this read's errors.
  clear_decode_error();
  const bool read = body_read();
  const int decode_error = get_decode_error();
  if (read && decode_error == 0) return 0;
  // When the target is backup_codeplug itself, nothing is restored.
  if (&codeplug != &backup_codeplug()) codeplug.assign(backup_codeplug());
  if (decode_error != 0) set_decode_error();  // the copy may have cleared it; the caller looks at it
  return 1;
}

// A body is first read into a scratch copy at the file's version: items
// that copies leave alone would otherwise keep what a damaged body put there,
// and restoring from backup_codeplug cannot undo that. False, with the decode
// error flag set, when it does not decode.
template <class READ>
bool decodes_at(C_CODEPLUG& codeplug, int version, READ scratch_read) {
  C_CODE_VERSION& item = codeplug.external.version_item();
  const int before = item.get_version();
  // The version item holds the file's version only during the scratch read and is set back
  // afterwards whatever the result.
  item.set_version(version);
  clear_decode_error();
  scratch_read();
  item.set_version(before);
  // On failure the decode error flag stays set for the caller.
  return get_decode_error() == 0;
}

template <class SECTION>
bool body_decodes(C_CODEPLUG& codeplug, std::span<std::uint8_t> body, int version) {
  return decodes_at(codeplug, version, [&] {
    // Decodes into a local SECTION that is discarded afterwards; only the decode error flag
    // carries the result out.
    SECTION scratch(&codeplug);
    C_IMAGE_CURSOR cursor(body);
    scratch.read(cursor);
  });
}

bool image_decodes(C_CODEPLUG& codeplug, std::span<std::uint8_t> image, int version) {
  return decodes_at(codeplug, version, [&] {
    // A whole temporary codeplug, set to the file's version, decodes the image and is then
    // discarded.
    C_CODEPLUG scratch;
    scratch.external.version_item().set_version(version);
    scratch.decode_image(image);
  });
}

int write_long_file(C_FILE_STREAM& stream, int kind, std::string_view description,
                    std::uint8_t flag, std::span<const std::uint8_t> body) {
  FILE_HEADER header;
  make_file_header(header, kind, description);
  header.set_flag(flag);
  // Writes from offset 0, so the header lands at the start of the file.
  if (stream.seek(0) != 0) return 1;
  if (write_file_header(header, stream) != 0) return 1;
  if (stream.write(body) != 0) return 1;
  // Success needs commit to succeed too; its result is what the caller gets.
  return stream.commit();
}

int encode_failed() {
  // Used whenever a codeplug fails to encode into its buffer.
  last_error.set(ERROR_CATEGORY_FORMAT, IMAGE_TOO_LARGE);
  return 1;
}

}  // namespace

bool refuses_old_image() {
  // Only the dealer edition refuses, and only below version 7.
  if ((program_edition().edition_mask & EDITION_DEALER) == 0) return false;
  if (current_codeplug_version() >= 7) return false;
  last_error.set(ERROR_CATEGORY_FORMAT, OLD_CODEPLUG_VERSION);
  return true;
}

int C_DSIF_NET::read(C_CODEPLUG* codeplug) {
  if (codeplug == nullptr) return 1;
  HEADER_VALUES values;
  std::vector<std::uint8_t> body;
  if (read_long_file(stream_, values, body) != 0) return 1;
  // The version is checked before any decode, so a refused file leaves the codeplug untouched.
  if (refuses_version(values)) return 1;
  if (!body_decodes<C_CP_TRUNKED_PERS>(*codeplug, body, values.version())) return 1;
  return decode_guarded(*codeplug, [&] {
    // The lambda always answers true, so only the decode error flag decides failure.
    codeplug->import_network_file(body, values.version());
    return true;
  });
}

int C_DSIF_NET::write(C_CODEPLUG* codeplug, std::string_view description) {
  if (codeplug == nullptr) return 1;
  codeplug->prepare();
  // Zero-filled, so bytes the writer leaves alone are saved as 0.
  std::vector<std::uint8_t> body(static_cast<std::size_t>(codeplug->get_size(1)), 0);
  if (!codeplug->write_trunked_personality(body)) return encode_failed();
  return write_long_file(stream_, FILE_KIND_NETWORK, description, 0, body);
}

int C_DSIF_PER::read(C_CODEPLUG* codeplug) {
  if (codeplug == nullptr) return 1;
  HEADER_VALUES values;
  std::vector<std::uint8_t> body;
  if (read_long_file(stream_, values, body) != 0) return 1;
  if (refuses_version(values)) return 1;
  const int version = values.version();
  // Flag 1 means conventional only above version 6: a version 6 file with flag 1 still reads as
  // trunked.
  const bool conventional = version > 6 && values.flag == 1;
  if (conventional ? !body_decodes<C_CP_CONV_PERS>(*codeplug, body, version)
                   : !body_decodes<C_CP_TRUNKED_PERS>(*codeplug, body, version))
    return 1;
  return decode_guarded(*codeplug, [&] {
    if (conventional)
      codeplug->import_conventional_personality_file(body, version);
    else
      codeplug->import_trunked_personality_file(body, version);
    return true;
  });
}

int C_DSIF_PER::write(C_CODEPLUG* codeplug, std::string_view description) {
  if (codeplug == nullptr) return 1;
  codeplug->prepare();
  std::vector<std::uint8_t> body(static_cast<std::size_t>(codeplug->get_size(1)), 0);
  if (!codeplug->write_current_personality(body)) return encode_failed();
  // The flag follows the program-wide current_codeplug(), not the codeplug passed in.
  const std::uint8_t flag = current_codeplug().current_kind == CONVENTIONAL_KIND ? 1 : 0;
  return write_long_file(stream_, FILE_KIND_PERSONALITY, description, flag, body);
}

int C_DSIF_RAD::read(C_CODEPLUG* codeplug) {
  if (codeplug == nullptr) return 1;
  HEADER_VALUES values;
  std::vector<std::uint8_t> body;
  if (read_long_file(stream_, values, body) != 0) return 1;
  // No version refusal here: any edition reads an image of any version.
  if (!image_decodes(*codeplug, body, values.version())) return 1;
  return decode_guarded(*codeplug, [&] {
    // Set before decoding, so the image is read at its file's version.
    codeplug->set_version(values.version());
    codeplug->decode_image(body);
    // Raising the version seeds the network data of promoted personalities.
    if (codeplug->codeplug_version() < 7) codeplug->set_version(7);
    return true;
  });
}

int C_DSIF_RAD::write(C_CODEPLUG* codeplug, std::string_view description) {
  // The refusal is checked first, so prepare is not called when it refuses.
  if (codeplug == nullptr || refuses_old_image()) return 1;
  codeplug->prepare();
  std::vector<std::uint8_t> image;
  if (!codeplug->encode_whole_image(image)) return 1;
  return write_long_file(stream_, FILE_KIND_RADIO_IMAGE, description, 0, image);
}

int C_DSIF_NET_OLD::read(C_CODEPLUG* codeplug) {
  if (codeplug == nullptr) return 1;
  std::array<std::uint8_t, OLD_NETWORK_FILE> file{};
  // The whole file is read at once: 9 header bytes and the 60-byte body.
  if (stream_.seek(0) != 0 || stream_.read(file) != 0) return 1;
  SHORT_HEADER header;
  std::copy_n(file.begin(), SHORT_HEADER_SIZE, header.bytes.begin());
  const std::span<std::uint8_t> body = std::span(file).subspan(SHORT_HEADER_SIZE);
  // Three checks: the time checksum, byte 8 equal to 60, and the body's last byte equal to
  // range_checksum of the 59 bytes before it.
  if (!header.checksum_ok() || file[8] != OLD_NETWORK_BODY_LENGTH ||
      body.back() != range_checksum(body.first(body.size() - 1))) {
    last_error.set(ERROR_CATEGORY_FORMAT, OLD_NETWORK_BAD);
    return 1;
  }
  std::array<std::uint8_t, OLD_NETWORK_RECORD> record{};
  // Rebuilds the 59-byte record by leaving out the gap byte at body offset 2; the record's last
  // byte is the body's checksum byte.
  std::copy_n(body.begin(), OLD_NETWORK_GAP, record.begin());
  std::copy(body.begin() + OLD_NETWORK_GAP + 1, body.end(), record.begin() + OLD_NETWORK_GAP);
  // The trial decode runs at version 4, the record's own version.
  if (!body_decodes<C_CP_NETWORK>(*codeplug, record, 4)) return 1;
  return decode_guarded(*codeplug, [&] {
    codeplug->set_version(4);
    // The record needs a trunked personality to take it, as a network file does.
    if (codeplug->personality_count() == 0) codeplug->add_trunked_personality(0);
    // Unlike the long-file readers, the import's own answer counts here as well as the decode
    // error flag.
    return codeplug->import_old_network_file(record);
  });
}

int C_DSIF_NET_OLD::write(C_CODEPLUG* codeplug) {
  if (codeplug == nullptr) return 1;
  codeplug->prepare();
  std::array<std::uint8_t, OLD_NETWORK_RECORD> record{};
  C_IMAGE_CURSOR cursor(record);
  codeplug->trunked_copy.network.prepare();
  // Encodes the network section of the trunked working copy, whatever the current kind is.
  if (!codeplug->trunked_copy.network.write(cursor)) return encode_failed();
  std::array<std::uint8_t, OLD_NETWORK_FILE> file{};
  SHORT_HEADER header;
  // The length 60 puts the low byte at byte 8, which get_file_kind and the reader check.
  make_short_header(header, OLD_NETWORK_BODY_LENGTH);
  std::copy(header.bytes.begin(), header.bytes.end(), file.begin());
  const auto body = file.begin() + SHORT_HEADER_SIZE;
  // The reverse of the reader: record bytes 0 and 1, the zero gap at body offset 2 (the file is
  // zero-filled), then record bytes 2 to 58.
  std::copy_n(record.begin(), OLD_NETWORK_GAP, body);
  std::copy(record.begin() + OLD_NETWORK_GAP, record.end(), body + OLD_NETWORK_GAP + 1);
  if (stream_.seek(0) != 0 || stream_.write(file) != 0) return 1;
  return stream_.commit();
}

int C_DSIF_PER_OLD::read(C_CODEPLUG* codeplug) {
  if (codeplug == nullptr) return 1;
  std::vector<std::uint8_t> image;
  // Everything after the 9-byte short header is the image; the short header itself is not checked
  // here.
  if (stream_.read_rest(static_cast<long>(SHORT_HEADER_SIZE), image) != 0) return 1;
  // The trial decode uses the codeplug's current version, since this header carries none.
  if (!image_decodes(*codeplug, image, codeplug->codeplug_version())) return 1;
  return decode_guarded(*codeplug, [&] {
    codeplug->decode_image(image);
    return true;
  });
}

int read_file_of_kind(int kind, C_FILE_STREAM& stream, C_CODEPLUG& codeplug) {
  // Kinds outside 0 to 4, FILE_KIND_UNKNOWN included, answer 1 without recording an error here.
  switch (kind) {
    case FILE_KIND_NETWORK: return C_DSIF_NET(stream).read(&codeplug);
    case FILE_KIND_PERSONALITY: return C_DSIF_PER(stream).read(&codeplug);
    case FILE_KIND_RADIO_IMAGE: return C_DSIF_RAD(stream).read(&codeplug);
    case FILE_KIND_OLD_NETWORK: return C_DSIF_NET_OLD(stream).read(&codeplug);
    case FILE_KIND_OLD_PERSONALITY: return C_DSIF_PER_OLD(stream).read(&codeplug);
    default: return 1;
  }
}

bool file_kind_has_writer(int kind) {
  // Kinds 0 to 3; the old personality file (4) and unknown (5) have no writer.
  return kind >= FILE_KIND_NETWORK && kind <= FILE_KIND_OLD_NETWORK;
}

int write_file_of_kind(int kind, C_FILE_STREAM& stream, C_CODEPLUG& codeplug,
                       std::string_view description) {
  switch (kind) {
    case FILE_KIND_NETWORK: return C_DSIF_NET(stream).write(&codeplug, description);
    case FILE_KIND_PERSONALITY: return C_DSIF_PER(stream).write(&codeplug, description);
    case FILE_KIND_RADIO_IMAGE: return C_DSIF_RAD(stream).write(&codeplug, description);
    case FILE_KIND_OLD_NETWORK: return C_DSIF_NET_OLD(stream).write(&codeplug);
    default: return 1;
  }
}
