// One file reader over arbitrary file contents; FUZZ_FILE_KIND picks it. A
// read that fails leaves the loaded codeplug as it was; one that succeeds
// writes the codeplug back in the same format into a file that reads again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codeplug/edition.h"
#include "codeplug/file_header.h"
#include "codeplug/file_stores.h"
#include "encode_or_abort.h"
#include "services/c_error.h"

namespace {

using BYTES = std::vector<std::uint8_t>;

// What every input is read into: a trunked and a conventional personality.
C_CODEPLUG& loaded() {
  static C_CODEPLUG codeplug;
  static const bool made = [] {
    install_codeplug_hooks();
    codeplug.add_trunked_personality(0);
    codeplug.add_conventional_personality(0);
    return codeplug.select_personality(1);
  }();
  (void)made;
  return codeplug;
}

C_CODEPLUG& load() {
  C_CODEPLUG& cp = current_codeplug();
  cp.set_version(7);
  cp.assign(loaded());
  backup_codeplug().assign(loaded());
  clear_decode_error();
  return cp;
}

// Between inputs the program's codeplugs hold the loaded codeplug and this is
// its image. A failed read is checked to leave it so; after a successful one
// it is loaded and encoded again, as items that copies skip may keep what the
// input put there.
BYTES& loaded_image() {
  static BYTES image = encode_or_abort(load());
  return image;
}

void reload() { loaded_image() = encode_or_abort(load()); }

// Reads the input into the loaded codeplug and checks what came of it;
// true when it was refused as newer than the program.
bool read_and_write_back(const BYTES& input) {
  const BYTES& before = loaded_image();
  C_CODEPLUG& cp = current_codeplug();
  last_error.set(0, 0);
  C_FILE_STREAM file(input);
  if (read_file_of_kind(FUZZ_FILE_KIND, file, cp) != 0) {
    const bool newer = last_error.category == ERROR_CATEGORY_FILE && last_error.code == 39;
    clear_decode_error();
    if (cp.codeplug_version() != 7 || encode_or_abort(cp) != before) std::abort();
    return newer;
  }
  if (file_kind_has_writer(FUZZ_FILE_KIND)) {
    C_FILE_STREAM written(BYTES{});
    if (write_file_of_kind(FUZZ_FILE_KIND, written, cp, "fuzz") != 0) std::abort();
    C_FILE_STREAM again(written.bytes());
    if (read_file_of_kind(FUZZ_FILE_KIND, again, load()) != 0) std::abort();
  }
  reload();
  return false;
}

}  // namespace

// The editions differ only in reading newer files, which the network edition accepts.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const BYTES input(data, data + size);
  set_edition(dealer_edition());
  if (read_and_write_back(input)) {
    set_edition(network_edition());
    read_and_write_back(input);
  }
  return 0;
}
