// The network part of a trunked personality as it is stored: 0x83 with its
// extras and network data, and 0x88 with its lists, their dependent items
// finding one another through the context.
#include <algorithm>

#include "codeplug/network_sections.h"
#include "section_fuzz.h"

namespace {

// 0x83 at the image base, 0x88 where the image's first byte says; then the
// network data seeded from the identity and 0x83 again.
void round_trip_network_sections(TEST_CONTEXT& context, std::span<std::uint8_t> image) {
  C_CP_NETWORK network(&context), network_copy(&context);
  C_CP_HUNT hunt(&context), hunt_copy(&context);
  context.designate({&network, &hunt});
  round_trip_section(network, network_copy, image);
  if (image.empty()) return;
  round_trip_section(hunt, hunt_copy, image.subspan(std::min<std::size_t>(image[0], image.size())));
  network.seed_network_data();
  round_trip_section(network, network_copy, image);
}

const SECTION_FUZZ_REGISTRATION registered(&round_trip_network_sections);

}  // namespace
