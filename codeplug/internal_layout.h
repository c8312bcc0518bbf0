#pragma once
// What the records of the internal part share: they are read by the
// program-wide codeplug version, written in the version-7 layout, and older
// images hold a different run of bytes in place of most of their fields.

#include <array>
#include <cstddef>
#include <optional>

#include "codeplug/item_spec.h"

inline constexpr VERSION_GATE FROM_7{.from = 7};
inline constexpr VERSION_GATE BELOW_7{.below = 7};
// Validated and checked whatever the version: every version writes the item.
inline constexpr std::optional<VERSION_GATE> ALL_VERSIONS = VERSION_GATE{};

// An entry that images from version 7 on hold.
constexpr ITEM_SPEC from_7(ITEM_SPEC entry) {
  entry.gate = FROM_7;
  if (!entry.validated) entry.validated = ALL_VERSIONS;
  return entry;
}

// An entry kept as it is: validated, but neither checked nor copied.
constexpr ITEM_SPEC spare(ITEM_SPEC entry = {}) {
  entry.checked = false;
  entry.copy = COPY::none;
  return entry;
}

// A bit field of one byte.
constexpr ITEM_SPEC bits(unsigned mask, int initial = INITIAL_MINIMUM) {
  return {.mask = mask, .initial = initial};
}

inline constexpr ITEM_SPEC WORD{.cls = ITEM_CLASS::word, .maximum = 0xFFFF};

// A record whose fields images from version 7 on hold, and older images
// `old_bytes` other bytes in their place (skipped, the fields keep their
// values). Entries with a gate of their own keep it.
template <std::size_t N>
constexpr std::array<ITEM_SPEC, N + 1> version_7_record(int old_bytes,
                                                        const ITEM_SPEC (&fields)[N]) {
  std::array<ITEM_SPEC, N + 1> record{};
  constexpr VERSION_GATE every{};
  for (std::size_t i = 0; i < N; ++i) {
    const bool gated = fields[i].gate.from != every.from || fields[i].gate.below != every.below;
    record[i] = gated ? fields[i] : from_7(fields[i]);
  }
  record[N] = ITEM_SPEC{.cls = ITEM_CLASS::skip, .gate = BELOW_7, .count = old_bytes};
  return record;
}
