#pragma once
// The section fuzz target runs every round trip registered here over each
// input: decode, validate, copy, encode. Each part of the model adds its own
// in a file of its own (section_fuzz_*.cpp), registered at start-up.

#include <cstdint>
#include <span>

#include "codeplug/section.h"
#include "codeplug/test_context.h"

using SECTION_ROUND_TRIP = void (*)(TEST_CONTEXT& context, std::span<std::uint8_t> image);

struct SECTION_FUZZ_REGISTRATION {
  explicit SECTION_FUZZ_REGISTRATION(SECTION_ROUND_TRIP round_trip);
};

// Reads `section` from the image, validates it, copies it into `copy`, and
// encodes it again; aborts unless the encode fills exactly size(1) bytes
// without raising the decode error flag.
void round_trip_section(C_CP_SECTION& section, C_CP_SECTION& copy, std::span<std::uint8_t> image);
// Marks `section` and encodes it; aborts as round_trip_section does.
void encode_whole(C_CP_SECTION& section);
