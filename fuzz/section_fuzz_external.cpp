// The external part from its root: the personality list with the radio
// options, its personalities (and the conventional one of an old layout),
// and section 0x35. The input's version is the program's and the codeplug's.
#include <cstdlib>
#include <vector>

#include "codeplug/external_sections.h"
#include "codeplug/field_def.h"
#include "codeplug/field_ids.h"
#include "codeplug/radio_tables.h"
#include "section_fuzz.h"

namespace {

// A list of more rows than its one-byte L counts must refuse to be written,
// and write nothing outside its buffer meanwhile.
void encode_or_refuse(C_CP_EXTERNAL& root) {
  if (root.personalities.table().get_row_count() <= C_CP_PERSONALITY_LIST::MAX_PERSONALITIES) {
    encode_whole(root);
    return;
  }
  clear_decode_error();
  root.mark();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(root.size(1)), 0xA5);
  C_IMAGE_CURSOR writer(out);
  if (root.write(writer) || get_decode_error()) std::abort();
}

void round_trip_external(TEST_CONTEXT& context, std::span<std::uint8_t> image) {
  set_codeplug_version_source([&context] { return context.version; });
  C_CP_EXTERNAL root(&context), copy(&context);
  for (int field : {F_LOW_POWER_LEVEL, F_HIGH_POWER_LEVEL})
    context.radio[field] = root.find_item(field);
  clear_decode_error();
  C_IMAGE_CURSOR cursor(image);
  root.read(cursor);
  root.validate(0, nullptr);
  copy.copy_from(root);
  encode_or_refuse(root);
  encode_or_refuse(copy);
  copy.clear();
  context.radio.clear();
  set_codeplug_version_source(nullptr);
}

const SECTION_FUZZ_REGISTRATION registered(&round_trip_external);

}  // namespace
