#pragma once
// A simulated radio's memory for the program tests: a corpus codeplug as a
// radio holds it, and what a write back into it must leave there, checked
// through cpdump.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

using BYTES = std::vector<std::uint8_t>;

BYTES read_bytes(const std::filesystem::path& path);
void write_bytes(const std::filesystem::path& path, const BYTES& bytes);

// The corpus image of that name, which is as a radio holds it: its size
// word set.
BYTES radio_held_image(const std::string& corpus_name);
// The same with a value other than 0 in every entry the codeplug carries
// without a field (those a copy of a part of it leaves alone), in the
// radio-wide part and in every trunked personality.
BYTES radio_held_image_carrying(const std::string& corpus_name);

// Writes the memory file radiosim is started with: the image, then the
// erased rest of the memory.
void write_radio_memory(const std::filesystem::path& file, const BYTES& image);

// What cpdump prints of a raw version-7 image for one personality (0: the
// current one), with `options` such as --set; `out` (when given) keeps the
// changed image.
std::string cpdump_raw(const std::filesystem::path& image, int personality, const std::string& options = "",
                       const std::filesystem::path& out = {});

// Expects the radio's saved memory to hold the image that was read with the
// --set changes `set` (if any) made in its current personality, as a write leaves it:
// byte for byte but for what every write resets, and personality for
// personality as cpdump shows them.
void expect_written_back(const std::filesystem::path& read, const std::filesystem::path& saved,
                         const std::string& set);
