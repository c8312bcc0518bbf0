#pragma once
// The radio models the program knows, with their bands, power range and
// variant codes. A codeplug's model number is valid only when this table
// holds it (compared in its first 10 characters).

#include <span>
#include <string_view>

struct MODEL_RECORD {
  std::string_view model_number;  // 10 characters; empty in the not-found record
  std::string_view description;
  int model_id = 0;  // 1-42; 0 marks the not-found record
  int flag = 0;
  int base_frequency = 0;  // Hz
  int tx_band_low = 0;     // Hz
  int tx_band_high = 0;
  int rx_band_low = 0;
  int rx_band_high = 0;
  int power_min = 0;  // W
  int power_max = 0;
  int variant1 = 0;   // 1: the model option the edition mask tests
  int variant2 = 0;
};

inline constexpr int MODEL_COUNT = 43;
inline constexpr std::size_t MODEL_NUMBER_LENGTH = 10;

// First record whose model number equals `text` in its first 10 characters.
const MODEL_RECORD* find_model_by_number(std::string_view text);
const MODEL_RECORD* find_model_by_id(int id);
// Record i for 0 <= i < MODEL_COUNT, else the not-found record.
const MODEL_RECORD* model_by_index(int i);
const MODEL_RECORD* model_not_found();
std::span<const MODEL_RECORD> model_table();
