// The network program: its windows, the fields it locks, its files.

#include "codeplug/edition.h"
#include "codeplug/field_def.h"

namespace {

// The network program's window records: 21 records, then the zero record, which must stay last;
// the span takes all 22 elements. It is not const for the same reason as the dealer table. Each
// record here also appears in the dealer table with the same kind and id, except the configure
// record, which is named W_CONFIGURE_NETWORK but keeps id 20034. Indices differ between the two
// tables, so an index means nothing outside its own table.
WINDOW_DEF table[] = {
    window_record(WINDOW_KIND_DIALOG, 20005, "W_PRINT_START"),               // 0
    window_record(WINDOW_KIND_DIALOG, 20034, "W_CONFIGURE_NETWORK"),         // 1
    window_record(WINDOW_KIND_DIALOG, 20037, "W_FIND_FIELD"),                // 2
    window_record(WINDOW_KIND_DIALOG, 20041, "W_STARTUP"),                   // 3
    window_record(WINDOW_KIND_DIALOG, 20001, "W_FILE_OPEN"),                 // 4
    window_record(WINDOW_KIND_DIALOG, 20002, "W_FILE_SAVE"),                 // 5
    window_record(WINDOW_KIND_NETWORK, 20014, "W_MPT_NETWORK_SPECIFIC"),     // 6
    window_record(WINDOW_KIND_NETWORK, 20070, "W_MPT_NETWORK_SPECIFIC_4"),   // 7
    window_record(WINDOW_KIND_NETWORK, 20015, "W_HUNT_OPTIONS"),             // 8
    window_record(WINDOW_KIND_NETWORK, 20016, "W_RADIO_FLAGS"),              // 9
    window_record(WINDOW_KIND_NETWORK, 20115, "W_CONFIG_BYTES"),             // 10
    window_record(WINDOW_KIND_NETWORK, 20018, "W_ACCESS_AUTHORISATION"),     // 11
    window_record(WINDOW_KIND_NETWORK, 20019, "W_CONTROL_CHANNEL_LIST"),     // 12
    window_record(WINDOW_KIND_NETWORK, 20020, "W_CHANNEL_FREQUENCY_PLAN"),   // 13
    window_record(WINDOW_KIND_NETWORK, 20021, "W_COUNTERS"),                 // 14
    window_record(WINDOW_KIND_NETWORK, 20022, "W_TIMERS"),                   // 15
    window_record(WINDOW_KIND_NETWORK, 20112, "W_PREFERENTIAL_NDD_DATA"),    // 16
    window_record(WINDOW_KIND_NETWORK, 20113, "W_NETWORK_PROGRAMMER_DATA"),  // 17
    window_record(WINDOW_KIND_LABELS, 0, "W_DATA_WINDOW"),                   // 18
    window_record(WINDOW_KIND_PRINT, 0, "W_PRINT_ALIGN"),                    // 19
    window_record(WINDOW_KIND_PRINT, 22000, "W_PRINT_SOFTPOT"),              // 20
    {},                                                                      // the zero record
};

}  // namespace

const EDITION& network_edition() {
  // Built once, like the dealer record. Here personality windows are the view-only kind, and the
  // network bit, the main window and the file names select this program's variant; hooks stays
  // nullptr.
  static const EDITION edition{
      .windows = table,
      .edition_mask = EDITION_NETWORK,
      .view_only_kind = WINDOW_KIND_PERSONALITY,
      .main_window = "W_MAIN_NETWORK_EDITOR",
      .configure_window = "W_CONFIGURE_NETWORK",
      .help_file = "qpahlp_n.",
      .manual_file = "qpaumn.",
      .kit_number = "TXKR5084A",
  };
  return edition;
}
