#pragma once
// The unit section (0x84) of a trunked personality: the radio's own MPT1327
// identity and calling rights, keypad, alarm and call-button options, the
// initial text and the prompt language. Below it hang the user options (with
// the own groups behind them; images below version 2 lead straight to the own
// groups), the status texts and the address book. Its seven ANN items show
// the numbering in the ANN scheme and take no bytes.

#include "codeplug/ann_items.h"
#include "codeplug/section.h"
#include "codeplug/unit_children.h"

class C_CP_UNIT : public C_CP_SECTION {
 public:
  explicit C_CP_UNIT(CODEPLUG_CONTEXT* owner);
  // Every record item (a part copy leaves out the legacy bits of byte 31),
  // then the sub-sections.
  void copy_content(const C_CP_SECTION& other, COPY_SCOPE scope) override;
  // Bit 3 of byte 31: the alarm mode, an item without a field number of its own.
  C_CODE& external_alarm_mode();

  C_CP_USER_OPTIONS user_options;
  C_CP_TEXT_STATUS text_status;
  C_CP_ADDRESS_BOOK address_book;

 private:
  C_ANN_OWN_GROUPS ann_own_groups_;
};
