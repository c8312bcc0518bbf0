// The unit section with its user options, own groups, status texts and
// address book, and its ANN items, which find the unit's fields through the
// context as in a trunked personality; the image's last byte picks the
// dialling plan, so the ANN numbering is validated too.
#include "codeplug/unit_section.h"
#include "section_fuzz.h"

namespace {

void round_trip_unit(TEST_CONTEXT& context, std::span<std::uint8_t> image) {
  C_CODE_BYTE plan(&context, F_NETWORK_DIALLING_PLAN, 0, 255, 1, 0xFF);
  C_CODE_BYTE fpp(&context, F_FPP, 0, 10, 1, 0xF0);
  C_CODE_BYTE mep(&context, F_MEP, 0, 10, 1, 0x0F);
  plan.set_value(image.empty() ? 0 : image.back() % 5);
  fpp.set_value(4);
  mep.set_value(2);
  C_CP_UNIT unit(&context), working(&context), back(&context);
  for (C_CODE* item :
       {static_cast<C_CODE*>(&plan), static_cast<C_CODE*>(&fpp), static_cast<C_CODE*>(&mep)})
    context.trunked[item->id] = item;
  for (std::size_t i = 0; C_CODE* item = unit.item_at(i); ++i)
    if (item->id != NO_FIELD) context.trunked[item->id] = item;
  for (int field :
       {F_SHORTFORM_DIAL_STRING_SIZE, F_SHORTFORM_ALPHNUM_NAME_SIZE, F_OWN_GROUP_NUMBERS})
    context.trunked[field] = unit.find_item(field);
  round_trip_section(unit, working, image);
  back.copy_from(working);
  encode_whole(back);
  context.trunked.clear();
}

const SECTION_FUZZ_REGISTRATION unit_sections(&round_trip_unit);

}  // namespace
