#pragma once
// The network part of a trunked personality:
//
//   0x82                  nine values without a name
//   0x83 network          -> 0x95 network extras, 0x94 network programmer data
//   0x88 hunting          -> 0x96 -> 0x97 dealer programmer, 0x98 preferential NDD
//                         -> 0x8F -> 0x89 control channels, 0x90 frequency plan
//                         -> 0x8A access authorisations
//
// 0x83 and 0x88 keep the layout of their codeplug's version in every
// operation, writing included; the others write the version-7 layout.

#include <array>
#include <cstdint>

#include "codeplug/network_tables.h"
#include "codeplug/section.h"

// Nine values no window shows, kept so a personality passes through unchanged.
class C_CP_SECTION_82 : public C_CP_SECTION {
 public:
  explicit C_CP_SECTION_82(CODEPLUG_CONTEXT* owner);
};

// What the six table sections differ in.
struct NETWORK_TABLE_FORM {
  std::uint8_t type;
  int count_minimum;
  int count_maximum;
  LENGTH length = LENGTH::byte;
  int new_length = 2;  // L of a new section
  bool frame_checked = true;
};

// [L][T][row count][rows][K]: a section that holds one table and nothing else.
class C_CP_NETWORK_TABLE : public C_CP_SECTION {
 public:
  C_CP_NETWORK_TABLE(CODEPLUG_CONTEXT* owner, const NETWORK_TABLE_FORM& form, TABLE_MAKER make);
  C_CP_TABLE& table() { return *table_; }

 protected:
  // Each cell's check against its row, folded as the items' checks are.
  CHECK_RESULT check_table(C_CP_TABLE& table) override;

 private:
  std::array<ITEM_SPEC, 2> record_;  // the count and the table, as this form has them
  C_CP_TABLE* table_;
};

template <class TABLE, const NETWORK_TABLE_FORM& FORM>
class C_CP_TABLE_SECTION : public C_CP_NETWORK_TABLE {
 public:
  explicit C_CP_TABLE_SECTION(CODEPLUG_CONTEXT* owner)
      : C_CP_NETWORK_TABLE(owner, FORM, &make_cp_table<TABLE>) {}
  TABLE& table() { return static_cast<TABLE&>(C_CP_NETWORK_TABLE::table()); }
};

// The access authorisations are judged by their row count and cells alone.
//                                                 type  row count  L and K     new L  frame
inline constexpr NETWORK_TABLE_FORM CONTROL_CHANNELS_FORM{0x89, 1, 48};
inline constexpr NETWORK_TABLE_FORM ACCESS_AUTH_FORM{0x8A, 0, 48, LENGTH::byte, 2, false};
inline constexpr NETWORK_TABLE_FORM FREQ_PLAN_FORM{0x90, 1, 32, LENGTH::word, 12};
inline constexpr NETWORK_TABLE_FORM NETWORK_DATA_FORM{0x94, 1, 12};
inline constexpr NETWORK_TABLE_FORM DEALER_PROG_FORM{0x97, 0, 255};
inline constexpr NETWORK_TABLE_FORM NDD_FORM{0x98, 0, 255};

using C_CP_CONTROL_CHANNELS = C_CP_TABLE_SECTION<C_TBL_CONTROL_CHANNEL, CONTROL_CHANNELS_FORM>;
using C_CP_ACCESS_AUTH = C_CP_TABLE_SECTION<C_TBL_ACCESS_AUTH, ACCESS_AUTH_FORM>;
using C_CP_FREQ_PLAN = C_CP_TABLE_SECTION<C_TBL_FREQ_PLAN, FREQ_PLAN_FORM>;
using C_CP_NETWORK_DATA = C_CP_TABLE_SECTION<C_TBL_NETWORK_DATA, NETWORK_DATA_FORM>;
using C_CP_DEALER_PROG = C_CP_TABLE_SECTION<C_TBL_DEALER_PROG, DEALER_PROG_FORM>;
using C_CP_NDD = C_CP_TABLE_SECTION<C_TBL_NDD, NDD_FORM>;

// The network parameters that came with codeplug version 5. Below version 7
// the record ends in bytes since given other meanings.
class C_CP_NETWORK_EXTRA : public C_CP_SECTION {
 public:
  explicit C_CP_NETWORK_EXTRA(CODEPLUG_CONTEXT* owner);

 protected:
  void after_read(int v) override;
};

// The network identity, counters, timers, base frequencies and channel
// numbering. From version 6 the identity lives per network in the network
// programmer data; its children are read where their offsets stand.
class C_CP_NETWORK : public C_CP_SECTION {
 public:
  explicit C_CP_NETWORK(CODEPLUG_CONTEXT* owner);

  // Row 0 of the network programmer data takes the identity this section
  // holds from records below version 6 (a row is made when there is none),
  // so that it survives the codeplug's move to version 6 or later.
  void seed_network_data();

  C_CP_NETWORK_DATA data;
  C_CP_NETWORK_EXTRA extra;
};

// The control channel list and the channel frequency plan.
class C_CP_CHANNEL_LISTS : public C_CP_SECTION {
 public:
  explicit C_CP_CHANNEL_LISTS(CODEPLUG_CONTEXT* owner);

  C_CP_CONTROL_CHANNELS control;
  C_CP_FREQ_PLAN plan;
};

// Seven unnamed bytes and the dealer programmer and NDD lists.
class C_CP_SECTION_96 : public C_CP_SECTION {
 public:
  explicit C_CP_SECTION_96(CODEPLUG_CONTEXT* owner);

  C_CP_DEALER_PROG dealer;
  C_CP_NDD ndd;
};

// How the personality finds and keeps its network. Below version 2 the
// channel lists offset leads straight to the control channels.
class C_CP_HUNT : public C_CP_SECTION {
 public:
  explicit C_CP_HUNT(CODEPLUG_CONTEXT* owner);
  void copy_content(const C_CP_SECTION& other, COPY_SCOPE scope) override;

  C_CP_SECTION_96 lists;
  C_CP_CHANNEL_LISTS channels;
  C_CP_ACCESS_AUTH access;

 protected:
  void after_read(int v) override;
};
