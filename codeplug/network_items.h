#pragma once
// Network items whose admissible values depend on other fields of the trunked
// personality their codeplug designates: the network identity, the access
// authorisation, NDD and network data cells, the channel numbers and hunting.
//
// A check that could make other fields invalid runs a trial: it puts the
// candidate in, validates those fields silently and puts its raw value back.
// With report on, the fields to blame are noted in invalid_field_list before
// the item reports its result.
//
// Cells reach the other cells of their row through the table that made them
// (given at construction); anything else through the owner's trunked
// personality.

#include <array>
#include <memory>
#include <type_traits>

#include "codeplug/field_ids.h"
#include "codeplug/item_spec.h"
#include "codeplug/range_items.h"

class C_CP_TABLE;

// Whether a network type selects the type-1 ranges and widths.
bool type_one_network(long type);

// Identity widths and lengths above this many bits are damaged image bytes.
inline constexpr int MAX_WIDTH_BITS = 9;

// Columns of the network tables.
enum : int { CC_SHARED_COLUMN, CC_HOME_COLUMN, CC_CONTROL_COLUMN };
enum : int { AA_CLASS_COLUMN, AA_NETWORK_COLUMN, AA_IDENT_COLUMN };
enum : int { FREQ_CHANNEL_COLUMN, FREQ_RX_COLUMN, FREQ_TX_COLUMN };
enum : int { ND_TYPE_COLUMN, ND_OPERATOR_COLUMN, ND_LA_COLUMN, ND_LZ_COLUMN };
enum : int { DP_VALUE_COLUMN, DP_CATEGORY_COLUMN };
enum : int {
  NDD_PRIORITY_COLUMN,
  NDD_NETWORK_COLUMN,
  NDD_SUBFIELD_COLUMN,
  NDD_SPARE_COLUMN,
  NDD_LENGTH_COLUMN
};

// The cell forms of an item that needs no row: the plain forms.
template <class BASE>
class C_CODE_CELL : public BASE {
 public:
  using BASE::BASE;
  CHECK_RESULT check_cell_value(long v, int, int, int report) override {
    return this->check_value(v, report);
  }
  void get_cell_range(long& min, long& max, long& step, int, int, int report) override {
    this->get_range(min, max, step, report);
  }
  bool validate_cell(int row, int col, int report) override {
    return this->check_cell_value(this->get_value(), row, col, report) == CHECK_VALID;
  }
};

// NETWORK_TYPE: a change must leave the fields it selects the ranges of valid.
class C_CODE_NETWORK_TYPE : public C_CODE_BYTE {
 public:
  using C_CODE_BYTE::C_CODE_BYTE;
  CHECK_RESULT check_value(long v, int report) override;
};

// Two ranges, the first for a network of type 1, the second for any other.
// The type is NETWORK_TYPE, or for a cell of NETWORK_PROGRAMMER_DATA the
// row's NETWORK_DATA_TYPE. Length items also keep the access authorisation
// idents that their width allows valid.
class C_CODE_NETWORK_RANGES : public C_CODE_CELL<C_CODE_2RANGE> {
 public:
  C_CODE_NETWORK_RANGES(CODEPLUG_CONTEXT* owner, int id, VALUE_RANGE wide, VALUE_RANGE narrow,
                        int step, unsigned mask, C_CP_TABLE* table, bool sets_widths);

  void get_range(long& min, long& max, long& step, int report) override;
  void get_cell_range(long& min, long& max, long& step, int row, int col, int report) override;
  CHECK_RESULT check_value(long v, int report) override { return check_in_row(v, -1, report); }
  CHECK_RESULT check_cell_value(long v, int row, int, int report) override {
    return check_in_row(v, row, report);
  }

 private:
  VALUE_RANGE range_for(int row);
  CHECK_RESULT check_in_row(long v, int row, int report);

  C_CP_TABLE* table_;  // nullptr for the network section's own items
  bool sets_widths_;
};

inline constexpr VALUE_RANGE OPERATOR_WIDE{0, 3}, OPERATOR_NARROW{0, 127};
inline constexpr VALUE_RANGE LENGTH_WIDE{0, 9}, LENGTH_NARROW{0, 4};

class C_CODE_OPERATOR_ID : public C_CODE_NETWORK_RANGES {
 public:
  C_CODE_OPERATOR_ID(CODEPLUG_CONTEXT* owner, int id, int step, unsigned mask)
      : C_CODE_NETWORK_RANGES(owner, id, OPERATOR_WIDE, OPERATOR_NARROW, step, mask, nullptr,
                              false) {}
};

// LENGTH_OF_AREA and LENGTH_OF_ZONE.
class C_CODE_AREA_LENGTH : public C_CODE_NETWORK_RANGES {
 public:
  C_CODE_AREA_LENGTH(CODEPLUG_CONTEXT* owner, int id, int step, unsigned mask)
      : C_CODE_NETWORK_RANGES(owner, id, LENGTH_WIDE, LENGTH_NARROW, step, mask, nullptr, true) {}
};

class C_CODE_ND_OPERATOR : public C_CODE_NETWORK_RANGES {
 public:
  C_CODE_ND_OPERATOR(CODEPLUG_CONTEXT* owner, int id, unsigned mask, C_CP_TABLE* table)
      : C_CODE_NETWORK_RANGES(owner, id, OPERATOR_WIDE, OPERATOR_NARROW, 1, mask, table, false) {}
};

// NETWORK_DATA_LA and NETWORK_DATA_LZ.
class C_CODE_ND_LENGTH : public C_CODE_NETWORK_RANGES {
 public:
  C_CODE_ND_LENGTH(CODEPLUG_CONTEXT* owner, int id, unsigned mask, C_CP_TABLE* table)
      : C_CODE_NETWORK_RANGES(owner, id, LENGTH_WIDE, LENGTH_NARROW, 1, mask, table, true) {}
};

// HOME_ZONE: 0..511 in a network of type 1, else 0..15. The type is
// NETWORK_TYPE up to codeplug version 5, later the home network's row of
// NETWORK_PROGRAMMER_DATA (type 1 without such a row).
class C_CODE_HOME_ZONE : public C_CODE_2RANGE_WORD {
 public:
  C_CODE_HOME_ZONE(CODEPLUG_CONTEXT* owner, int id, int step, unsigned mask)
      : C_CODE_2RANGE_WORD(owner, id, 0, 511, 0, 15, step, mask) {}
  void get_range(long& min, long& max, long& step, int report) override;
};

// A row number of NETWORK_PROGRAMMER_DATA (HOME_NETWORK, NDD_NETWORK): from
// codeplug version 6 it must name a row there.
class C_CODE_NETWORK_NO : public C_CODE_CELL<C_CODE_BYTE> {
 public:
  using C_CODE_CELL::C_CODE_CELL;
  void get_range(long& min, long& max, long& step, int report) override;
  // Silent: the table reports a failing cell itself.
  bool validate_cell(int, int, int) override { return check_value(get_value(), 0) == CHECK_VALID; }
};

class C_CODE_AA_NETWORK : public C_CODE_NETWORK_NO {
 public:
  using C_CODE_NETWORK_NO::C_CODE_NETWORK_NO;
};

// The fixed maximum of a network number cell made at this codeplug version.
int network_no_maximum(int version);

// ACCESS_AUTH_CLASS: a class whose width the row's ident does not fit is refused.
class C_CODE_AA_CLASS : public C_CODE_CELL<C_CODE_BYTE> {
 public:
  C_CODE_AA_CLASS(CODEPLUG_CONTEXT* owner, int id, unsigned mask, C_CP_TABLE* table)
      : C_CODE_CELL(owner, id, 0, 2, 1, mask), table_(table) {}
  CHECK_RESULT check_cell_value(long v, int row, int col, int report) override;

 private:
  C_CP_TABLE* table_;
};

// A 16-bit cell of 0..511 whose row allows 0 .. 2^b - 1.
class C_CODE_WIDTH_CELL : public C_CODE_CELL<C_CODE_WORD> {
 public:
  C_CODE_WIDTH_CELL(CODEPLUG_CONTEXT* owner, int id, unsigned mask, C_CP_TABLE* table)
      : C_CODE_CELL(owner, id, 0, 511, 1, mask), table(table) {}
  void get_cell_range(long& min, long& max, long& step, int row, int col, int report) override;
  CHECK_RESULT check_cell_value(long v, int row, int col, int report) override;

 protected:
  // b for the row, already within 0..9.
  virtual int width(int row) = 0;
  // Notes the fields that decide the width.
  virtual void note_width(int row, int report) = 0;
  C_CP_TABLE* table;
};

// ACCESS_AUTH_IDENT: b by the row's class, from the area or zone length or
// the network type (per network from codeplug version 6).
class C_CODE_AA_IDENT : public C_CODE_WIDTH_CELL {
 public:
  using C_CODE_WIDTH_CELL::C_CODE_WIDTH_CELL;

 protected:
  int width(int row) override;
  void note_width(int row, int report) override;
};

// NDD_SUBFIELD: b is the row's NDD_FIELD_LENGTH.
class C_CODE_NDD_SUBFIELD : public C_CODE_WIDTH_CELL {
 public:
  using C_CODE_WIDTH_CELL::C_CODE_WIDTH_CELL;

 protected:
  int width(int row) override;
  void note_width(int row, int report) override;
};

// NDD_FIELD_LENGTH: may not shrink below the row's subfield.
class C_CODE_NDD_LENGTH : public C_CODE_CELL<C_CODE_BYTE> {
 public:
  C_CODE_NDD_LENGTH(CODEPLUG_CONTEXT* owner, int id, unsigned mask, C_CP_TABLE* table)
      : C_CODE_CELL(owner, id, 0, MAX_WIDTH_BITS, 1, mask), table_(table) {}
  CHECK_RESULT check_cell_value(long v, int row, int col, int report) override;

 private:
  C_CP_TABLE* table_;
};

// NETWORK_DATA_TYPE: 0..255, the whole byte of its cell. A change must leave
// the row's ranges, the home zone and the idents valid.
class C_CODE_ND_TYPE : public C_CODE_CELL<C_CODE_BYTE> {
 public:
  C_CODE_ND_TYPE(CODEPLUG_CONTEXT* owner, int id, unsigned mask, C_CP_TABLE* table)
      : C_CODE_CELL(owner, id, 0, 255, 1, mask), table_(table) {}
  CHECK_RESULT check_cell_value(long v, int row, int col, int report) override;

 private:
  C_CP_TABLE* table_;
};

// A channel number bounded by its partner: the low one by the high one's
// value, the high one by the low one's. A change must keep the control
// channels valid.
class C_CODE_SYS_CHANNEL : public C_CODE_WORD {
 public:
  C_CODE_SYS_CHANNEL(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int step,
                     unsigned mask, int partner, bool low)
      : C_CODE_WORD(owner, id, minimum, maximum, step, mask), partner(partner), low(low) {}
  void get_range(long& min, long& max, long& step, int report) override;
  CHECK_RESULT check_value(long v, int report) override;

  int partner;
  bool low;
};

// The four channel-number classes differ only in their partner and side.
template <int PARTNER, bool LOW>
class C_CODE_CHANNEL_BOUND : public C_CODE_SYS_CHANNEL {
 public:
  C_CODE_CHANNEL_BOUND(CODEPLUG_CONTEXT* owner, int id, int minimum, int maximum, int step,
                       unsigned mask)
      : C_CODE_SYS_CHANNEL(owner, id, minimum, maximum, step, mask, PARTNER, LOW) {}
};
using C_CODE_CHANNEL_LOW = C_CODE_CHANNEL_BOUND<F_HIGHEST_CHANNEL_NUMBER, true>;
using C_CODE_CHANNEL_HIGH = C_CODE_CHANNEL_BOUND<F_LOWEST_CHANNEL_NUMBER, false>;
using C_CODE_SYS_CHANNEL_LOW = C_CODE_CHANNEL_BOUND<F_HIGHEST_SYSTEM_CHANNEL_NO, true>;
using C_CODE_SYS_CHANNEL_HIGH = C_CODE_CHANNEL_BOUND<F_LOWEST_SYSTEM_CHANNEL_NO, false>;

// PREFERENTIAL_HUNT: 1 needs a home control channel, 2 NDD rows.
class C_CODE_PREFERENTIAL_HUNT : public C_CODE_BYTE {
 public:
  using C_CODE_BYTE::C_CODE_BYTE;
  CHECK_RESULT check_value(long v, int report) override;
};

// ITEM_CLASS::made makers: the range classes take the entry's step and mask,
// the others its minimum, maximum, step and mask as well.
template <class T>
std::unique_ptr<C_CODE> make_network_item(const ITEM_SPEC& s, CODEPLUG_CONTEXT* owner) {
  if constexpr (std::is_constructible_v<T, CODEPLUG_CONTEXT*, int, int, unsigned>)
    return std::make_unique<T>(owner, s.field, s.step, s.mask);
  else
    return std::make_unique<T>(owner, s.field, s.minimum, s.maximum, s.step, s.mask);
}
