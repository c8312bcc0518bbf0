#pragma once
// What an item or section reaches of the codeplug that holds it. The codeplug
// container implements it; tests use a double.

class C_CODE;

class CODEPLUG_CONTEXT {
 public:
  virtual ~CODEPLUG_CONTEXT() = default;

  // This codeplug's version: its external root's version item plus 7.
  virtual int codeplug_version() = 0;
  // The model number item of the internal root, or nullptr.
  virtual C_CODE* internal_model_number() = 0;
  // The frequency band code of internal section 0x02.
  virtual long band_code() = 0;
  // An item of the trunked personality this context designates (the working
  // copy, or a list entry while the list clears or copies it); nullptr if none.
  virtual C_CODE* trunked_item(int field) = 0;
};
