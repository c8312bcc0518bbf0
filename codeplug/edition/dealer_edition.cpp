// The dealer program: its windows, the fields it locks, its files.

#include "codeplug/edition.h"
#include "codeplug/field_def.h"

namespace {

// The dealer program's window records, counted by the trailing index comments: 63 records, then
// the zero record. That record must stay last because EDITION::windows holds records followed by
// the zero record, and the span built from this array takes in all 64 elements. The array is not
// const because std::span<WINDOW_DEF> cannot refer to const records. Names repeat with different
// ids: three W_RADIO_READ and four W_RADIO_WRITE records. The W_RADIO_WRITE ids run 20104, 20105,
// 20106, then 20103, so ids are not sorted. W_DATA_WINDOW and W_PRINT_ALIGN both carry id 0.
WINDOW_DEF table[] = {
    window_record(WINDOW_KIND_DIALOG, 20005, "W_PRINT_START"),                       // 0
    window_record(WINDOW_KIND_DIALOG, 20034, "W_CONFIGURE"),                         // 1
    window_record(WINDOW_KIND_DIALOG, 20051, "W_MODEL_NUMBERS"),                     // 2
    window_record(WINDOW_KIND_DIALOG, 30030, "W_ERROR_LIST"),                        // 3
    window_record(WINDOW_KIND_DIALOG, 20037, "W_FIND_FIELD"),                        // 4
    window_record(WINDOW_KIND_DIALOG, 20041, "W_STARTUP"),                           // 5
    window_record(WINDOW_KIND_DIALOG, 20000, "W_FILE_NEW"),                          // 6
    window_record(WINDOW_KIND_DIALOG, 20001, "W_FILE_OPEN"),                         // 7
    window_record(WINDOW_KIND_DIALOG, 20002, "W_FILE_SAVE"),                         // 8
    window_record(WINDOW_KIND_DIALOG, 20042, "W_RADIO_DIALOG"),                      // 9
    window_record(WINDOW_KIND_DIALOG, 20100, "W_RADIO_READ"),                        // 10
    window_record(WINDOW_KIND_DIALOG, 20101, "W_RADIO_READ"),                        // 11
    window_record(WINDOW_KIND_DIALOG, 20102, "W_RADIO_READ"),                        // 12
    window_record(WINDOW_KIND_DIALOG, 20104, "W_RADIO_WRITE"),                       // 13
    window_record(WINDOW_KIND_DIALOG, 20105, "W_RADIO_WRITE"),                       // 14
    window_record(WINDOW_KIND_DIALOG, 20106, "W_RADIO_WRITE"),                       // 15
    window_record(WINDOW_KIND_DIALOG, 20103, "W_RADIO_WRITE"),                       // 16
    window_record(WINDOW_KIND_PERSONALITY, 20007, "W_MPT_PERSONALITY_DATA"),         // 17
    window_record(WINDOW_KIND_PERSONALITY, 20117, "W_ANN_PERSONALITY_DATA"),         // 18
    window_record(WINDOW_KIND_PERSONALITY, 20008, "W_CALL_TIMERS"),                  // 19
    window_record(WINDOW_KIND_PERSONALITY, 20009, "W_CALL_ENABLE"),                  // 20
    window_record(WINDOW_KIND_PERSONALITY, 20010, "W_OWN_GROUP_NUMBERS"),            // 21
    window_record(WINDOW_KIND_PERSONALITY, 20118, "W_ANN_OWN_GROUP_NUMBERS"),        // 22
    window_record(WINDOW_KIND_PERSONALITY, 20011, "W_SHORTFORM_DIALLING"),           // 23
    window_record(WINDOW_KIND_PERSONALITY, 20201, "W_ADDRESS_BOOK"),                 // 24
    window_record(WINDOW_KIND_PERSONALITY, 20202, "W_MPTCONVENTIONAL_PERSONALITY"),  // 25
    window_record(WINDOW_KIND_PERSONALITY, 20012, "W_CONVENTIONAL_PERSONALITY"),     // 26
    window_record(WINDOW_KIND_PERSONALITY, 20203, "W_CONV_MAP27"),                   // 27
    window_record(WINDOW_KIND_DETAILS, 20107, "W_CONV_PERSONALITY_DETAILS"),         // 28
    window_record(WINDOW_KIND_PERSONALITY, 20013, "W_COMMON_RADIO_PARAMETERS"),      // 29
    window_record(WINDOW_KIND_PERSONALITY, 20108, "W_TEXT_RELATED_STATUS"),          // 30
    window_record(WINDOW_KIND_PERSONALITY, 20109, "W_MAP27"),                        // 31
    window_record(WINDOW_KIND_PERSONALITY, 20110, "W_INDEPENDENT_PERSONALITY"),      // 32
    window_record(WINDOW_KIND_PERSONALITY, 20114, "W_DEALER_PROGRAMMER_DATA"),       // 33
    window_record(WINDOW_KIND_NETWORK, 20014, "W_MPT_NETWORK_SPECIFIC"),             // 34
    window_record(WINDOW_KIND_NETWORK, 20070, "W_MPT_NETWORK_SPECIFIC_4"),           // 35
    window_record(WINDOW_KIND_NETWORK, 20015, "W_HUNT_OPTIONS"),                     // 36
    window_record(WINDOW_KIND_NETWORK, 20016, "W_RADIO_FLAGS"),                      // 37
    window_record(WINDOW_KIND_NETWORK, 20115, "W_CONFIG_BYTES"),                     // 38
    window_record(WINDOW_KIND_NETWORK, 20018, "W_ACCESS_AUTHORISATION"),             // 39
    window_record(WINDOW_KIND_NETWORK, 20019, "W_CONTROL_CHANNEL_LIST"),             // 40
    window_record(WINDOW_KIND_NETWORK, 20020, "W_CHANNEL_FREQUENCY_PLAN"),           // 41
    window_record(WINDOW_KIND_NETWORK, 20021, "W_COUNTERS"),                         // 42
    window_record(WINDOW_KIND_NETWORK, 20022, "W_TIMERS"),                           // 43
    window_record(WINDOW_KIND_NETWORK, 20112, "W_PREFERENTIAL_NDD_DATA"),            // 44
    window_record(WINDOW_KIND_NETWORK, 20113, "W_NETWORK_PROGRAMMER_DATA"),          // 45
    window_record(WINDOW_KIND_DIALOG, 20023, "W_RADIO_INFO"),                        // 46
    window_record(WINDOW_KIND_TUNING, 20044, "W_RF_POWER_TUNING"),                   // 47
    window_record(WINDOW_KIND_TUNING, 20026, "W_VCO_ATTENUATION"),                   // 48
    window_record(WINDOW_KIND_TUNING, 20027, "W_MODULATION_ATTENUATION"),            // 49
    window_record(WINDOW_KIND_TUNING, 20028, "W_REFERENCE_OSCILLATOR"),              // 50
    window_record(WINDOW_KIND_TUNING, 20046, "W_REFERENCE_ATTENUATION"),             // 51
    window_record(WINDOW_KIND_TUNING, 20045, "W_SIGNALLING_DEVIATION"),              // 52
    window_record(WINDOW_KIND_TUNING, 20029, "W_VOLTAGE_LIMIT"),                     // 53
    window_record(WINDOW_KIND_TUNING, 20047, "W_RSSI"),                              // 54
    window_record(WINDOW_KIND_TUNING, 20049, "W_BIAS_VOLTAGE_TUNING"),               // 55
    window_record(WINDOW_KIND_TUNING, 20060, "W_SQUELCH_ATTENUATION_12_5"),          // 56
    window_record(WINDOW_KIND_TUNING, 20031, "W_FRONT_END_FILTER"),                  // 57
    window_record(WINDOW_KIND_TUNING, 20032, "W_RATED_VOLUME"),                      // 58
    window_record(WINDOW_KIND_DIALOG, 20033, "W_PROGRAM_DEFAULT"),                   // 59
    window_record(WINDOW_KIND_LABELS, 0, "W_DATA_WINDOW"),                           // 60
    window_record(WINDOW_KIND_PRINT, 0, "W_PRINT_ALIGN"),                            // 61
    window_record(WINDOW_KIND_PRINT, 22000, "W_PRINT_SOFTPOT"),                      // 62
    {},  // the zero record
};

}  // namespace

// Returns the dealer record, built once on the first call as a function-local static, whose
// initialisation C++ makes thread-safe. The record lives until the program ends, as does the array
// its span points into. Because of that, the span in the copy that set_edition keeps still refers
// to this table.
const EDITION& dealer_edition() {
  // Designated initialisers must follow EDITION's member order; hooks is left out and so stays
  // nullptr. view_only_kind makes network windows only show their data in this program.
  // edition_mask is the dealer bit that locks this program's fields at start. The help and manual
  // names end in a dot and are kept without their language code. The main and configure window
  // names differ from the network edition's, yet both editions' configure records share id 20034.
  static const EDITION edition{
      .windows = table,
      .edition_mask = EDITION_DEALER,
      .view_only_kind = WINDOW_KIND_NETWORK,
      .main_window = "W_MAIN_DEALER",
      .configure_window = "W_CONFIGURE",
      .help_file = "qpahlp_d.",
      .manual_file = "qpaumd.",
      .kit_number = "TXKR5083A",
  };
  // A reference to the static, never to a temporary, so callers may keep it for the program's
  // life.
  return edition;
}
