#pragma once
// Byte fields whose stored bits differ from the value shown. Each keeps the
// raw bit-field value as read (so reading, writing, copying and clearing act
// on the raw value) and encodes only in get_value / set_value. Their limits
// are in shown values, except for C_CODE_SIGNED_CODE.
//
// Classes without a constructor of their own take C_CODE_BYTE's: the initial
// value given there is the raw value. Encodings narrow a value to int before
// their arithmetic and again after it, so no input can overflow.

#include "codeplug/value_items.h"

// Stores 11 minus the value.
class C_CODE_ELEVEN_MINUS : public C_CODE_BYTE {
 public:
  using C_CODE_BYTE::C_CODE_BYTE;

 protected:
  long decode(int raw) const override { return 11L - raw; }
  int encode(long shown) const override { return clamp_to_int(11L - clamp_to_int(shown)); }
};

// Stores the value divided by the step (RSSI margins, LMVOTE, TL).
class C_CODE_STEPPED : public C_CODE_BYTE {
 public:
  using C_CODE_BYTE::C_CODE_BYTE;

 protected:
  long decode(int raw) const override { return static_cast<long>(raw) * step; }
  int encode(long shown) const override;
};

// Sign and magnitude: bit 7 is the sign (alert tone offsets).
class C_CODE_SIGNED : public C_CODE_BYTE {
 public:
  using C_CODE_BYTE::C_CODE_BYTE;

 protected:
  long decode(int raw) const override;
  int encode(long shown) const override;
};

// Sign and magnitude, but the limits and the check apply to the stored code.
class C_CODE_SIGNED_CODE : public C_CODE_SIGNED {
 public:
  using C_CODE_SIGNED::C_CODE_SIGNED;
  CHECK_RESULT check_value(long v, int report) override;
};

// Stores the value minus 200 (own prefixes). A new item shows its minimum.
class C_CODE_OFS200 : public C_CODE_BYTE {
 public:
  C_CODE_OFS200(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int step,
                unsigned mask);

 protected:
  long decode(int raw) const override { return raw + 200L; }
  int encode(long shown) const override { return clamp_to_int(clamp_to_int(shown) - 200L); }
};

// A flag stored inverted.
class C_CODE_INVERTED : public C_CODE_BYTE {
 public:
  using C_CODE_BYTE::C_CODE_BYTE;

 protected:
  long decode(int raw) const override { return raw ^ 1; }
  int encode(long shown) const override { return clamp_to_int(shown) ^ 1; }
};

// A power level in watts stored as 20 times its square root.
class C_CODE_POWER : public C_CODE_BYTE {
 public:
  // The initial value is in watts.
  C_CODE_POWER(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int step,
               unsigned mask, int initial);

 protected:
  long decode(int raw) const override;
  int encode(long shown) const override;
};

// A length byte that is also a row count: stores the count plus one.
class C_CODE_LENGTH_COUNT : public C_CODE_BYTE {
 public:
  using C_CODE_BYTE::C_CODE_BYTE;

 protected:
  long decode(int raw) const override { return raw - 1L; }
  int encode(long shown) const override { return clamp_to_int(clamp_to_int(shown) + 1L); }
};

// The codeplug version byte, stored as the version minus 7. Its value is the
// raw byte and any value checks valid.
class C_CODE_VERSION : public C_CODE_BYTE {
 public:
  using C_CODE_BYTE::C_CODE_BYTE;
  CHECK_RESULT check_value(long, int) override { return CHECK_VALID; }

  int get_version() const { return clamp_to_int(value + 7L); }
  void set_version(int version) { value = clamp_to_int(version - 7L); }
};
