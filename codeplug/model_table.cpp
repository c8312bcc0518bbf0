// The model-number table.
//
// Model numbers are 10 characters, "Rnn-BPP-vw":
//   nn  the model id (two digits; ids 1-42),
//   B   the band: V 136-174 MHz, P 300-350 MHz, Q 336-390 MHz, U 403-470 MHz,
//       W 450-520 MHz, X 465-527 MHz,
//   PP  the highest RF power in watts,
//   v w the two variant codes (they tell apart the two records of id 24).
// To support a real radio's model numbers, replace the texts in the first
// column; the order of the records must stay as it is (windows and codeplug
// checks address records by position and id) and every text must differ from
// the others in its first 10 characters.

#include "codeplug/model_table.h"

#include <array>

namespace {

constexpr int mhz = 1'000'000;

constexpr MODEL_RECORD model(std::string_view number, std::string_view description, int id,
                             int flag, int base, int tx_low, int tx_high, int rx_low, int rx_high,
                             int power_min, int power_max, int variant1, int variant2) {
  return MODEL_RECORD{number,        description,   id,           flag,
                      base * mhz,    tx_low * mhz,  tx_high * mhz, rx_low * mhz,
                      rx_high * mhz, power_min,     power_max,    variant1,
                      variant2};
}

// model number, description, id, flag, base, transmit band, receive band (MHz),
// power min, max (W), variant codes
constexpr std::array<MODEL_RECORD, MODEL_COUNT> records{{
    model("R01-V25-00", "",  1, 1, 103, 136, 174, 136, 174,  1, 25, 0, 0),  // 0
    model("R02-U25-00", "",  2, 1, 375, 403, 470, 403, 470, 10, 25, 0, 0),  // 1
    model("R03-U10-00", "",  3, 1, 375, 403, 470, 403, 470,  1, 10, 0, 0),  // 2
    model("R04-V25-11", "",  4, 1, 103, 136, 174, 136, 174,  1, 25, 1, 1),  // 3
    model("R05-U25-11", "",  5, 1, 375, 403, 470, 403, 470, 10, 25, 1, 1),  // 4
    model("R06-U10-11", "",  6, 1, 375, 403, 470, 403, 470,  1, 10, 1, 1),  // 5
    model("R07-V25-22", "",  7, 1, 103, 136, 174, 146, 174,  1, 25, 2, 2),  // 6
    model("R08-U25-22", "",  8, 1, 375, 403, 470, 403, 470, 10, 25, 2, 2),  // 7
    model("R09-U10-22", "",  9, 1, 375, 403, 470, 403, 470,  1, 10, 2, 2),  // 8
    model("R10-V25-33", "", 10, 1, 103, 136, 174, 136, 174,  1, 25, 3, 3),  // 9
    model("R11-U25-33", "", 11, 1, 375, 403, 470, 403, 470, 10, 25, 3, 3),  // 10
    model("R12-U04-33", "", 12, 1, 375, 403, 470, 403, 470,  1,  4, 3, 3),  // 11
    model("R13-U04-24", "", 13, 0, 375, 403, 470, 403, 470,  1,  4, 2, 4),  // 12
    model("R14-V05-24", "", 14, 0, 103, 136, 174, 136, 174,  1,  5, 2, 4),  // 13
    model("R15-V05-13", "", 15, 0, 103, 136, 174, 136, 174,  1,  5, 1, 3),  // 14
    model("R16-U04-13", "", 16, 0, 375, 403, 470, 403, 470,  1,  4, 1, 3),  // 15
    model("R17-W25-00", "", 17, 1, 375, 450, 520, 450, 520,  1, 25, 0, 0),  // 16
    model("R18-W25-22", "", 18, 1, 375, 450, 520, 450, 520,  1, 25, 2, 2),  // 17
    model("R19-U04-24", "", 19, 0, 375, 403, 470, 403, 470,  1,  4, 2, 4),  // 18
    model("R20-V05-24", "", 20, 0, 103, 136, 174, 136, 174,  1,  5, 2, 4),  // 19
    model("R21-V05-13", "", 21, 0, 103, 136, 174, 136, 174,  1,  5, 1, 3),  // 20
    model("R22-U04-13", "", 22, 0, 375, 403, 470, 403, 470,  1,  4, 1, 3),  // 21
    model("R23-W25-11", "", 23, 1, 375, 450, 520, 450, 520,  1, 25, 1, 1),  // 22
    model("R24-W04-24", "", 24, 0, 375, 450, 520, 450, 520,  1,  4, 2, 4),  // 23
    model("R24-W04-13", "", 24, 0, 375, 450, 520, 450, 520,  1,  4, 1, 3),  // 24
    model("R25-V25-00", "", 25, 1, 125, 136, 174, 136, 174,  5, 25, 0, 0),  // 25
    model("R26-V25-00", "", 26, 1, 250, 136, 174, 136, 174,  5, 25, 0, 0),  // 26
    model("R27-P25-00", "", 27, 1, 125, 300, 350, 300, 350,  5, 25, 0, 0),  // 27
    model("R28-P25-00", "", 28, 1, 250, 300, 350, 300, 350,  5, 25, 0, 0),  // 28
    model("R29-Q25-00", "", 29, 1, 125, 336, 390, 336, 390,  5, 25, 0, 0),  // 29
    model("R30-Q25-00", "", 30, 1, 250, 336, 390, 336, 390,  5, 25, 0, 0),  // 30
    model("R31-U25-00", "", 31, 1, 125, 403, 470, 403, 470,  5, 25, 0, 0),  // 31
    model("R32-U25-00", "", 32, 1, 250, 403, 470, 403, 470,  5, 25, 0, 0),  // 32
    model("R33-X25-00", "", 33, 1, 125, 465, 527, 465, 527,  5, 25, 0, 0),  // 33
    model("R34-V25-13", "", 34, 1, 125, 136, 174, 136, 174,  5, 25, 1, 3),  // 34
    model("R35-V25-13", "", 35, 1, 250, 136, 174, 136, 174,  5, 25, 1, 3),  // 35
    model("R36-P25-13", "", 36, 1, 125, 300, 350, 300, 350,  5, 25, 1, 3),  // 36
    model("R37-P25-13", "", 37, 1, 250, 300, 350, 300, 350,  5, 25, 1, 3),  // 37
    model("R38-Q25-13", "", 38, 1, 125, 336, 390, 336, 390,  5, 25, 1, 3),  // 38
    model("R39-Q25-13", "", 39, 1, 250, 336, 390, 336, 390,  5, 25, 1, 3),  // 39
    model("R40-U25-13", "", 40, 1, 125, 403, 470, 403, 470,  5, 25, 1, 3),  // 40
    model("R41-U25-13", "", 41, 1, 250, 403, 470, 403, 470,  5, 25, 1, 3),  // 41
    model("R42-X25-13", "", 42, 1, 125, 465, 527, 465, 527,  5, 25, 1, 3),  // 42
}};

constexpr MODEL_RECORD not_found{};

}  // namespace

const MODEL_RECORD* find_model_by_number(std::string_view text) {
  const std::string_view key = text.substr(0, MODEL_NUMBER_LENGTH);
  for (const auto& r : records)
    if (r.model_number.substr(0, MODEL_NUMBER_LENGTH) == key && key.size() == MODEL_NUMBER_LENGTH)
      return &r;
  return &not_found;
}

const MODEL_RECORD* find_model_by_id(int id) {
  for (const auto& r : records)
    if (r.model_id == id) return &r;
  return &not_found;
}

const MODEL_RECORD* model_by_index(int i) {
  return i >= 0 && i < MODEL_COUNT ? &records[static_cast<std::size_t>(i)] : &not_found;
}

const MODEL_RECORD* model_not_found() { return &not_found; }

std::span<const MODEL_RECORD> model_table() { return records; }
