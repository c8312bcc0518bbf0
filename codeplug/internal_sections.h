#pragma once
// The internal part of the codeplug, at the start of the radio image: the
// radio's identity, its RSSI levels and its tuning data. Its sections follow
// the program-wide codeplug version and always write the version-7 layout.
//
//   0x01 internal root --> 0x7F byte list (from version 7 on)
//                      --> 0x02 --> 0x07
//                               --> 0x08 softpot table --> 0x09 tuning points
//                      --> 0x17 RSSI levels

#include <string>

#include "codeplug/section.h"
#include "codeplug/softpot_sections.h"

// The internal part's room at the start of the radio image; the external
// part begins right behind it.
inline constexpr int INTERNAL_PART_BYTES = 640;

// Data of the radio kept and written back unchanged; the RSSI calibration
// reads its thresholds (bytes 9-11) from the radio itself.
class C_CP_SECTION_07 : public C_CP_SECTION {
 public:
  explicit C_CP_SECTION_07(CODEPLUG_CONTEXT* owner);
};

class C_CP_SECTION_02 : public C_CP_SECTION {
 public:
  explicit C_CP_SECTION_02(CODEPLUG_CONTEXT* owner);

  // The base of the radio's band in 25 kHz steps (2520, 4120, 10800, 15000).
  C_CODE& band_code() { return *item_at(2); }
  C_CODE& power_factor_offset() { return *item_at(15); }

  C_CP_SECTION_07 section_07;
  C_CP_SOFTPOT_TABLE softpot_table;
};

// A byte list whose length byte counts its rows (stored n + 1).
class C_CP_SECTION_7F : public C_CP_SECTION {
 public:
  explicit C_CP_SECTION_7F(CODEPLUG_CONTEXT* owner);
  // Keeps its rows: its parent's offset decides whether it is written.
  void clear() override {}
};

class C_CP_RSSI_LEVELS : public C_CP_SECTION {
 public:
  static constexpr int LEVELS = 3;
  explicit C_CP_RSSI_LEVELS(CODEPLUG_CONTEXT* owner);
  // RSSI_L0_LEVEL_4B .. RSSI_L2_LEVEL_4B (0 or below).
  C_CODE& level(int n) { return *item_at(static_cast<std::size_t>(n)); }
};

class C_CP_INTERNAL : public C_CP_SECTION {
 public:
  explicit C_CP_INTERNAL(CODEPLUG_CONTEXT* owner);

  // Writes nothing and records (6, INTERNAL_PART_TOO_LARGE) in last_error
  // when the part, children included, would reach past its room in the
  // image, where the external part begins.
  bool write(C_IMAGE_CURSOR& cursor) override;

  C_CODE& serial_number() { return *item_at(1); }
  C_CODE& model_number() { return *item_at(2); }
  C_CODE& part_number() { return *item_at(17); }
  // The electronic serial number as shown: "%.3ld/%.2ld/%.6ld" of its three
  // parts, the third 18 bits wide.
  std::string esn_text();

  C_CP_SECTION_7F section_7f;
  C_CP_SECTION_02 section_02;
  C_CP_RSSI_LEVELS rssi_levels;
};

// The error code recorded with the format category when the internal part
// does not fit.
inline constexpr int INTERNAL_PART_TOO_LARGE = 40;
