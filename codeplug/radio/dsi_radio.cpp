#include "codeplug/radio/dsi_radio.h"

#include <new>
#include <vector>

#include "codeplug/codeplug.h"
#include "codeplug/image_cursor.h"
#include "services/c_error.h"
#include "services/fatal_error.h"
#include "services/messages.h"

namespace {

constexpr int FORMAT_CATEGORY = 6;

// A step succeeds when the stream answers exactly what was asked.
bool seek_to(C_RADIO_STREAM& stream, long address) { return stream.seek(address) == address; }

// Decodes the radio's image into backup_codeplug. A radio holds its external
// part at 640, the layout the program writes, so every read decodes at that
// version, whatever version the data loaded before (an old network file's,
// say) has left the program at.
void decode_radio_image(std::span<std::uint8_t> image) {
  C_CODE_VERSION& program_version = current_codeplug().external.version_item();
  const int kept = program_version.get_version();
  program_version.set_version(WRITTEN_VERSION);
  backup_codeplug().decode_image(image);
  program_version.set_version(kept);
}

// The radio's network replaces the one loaded, and with it the old version an
// old network file leaves the program at, as a network file's import does.
void take_radio_network(C_CODEPLUG& current, C_CODEPLUG& radio) {
  current.set_version(WRITTEN_VERSION);
  current.copy_network_parts(radio);
}

}  // namespace

void C_DSI_RADIO::set_progress_callback(PROGRESS_CALLBACK callback) {
  stream_.set_progress_callback(std::move(callback));
}

void C_DSI_RADIO::report_complete() const {
  // Through a copy: the callback pumps events, whose handlers may replace it.
  if (const PROGRESS_CALLBACK progress = stream_.progress_callback()) progress(100);
}

int C_DSI_RADIO::read(C_CODEPLUG* /*ignored*/, int scope) {
  copied_ = false;
  bytes_read_ = 0;
  std::vector<std::uint8_t> buffer;
  try {
    buffer.assign(LARGEST_IMAGE, 0xFF);
  } catch (const std::bad_alloc&) {
    return 1;
  }

  std::uint8_t word[2] = {0, 0};
  if (!seek_to(stream_, RADIO_SIZE_WORD_AT) || stream_.read(word) != 2 || !seek_to(stream_, 0))
    return 1;
  const int external = word[0] * 256 + word[1];
  if (external > EXTERNAL_PART_LIMIT) {
    last_error.set(FORMAT_CATEGORY, RADIO_IMAGE_TOO_LARGE);
    return 1;
  }
  const int n = external + EXTERNAL_PART_AT;
  const std::span<std::uint8_t> image(buffer.data(), static_cast<std::size_t>(n));
  if (stream_.read(image) != n) return 1;
  bytes_read_ = n;
  report_complete();

  C_CODEPLUG& current = current_codeplug();
  C_CODEPLUG& backup = backup_codeplug();
  clear_decode_error();
  decode_radio_image(image);
  if (get_decode_error()) {
    backup.assign(current);
    return 1;
  }
  switch (scope) {
    case SCOPE_ALL:
      current.assign(backup);
      break;
    case SCOPE_NETWORK:
      if (backup.current_kind == CONVENTIONAL_KIND) {
        show_message_titled(0, 159, 0);
        return 0;
      }
      take_radio_network(current, backup);
      break;
    case SCOPE_PERSONALITY:
      current.copy_current_personality(backup);
      break;
    case SCOPE_NETWORK_AND_PERSONALITY:
      take_radio_network(current, backup);
      current.copy_current_personality(backup);
      break;
    default:
      fatal_error("DSIRADIO", 338);
  }
  copied_ = true;
  return 0;
}

int C_DSI_RADIO::write(C_CODEPLUG* codeplug, int scope) {
  if (codeplug == nullptr || refuses_old_image()) return 1;
  const int b = codeplug->get_external_size(1);
  const int c = (b + EXTERNAL_PART_AT + 31) / 32 * 32;
  std::vector<std::uint8_t> buffer;
  try {
    buffer.assign(static_cast<std::size_t>(c), 0);
  } catch (const std::bad_alloc&) {
    fatal_error("DSIRADIO", 381);
  }

  codeplug->list().options.section_92.reset_for_radio_write();
  codeplug->external.external_size().set_value(b);
  if (!codeplug->encode_image(buffer)) return 1;

  const long from = scope == SCOPE_ALL ? 0 : EXTERNAL_PART_AT;
  const std::span<const std::uint8_t> part(buffer.data() + from, static_cast<std::size_t>(c - from));
  if (!seek_to(stream_, from)) return 1;
  if (stream_.write(part) != static_cast<int>(part.size())) return 1;
  report_complete();
  return 0;
}
