// Random images through the section engine: nested sections, shared bytes,
// words, gated and aliased entries, inline children, tables and offsets,
// then through the internal part; decoding must stay inside the image, and
// a decoded tree must encode again into exactly size(1) bytes without
// touching the decode error flag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "codeplug/field_def.h"
#include "codeplug/internal_sections.h"
#include "codeplug/item_spec.h"
#include "codeplug/section.h"
#include "codeplug/test_context.h"
#include "codeplug/test_table.h"
#include "services/c_error.h"

namespace {

struct LEAF : C_CP_SECTION {
  LEAF(CODEPLUG_CONTEXT* o, std::uint8_t type, LENGTH length) : C_CP_SECTION(o, type, length) {
    static constexpr ITEM_SPEC record[] = {
        {.field = 43, .maximum = 50},
        {.cls = ITEM_CLASS::word, .field = 12, .maximum = 4095, .mask = 0x0FFF},
        {.field = 113, .maximum = 1, .gate = {.from = 5}},
        {.cls = ITEM_CLASS::skip, .gate = {.below = 5}, .count = 3},
    };
    describe(record);
  }
};

struct LIST : C_CP_SECTION {
  explicit LIST(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x89) {
    static constexpr ITEM_SPEC record[] = {
        {.maximum = 40},
        {.cls = ITEM_CLASS::table, .make_table = &make_test_table<40, 2, 0xFFFF>, .rows = 0},
    };
    describe(record);
  }
};

struct MIDDLE : C_CP_SECTION {
  LEAF leaf;
  LIST list;
  explicit MIDDLE(CODEPLUG_CONTEXT* o)
      : C_CP_SECTION(o, 0x86, LENGTH::word), leaf(o, 0x33, LENGTH::word_from_7), list(o) {
    static constexpr ITEM_SPEC record[] = {
        {.cls = ITEM_CLASS::offset, .sub = 0, .inline_child = true},
        {.field = 10, .maximum = 15, .mask = 0xF0},
        {.field = 11, .maximum = 15, .mask = 0x0F},
        {.cls = ITEM_CLASS::offset, .gate = {.from = 2}, .sub = 1, .mark = MARK::rows,
         .absent = ABSENT::empty},
    };
    C_CP_SECTION* subs[] = {&leaf, &list};
    describe(record, subs);
  }
};

struct ROOT : C_CP_SECTION {
  MIDDLE middle;
  LEAF leaf;
  explicit ROOT(CODEPLUG_CONTEXT* o)
      : C_CP_SECTION(o, {.type = 0x30, .layout = LAYOUT::own_version}),
        middle(o),
        leaf(o, 0x31, LENGTH::word) {
    static constexpr ITEM_SPEC record[] = {
        {.cls = ITEM_CLASS::offset, .gate = {.from = 2}, .sub = 0},
        {.gate = {.below = 2}, .alias = 0, .sub = 2, .mark = MARK::rows},
        {.cls = ITEM_CLASS::word, .field = 20, .maximum = 0xFFFF},
        {.cls = ITEM_CLASS::offset, .gate = {.from = 3}, .sub = 1, .required = true},
    };
    C_CP_SECTION* subs[] = {&middle, &leaf, &middle.list};
    describe(record, subs);
  }
};

}  // namespace

// The first byte picks the codeplug version; the rest is the image.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TEST_CONTEXT context;
  context.version = data[0] % 9;
  std::vector<std::uint8_t> image(data + 1, data + size);
  clear_decode_error();
  ROOT root(&context);
  C_IMAGE_CURSOR cursor(image);
  root.read(cursor);
  root.validate(0, nullptr);
  ROOT copy(&context);
  copy.copy_from(root);
  clear_decode_error();
  root.mark();
  std::vector<std::uint8_t> out(static_cast<std::size_t>(root.size(1)), 0xA5);
  C_IMAGE_CURSOR writer(out);
  if (!root.write(writer) || writer.position() != out.size() || get_decode_error()) std::abort();

  // The internal part, at the program-wide version: a write either fills
  // exactly size(1) bytes of its room or says why it could not.
  set_codeplug_version_source([v = context.version] { return v; });
  clear_decode_error();
  C_CP_INTERNAL internal(&context);
  C_IMAGE_CURSOR at(image);
  internal.read(at);
  internal.validate(0, nullptr);
  C_CP_INTERNAL internal_copy(&context);
  internal_copy.copy_from(internal);
  clear_decode_error();
  last_error.set(0, 0);
  internal.mark();
  const auto whole = static_cast<std::size_t>(internal.size(1));
  std::vector<std::uint8_t> part(INTERNAL_PART_BYTES + 16, 0xA5);
  C_IMAGE_CURSOR part_writer(part);
  const bool written = internal.write(part_writer);
  if (written ? part_writer.position() != whole : last_error.code != INTERNAL_PART_TOO_LARGE)
    std::abort();
  if (get_decode_error() || part[INTERNAL_PART_BYTES] != 0xA5) std::abort();
  return 0;
}
