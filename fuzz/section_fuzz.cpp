// Random images through the section engine: nested sections, shared bytes,
// words, gated entries and offsets; decoding must stay inside the image and
// a decoded tree must encode again.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "codeplug/item_spec.h"
#include "codeplug/section.h"
#include "codeplug/test_context.h"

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

struct MIDDLE : C_CP_SECTION {
  LEAF leaf;
  explicit MIDDLE(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x86, LENGTH::word), leaf(o, 0x33, LENGTH::byte) {
    static constexpr ITEM_SPEC record[] = {
        {.cls = ITEM_CLASS::offset, .sub = 0},
        {.field = 10, .maximum = 15, .mask = 0xF0},
        {.field = 11, .maximum = 15, .mask = 0x0F},
    };
    C_CP_SECTION* subs[] = {&leaf};
    describe(record, subs);
  }
};

struct ROOT : C_CP_SECTION {
  MIDDLE middle;
  LEAF leaf;
  explicit ROOT(CODEPLUG_CONTEXT* o) : C_CP_SECTION(o, 0x30), middle(o), leaf(o, 0x31, LENGTH::word) {
    static constexpr ITEM_SPEC record[] = {
        {.cls = ITEM_CLASS::offset, .sub = 0},
        {.cls = ITEM_CLASS::word, .field = 20, .maximum = 0xFFFF, .mask = 0xFFFF},
        {.cls = ITEM_CLASS::offset, .gate = {.from = 3}, .sub = 1},
    };
    C_CP_SECTION* subs[] = {&middle, &leaf};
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
  std::vector<std::uint8_t> out(static_cast<std::size_t>(root.size(1)) + 8, 0);
  C_IMAGE_CURSOR writer(out);
  clear_decode_error();
  root.mark();
  root.write(writer);
  return 0;
}
