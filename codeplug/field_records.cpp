// The named records of the field dictionary, in name order; each record's
// number is its position (the comment at the end of each line).

#include "codeplug/field_records.h"

namespace {

using CB = FIELD_CALLBACK;

// Edition bits as the record list writes them.
constexpr std::uint32_t D = EDITION_DEALER;
// The list also combines the never-locked bit with others: D | X | N on ANN_FLEET_TYPE and
// SERIAL_NUMBER, and X | O on DTMF_OVERDIALING, KEYPAD_LOCK and the two minimum DTMF durations
// (145, 146).
constexpr std::uint32_t X = EDITION_NEVER_LOCKED;
// The ten DCONV_PERS detail rows 78-87 carry this bit alone; ANN_FLEET_TYPE and SERIAL_NUMBER
// carry it together with D and X.
constexpr std::uint32_t N = EDITION_NETWORK;
// Only EXTERNAL_ALARM_ENABLE (97) uses this bit.
constexpr std::uint32_t M = EDITION_MODEL_SELECTED;
// Used only together with X, on records 92, 125, 145 and 146.
constexpr std::uint32_t O = EDITION_MODEL_OPTION;

// Shorthands for the kinds the list uses. FIELD_KIND_TUNING_WINDOW has none: no named record has
// that kind, and the tuning records the dictionary builds get only numbers. NONE is used once, by
// SHORTFORM_ENHANCED_ENABLED (256). That kind is separate from no_item(), which that record does
// not call.
constexpr FIELD_KIND NONE = FIELD_KIND_NONE;
// The eight records that call no_item() are all INTEGER: 34, 102, 119, 124, 141, 212, 260 and 297.
constexpr FIELD_KIND INTEGER = FIELD_KIND_INTEGER;
// Some string records are table columns, such as ABK_SHORTFORM_NAME. SERIAL_NUMBER and
// MODEL_NUMBER_IDENTIFIER name the external root's fixed_string and model_number items.
constexpr FIELD_KIND STRING = FIELD_KIND_STRING;
// Hz shown in MHz. Used for the receive and transmit columns of tables 44 and 62, for the
// DCONV_PERS detail rows 83 and 85, and for the two base frequencies 250 and 292.
constexpr FIELD_KIND FREQUENCY = FIELD_KIND_FREQUENCY;
// Four check boxes call on_enable_check: CALL_BUTTON_ENABLE, CALL_IN_ABSENCE_ENABLE,
// EMERGENCY_CALL_BUT_ENABLE and EXT_EMERGENCY_LINE. The alarm-kind EXTERNAL_ALARM_ENABLE calls it
// as well. apply_field_effects gives that callback no effect.
constexpr FIELD_KIND CHECK_BOX = FIELD_KIND_CHECK_BOX;
// Used by three records: NETWORK_DIALLING_PLAN, NETWORK_TYPE and PERSONALITY_TYPE.
constexpr FIELD_KIND RADIO_GROUP = FIELD_KIND_RADIO_GROUP;
// CHOICE records include the PL columns 75 and 77 of the conventional personality table and their
// detail rows 84 and 86.
constexpr FIELD_KIND CHOICE = FIELD_KIND_CHOICE;
// Only CLIM and CLIME (50, 51) are TIME. Each is enabled by a check box (53, 52) whose
// on_clim_enable callback makes apply_field_effects set CALL_DURATION_TIMER_MODE back to 0 once
// both are off.
constexpr FIELD_KIND TIME = FIELD_KIND_TIME;
// ACCESS_AUTH_BIN is the only binary column; it calls on_access_auth_cell, like ACCESS_AUTH_IDENT.
constexpr FIELD_KIND BINARY_BYTE = FIELD_KIND_BINARY_BYTE;
// Every hex record pairs with a binary record that shows the same configuration byte:
// NETWORK_OPERATOR_ID_H with _B, and RADIO_CONFIG_BYTEn_4A with RADIO_CONFIG_BYTEn_B_4A. Every
// record in these pairs calls on_config_byte.
constexpr FIELD_KIND HEX_BYTE = FIELD_KIND_HEX_BYTE;
// Each of the twelve TABLE records appears as a table in FIELD_COLUMN_MAP.
constexpr FIELD_KIND TABLE = FIELD_KIND_TABLE;
// Shown only and computed from other fields. Eight records use it: the ANN and MPT1327 identity
// and prefix sums.
constexpr FIELD_KIND SUM = FIELD_KIND_SUM;
// FIXED_POINT holds the button delays 37 and 94, each enabled by a check box (38, 96), along with
// the DTMF and link-establish durations.
constexpr FIELD_KIND FIXED_POINT = FIELD_KIND_FIXED_POINT;
// Used by EXTERNAL_ALARM_ENABLE and EXTERNAL_ALARM_MODE only.
constexpr FIELD_KIND ALARM = FIELD_KIND_ALARM;

// Starts a record from its name and kind; the calls chained behind it in the list add the rest.
// Names are string literals, so the string_view each FIELD_DEF copies in the dictionary stays
// valid for the whole run. A record's number is its position, and other data refers to numbers:
// CALL_BUTTON_ENABLE's enables(37) points at CALL_BUTTON_DELAY, and FIELD_COLUMN_MAP holds
// numbers. Inserting a record shifts every later number, and these references must shift with it.
constexpr FIELD_SPEC f(std::string_view name, FIELD_KIND kind) { return FIELD_SPEC{name, kind}; }

}  // namespace

// Order is part of the data. find_field_by_name binary-searches with compare_field_names, which
// compares unsigned bytes, so '_' (0x5F) sorts after capital letters and digits, and a prefix
// sorts before the longer names it begins. So ACCESS_AUTHORISATION (3) precedes ACCESS_AUTH_BIN
// (4), CLIME_ENABLE (52) precedes CLIM_ENABLE (53), MAP27_BAUD_RATE (136) precedes
// MAP_27_INTERFACE_ENABLED (140), and PABX_CALLS_ENABLED (209) precedes PA_BIAS_VOLTAGE (210). A
// record placed out of this order is not found by name, and no error is raised.
const std::array<FIELD_SPEC, FIELD_COUNT> FIELD_SPECS{{
    f("ABK_RING_TONE", INTEGER).column(2),                                                  // 0
    f("ABK_SHORTFORM_NAME", STRING).column(1),                                              // 1
    f("ABK_SHORTFORM_NUMBER", STRING).column(0),                                            // 2
    f("ACCESS_AUTHORISATION", TABLE).mode(1).edition(D),                                    // 3
    f("ACCESS_AUTH_BIN", BINARY_BYTE).column(2).callback(CB::on_access_auth_cell),          // 4
    f("ACCESS_AUTH_CLASS", CHOICE).column(0),                                               // 5
    f("ACCESS_AUTH_IDENT", INTEGER).column(2).callback(CB::on_access_auth_cell),            // 6
    f("ACCESS_AUTH_NETWORK", CHOICE).from(6).column(1),                                     // 7
    f("ACOUSTIC_FEEDBACK", CHECK_BOX).mode(1),                                              // 8
    f("ADDRESS_BOOK", TABLE).mode(1),                                                       // 9
    f("ALERT_TONES_IN_NPD_CALLS", CHECK_BOX).mode(1).from(4).edition(X),                    // 10
    f("ALERT_TONES_IN_SHORT_DATA", CHECK_BOX).mode(1).from(4).edition(X),                   // 11
    f("ALERT_TONE_ENABLE", CHECK_BOX).mode(1),                                              // 12
    f("ALERT_TONE_VOLUME_OFFSET", INTEGER).mode(1).from(2),                                 // 13
    f("ANN_EMERGENCY_SCHEME", CHOICE).mode(1).from(5).edition(D),                           // 14
    f("ANN_FLEET_TYPE", INTEGER).below(0).edition(D | X | N),                               // 15
    f("ANN_GROUP_IDENT", SUM).mode(1).from(6),                                              // 16
    f("ANN_GROUP_PREFIX", SUM).mode(1).from(6),                                             // 17
    f("ANN_HIGHEST_CALLABLE_UNIT", INTEGER).mode(1).from(6).edition(X),                     // 18
    f("ANN_LOWEST_CALLABLE_UNIT", INTEGER).mode(1).from(6).edition(X),                      // 19
    f("ANN_MINI_FLEET_NUMBER", INTEGER).mode(1).from(6).edition(X).callback(CB::on_ann_number),  // 20
    f("ANN_OWN_FLEET_NUMBER", INTEGER).from(6).edition(X).enables(20).callback(CB::on_ann_number),  // 21
    f("ANN_OWN_GROUP_FLEET", INTEGER).from(6).column(2),                                    // 22
    f("ANN_OWN_GROUP_FLEET_TYPE", INTEGER).from(6).column(5),                               // 23
    f("ANN_OWN_GROUP_GROUP_NO", INTEGER).from(6).column(3),                                 // 24
    f("ANN_OWN_GROUP_MINI", INTEGER).from(6).column(4),                                     // 25
    f("ANN_OWN_GROUP_NUMBERS", TABLE).mode(1).from(6).callback(CB::on_ann_own_group_numbers),  // 26
    f("ANN_OWN_GROUP_PREFIX", INTEGER).from(6).column(1),                                   // 27
    f("ANN_OWN_IDENT", SUM).mode(1).edition(X),                                             // 28
    f("ANN_OWN_INDV_UNIT_NUMBER", INTEGER).mode(1).from(6).edition(X).callback(CB::on_ann_number),  // 29
    f("ANN_OWN_NO_PREFIX", INTEGER).mode(1).from(6).edition(X).callback(CB::on_ann_number),  // 30
    f("ANN_OWN_PREFIX", SUM).mode(1).edition(X),                                            // 31
    f("AUDIO_PATH", CHOICE).mode(1).edition(D),                                             // 32
    f("BACKGROUND_HUNT", CHECK_BOX).mode(1).from(5).edition(D),                             // 33
    f("BALANCE_ATTENUATOR", INTEGER).no_item(),                                             // 34
    f("BAUD1200FFSKTXDEVLIMATTEN", INTEGER),                                                // 35
    f("BROADCAST_CALLS_ENABLED", CHECK_BOX).mode(1).edition(X),                             // 36
    f("CALL_BUTTON_DELAY", FIXED_POINT),                                                    // 37
    f("CALL_BUTTON_ENABLE", CHECK_BOX).enables(37).callback(CB::on_enable_check),           // 38
    f("CALL_BUTTON_NO", STRING).mode(1),                                                    // 39
    f("CALL_DIVERSION", CHECK_BOX).mode(1).from(2).edition(X),                              // 40
    f("CALL_DURATION_TIMER_MODE", CHOICE).mode(1).from(2),                                  // 41
    f("CALL_IN_ABSENCE_ENABLE", CHECK_BOX).enables(43).callback(CB::on_enable_check),       // 42
    f("CALL_IN_ABSENCE_TIMER", INTEGER).mode(1),                                            // 43
    f("CHANNEL_FREQUENCY_PLAN", TABLE).mode(1).edition(D),                                  // 44
    f("CHANNEL_FREQ_CHANNEL", INTEGER).from(2).column(0),                                   // 45
    f("CHANNEL_FREQ_RX", FREQUENCY).from(2).column(1),                                      // 46
    f("CHANNEL_FREQ_TX", FREQUENCY).from(2).column(2),                                      // 47
    f("CHANNEL_NO_OFFSET", INTEGER).mode(1).edition(D),                                     // 48
    f("CHANNEL_VOTING_TIMER", INTEGER).mode(1).below(6).edition(D),                         // 49
    f("CLIM", TIME).mode(1).from(2),                                                        // 50
    f("CLIME", TIME).mode(1).from(2),                                                       // 51
    f("CLIME_ENABLE", CHECK_BOX).mode(1).from(2).enables(51).callback(CB::on_clim_enable),  // 52
    f("CLIM_ENABLE", CHECK_BOX).mode(1).from(2).enables(50).callback(CB::on_clim_enable),   // 53
    f("CONTROL_CHANNEL_CATEGORY", CHOICE).mode(1).below(6).edition(D),                      // 54
    f("CONTROL_CHANNEL_CATEGORY_4B", CHOICE).from(6).column(1),                             // 55
    f("CONTROL_CHANNEL_CONTROL", INTEGER).column(2),                                        // 56
    f("CONTROL_CHANNEL_HOME", CHOICE).from(5).column(1),                                    // 57
    f("CONTROL_CHANNEL_LIST", TABLE).mode(1).edition(D),                                    // 58
    f("CONTROL_CHANNEL_SHARED", CHOICE).column(0),                                          // 59
    f("CONTROL_CHAN_RELINQ_DELAY", INTEGER).mode(1).edition(D),                             // 60
    f("CONTROL_CHAN_SIGNAL_LEVEL", CHOICE).mode(1).edition(D),                              // 61
    f("CONVENTIONAL_PERSONALITIES", TABLE).mode(2),                                         // 62
    f("CONV_ACOUSTIC_FEEDBACK", CHECK_BOX).mode(2).from(2),                                 // 63
    f("CONV_ALERT_TONE_OFFSET", INTEGER).mode(2),                                           // 64
    f("CONV_DISPLAY_BACKLIGHT_MODE", CHOICE).mode(2).from(2),                               // 65
    f("CONV_INTERFACE_ENABLED", CHECK_BOX).mode(2),                                         // 66
    f("CONV_LINK_ESTABLISH_TIMER", FIXED_POINT).mode(2),                                    // 67
    f("CONV_MAP27_BAUD_RATE", CHOICE).mode(2),                                              // 68
    f("CONV_MAP27_LINK_ACTIVITY", INTEGER).mode(2),                                         // 69
    f("CONV_MAP27_LINK_COUNT", INTEGER).mode(2),                                            // 70
    f("CONV_MAP27_MAX_RETRIES", INTEGER).mode(2),                                           // 71
    f("CONV_MIN_ALERT_TONE_OFFSET", INTEGER).mode(2),                                       // 72
    f("CONV_PERS_CHANNEL_NUMBER", INTEGER).from(2).column(0),                               // 73
    f("CONV_PERS_RX", FREQUENCY).from(2).column(1),                                         // 74
    f("CONV_PERS_RX_PL", CHOICE).from(2).column(14),                                        // 75
    f("CONV_PERS_TX", FREQUENCY).from(2).column(2),                                         // 76
    f("CONV_PERS_TX_PL", CHOICE).from(2).column(13),                                        // 77
    f("DCONV_PERS_CHANNEL_NUMBER", INTEGER).mode(2).edition(N).row(0),                      // 78
    f("DCONV_PERS_DATA_CHANNEL", CHECK_BOX).mode(2).edition(N).row(3),                      // 79
    f("DCONV_PERS_MONITOR", CHECK_BOX).mode(2).edition(N).row(4),                           // 80
    f("DCONV_PERS_PL_ENABLE", CHECK_BOX).mode(2).edition(N).row(6),                         // 81
    f("DCONV_PERS_PL_LOCK", CHECK_BOX).mode(2).edition(N).row(12),                          // 82
    f("DCONV_PERS_RX", FREQUENCY).mode(2).edition(N).row(1),                                // 83
    f("DCONV_PERS_RX_PL", CHOICE).mode(2).edition(N).row(14),                               // 84
    f("DCONV_PERS_TX", FREQUENCY).mode(2).edition(N).row(2),                                // 85
    f("DCONV_PERS_TX_PL", CHOICE).mode(2).edition(N).row(13),                               // 86
    f("DCONV_PERS_TX_POWER", CHOICE).mode(2).edition(N).row(5),                             // 87
    f("DEALER_PROGRAMMER", TABLE).mode(1).from(6),                                          // 88
    f("DISABLE_SHORT_DATA_DISPLAY", CHECK_BOX).edition(X),                                  // 89
    f("DISPLAY_BACKLIGHT_MODE", CHOICE).mode(1),                                            // 90
    f("DTMFTXDEVLIMATTEN", INTEGER),                                                        // 91
    f("DTMF_OVERDIALING", CHECK_BOX).mode(1).from(2).edition(X | O).callback(CB::on_dtmf_overdialing),  // 92
    f("EMERGENCY_CALLS_ENABLED", CHECK_BOX).mode(1).edition(X),                             // 93
    f("EMERGENCY_CALL_BUTTON_DELAY", FIXED_POINT),                                          // 94
    f("EMERGENCY_CALL_BUTTON_NO", STRING).mode(1),                                          // 95
    f("EMERGENCY_CALL_BUT_ENABLE", CHECK_BOX).enables(94).callback(CB::on_enable_check),    // 96
    f("EXTERNAL_ALARM_ENABLE", ALARM).mode(1).from(6).edition(M).callback(CB::on_enable_check),  // 97
    f("EXTERNAL_ALARM_MODE", ALARM).mode(1).from(6),                                        // 98
    f("EXT_EMERGENCY_LINE", CHECK_BOX).mode(1).callback(CB::on_enable_check),               // 99
    f("FLEXIBLE_CHANNEL_PLAN", CHECK_BOX).mode(1).edition(D),                               // 100
    f("FPP", INTEGER).mode(1).from(6).edition(D),                                           // 101
    f("FRONT_END_FILTER", INTEGER).no_item(),                                               // 102
    f("GROUP_CALLS_ENABLED", CHECK_BOX).mode(1).edition(X),                                 // 103
    f("HIGHEST_CALLABLE_UNIT_NUMB", INTEGER).mode(1).edition(X),                            // 104
    f("HIGHEST_CHANNEL_NUMBER", INTEGER).mode(1).edition(D),                                // 105
    f("HIGHEST_GROUP_NUMBER", INTEGER).mode(1).edition(X),                                  // 106
    f("HIGHEST_SYSTEM_CHANNEL_NO", INTEGER).mode(1).from(6).edition(D),                     // 107
    f("HIGHEST_UNIT_NUMB_IN_FLEET", INTEGER).mode(1).edition(X),                            // 108
    f("HIGH_POWER_LEVEL", INTEGER),                                                         // 109
    f("HOME_NETWORK", CHOICE).mode(1).from(6).edition(D),                                   // 110
    f("HOME_ZONE", INTEGER).mode(1).edition(D),                                             // 111
    f("IGNORE_LAB_SUBFIELD", CHECK_BOX).mode(1).from(5).edition(D),                         // 112
    f("INDICATE_TRAFFIC_CHANNEL", CHECK_BOX).mode(1),                                       // 113
    f("INHIBIT_SPEAKER_AUDIO_OFF_H", CHECK_BOX).mode(1).from(3),                            // 114
    f("INITIAL_CONV_TEXT_STRING", STRING).mode(2),                                          // 115
    f("INITIAL_DAC_CONTROL_VOLTAGE", INTEGER),                                              // 116
    f("INITIAL_DAC_POWER", INTEGER),                                                        // 117
    f("INITIAL_TEXT_STRING", STRING).mode(1).edition(X),                                    // 118
    f("INTERP_FREQ_INCREMENT", INTEGER).no_item(),                                          // 119
    f("INTER_FLEET_CALLS_ENABLED", CHECK_BOX).mode(1).edition(X),                           // 120
    f("INTER_FLEET_GRP_CALL_ENABLE", CHECK_BOX).mode(1).edition(X),                         // 121
    f("INTER_PREFIX_CALLS_ENABLED", CHECK_BOX).mode(1).edition(X),                          // 122
    f("IN_CALL_ALERT_TONE_OFFSET", INTEGER).mode(1).from(2).edition(X),                     // 123
    f("KCP", INTEGER).no_item(),                                                            // 124
    f("KEYPAD_LOCK", CHECK_BOX).mode(1).edition(X | O),                                     // 125
    f("LENGTH_OF_AREA", INTEGER).mode(1).below(6).edition(D),                               // 126
    f("LENGTH_OF_ZONE", INTEGER).mode(1).below(6).edition(D),                               // 127
    f("LINK_ESTABLISH_TIMER", FIXED_POINT).mode(1).from(4).edition(X),                      // 128
    f("LMVOTE", INTEGER).mode(1).from(6).edition(D),                                        // 129
    f("LOWEST_CALLABLE_UNIT_NUMBER", INTEGER).mode(1).edition(X),                           // 130
    f("LOWEST_CHANNEL_NUMBER", INTEGER).mode(1).edition(D),                                 // 131
    f("LOWEST_SYSTEM_CHANNEL_NO", INTEGER).mode(1).from(6).edition(D),                      // 132
    f("LOW_POWER_DISPATCHER", CHECK_BOX).mode(1),                                           // 133
    f("LOW_POWER_LEVEL", INTEGER),                                                          // 134
    f("MAINT_TELEGRAMS_NPD_CALLS", CHECK_BOX).mode(1).from(4).edition(X),                   // 135
    f("MAP27_BAUD_RATE", CHOICE).mode(1).from(4).edition(X),                                // 136
    f("MAP27_LINK_ACTIVITY_COUNT", INTEGER).mode(1).from(4).edition(X),                     // 137
    f("MAP27_LINK_ACTIVITY_TIMER", INTEGER).mode(1).from(4).edition(X),                     // 138
    f("MAP27_MAX_RETRIES", INTEGER).mode(1).from(4).edition(X),                             // 139
    f("MAP_27_INTERFACE_ENABLED", CHECK_BOX).mode(1).from(4).edition(X),                    // 140
    f("MCP", INTEGER).no_item(),                                                            // 141
    f("MEP", INTEGER).mode(1).from(6).edition(D),                                           // 142
    f("MINIMUM_ALERT_TONE_LEVEL", INTEGER).mode(1).from(2),                                 // 143
    f("MINIMUM_AUDIO_VOLUME", INTEGER),                                                     // 144
    f("MINIMUM_DTMF_TONE_DURATION", FIXED_POINT).mode(1).from(2).edition(X | O),            // 145
    f("MIN_DTMF_INTERTONE_DURATION", FIXED_POINT).mode(1).from(2).edition(X | O),           // 146
    f("MIN_IN_CALL_ALERT_TONE", INTEGER).mode(1).from(2).edition(X),                        // 147
    f("MODEL_NUMBER_IDENTIFIER", STRING),                                                   // 148
    f("MPT1327_GROUP_IDENT", SUM).below(0),                                                 // 149
    f("MPT1327_GROUP_PREFIX", SUM).below(0),                                                // 150
    f("MPT1327_OWN_IDENT", SUM).mode(1).edition(X),                                         // 151
    f("MPT1327_OWN_PREFIX", SUM).mode(1).edition(X),                                        // 152
    f("MPTCONVENTIONAL_PERSONALITY", TABLE).from(7),                                        // 153
    f("NC1_CONTINUOUS", INTEGER).mode(1).edition(D),                                        // 154
    f("NC1_TIME_SHARED", INTEGER).mode(1).edition(D),                                       // 155
    f("NC2_CONTINUOUS", INTEGER).mode(1).edition(D),                                        // 156
    f("NC2_TIME_SHARED", INTEGER).mode(1).edition(D),                                       // 157
    f("ND1", INTEGER).mode(1).edition(D),                                                   // 158
    f("ND2", INTEGER).mode(1).edition(D),                                                   // 159
    f("NDD_FIELD_LENGTH", INTEGER).from(5).column(4),                                       // 160
    f("NDD_NETWORK", CHOICE).from(6).column(1),                                             // 161
    f("NDD_PRIORITY", INTEGER).from(5).column(0),                                           // 162
    f("NDD_SAMPLE_DURATION", FIXED_POINT).mode(1).from(5).edition(D),                       // 163
    f("NDD_SPARE", INTEGER).from(5).column(3),                                              // 164
    f("NDD_SUBFIELD", INTEGER).from(5).column(2),                                           // 165
    f("NE", INTEGER).mode(1).edition(D),                                                    // 166
    f("NETWORK_DATA_LA", INTEGER).from(6).column(2),                                        // 167
    f("NETWORK_DATA_LZ", INTEGER).from(6).column(3),                                        // 168
    f("NETWORK_DATA_OPERATOR", INTEGER).from(6).column(1),                                  // 169
    f("NETWORK_DATA_TYPE", CHOICE).from(6).column(0),                                       // 170
    f("NETWORK_DIALLING_PLAN", RADIO_GROUP).mode(1).edition(D).callback(CB::on_dialling_plan),  // 171
    f("NETWORK_OPERATOR_ID_B", BINARY_BYTE).mode(1).below(6).edition(D).callback(CB::on_config_byte),  // 172
    f("NETWORK_OPERATOR_ID_H", HEX_BYTE).mode(1).below(6).edition(D).callback(CB::on_config_byte),  // 173
    f("NETWORK_PROGRAMMER_DATA", TABLE).mode(1).from(5).edition(D),                         // 174
    f("NETWORK_TYPE", RADIO_GROUP).mode(1).below(6).edition(D),                             // 175
    f("NI", INTEGER).mode(1).edition(D),                                                    // 176
    f("NPD_CALLS", CHECK_BOX).mode(1).from(4).edition(X),                                   // 177
    f("NPD_TR", FIXED_POINT).mode(1).from(4).edition(X),                                    // 178
    f("NPD_TU", INTEGER).mode(1).from(4).edition(X),                                        // 179
    f("NPD_TU_ENABLED", CHECK_BOX).mode(1).from(4).edition(X).enables(179),                 // 180
    f("NR", INTEGER).mode(1).edition(D),                                                    // 181
    f("NS", INTEGER).mode(1).from(5).edition(D),                                            // 182
    f("NT", INTEGER).mode(1).edition(D),                                                    // 183
    f("NVOTE", INTEGER).mode(1).from(6).edition(D),                                         // 184
    f("NV_CONTINUOUS", INTEGER).mode(1).edition(D),                                         // 185
    f("NV_TIME_SHARED", INTEGER).mode(1).edition(D),                                        // 186
    f("NW", INTEGER).mode(1).edition(D),                                                    // 187
    f("NX1_CONTINUOUS", INTEGER).mode(1).edition(D),                                        // 188
    f("NX1_TIME_SHARED", INTEGER).mode(1).edition(D),                                       // 189
    f("NX2_CONTINUOUS", INTEGER).mode(1).edition(D),                                        // 190
    f("NX2_TIME_SHARED", INTEGER).mode(1).edition(D),                                       // 191
    f("NZ1", INTEGER).mode(1).edition(D),                                                   // 192
    f("NZ2", INTEGER).mode(1).edition(D),                                                   // 193
    f("OACSU_IMITATE_ENABLE", CHOICE).mode(1).edition(X),                                   // 194
    f("OPEN_CHANNEL_CLEARDOWN_MODE", CHOICE).mode(1).from(7).edition(X),                    // 195
    f("OPEN_CHANNEL_MODE", CHOICE).mode(1).from(7).edition(X).callback(CB::on_open_channel_mode),  // 196
    f("OSCILLATORWARPWORD", INTEGER),                                                       // 197
    f("OVERWRITE_CIA_STACK", CHECK_BOX).mode(1),                                            // 198
    f("OVERWRITE_DATA_STACK", CHECK_BOX).mode(1),                                           // 199
    f("OWN_FLEET_GROUP_NUMBER", INTEGER).mode(1).edition(X),                                // 200
    f("OWN_FLEET_INDIVIDUAL_NUMBER", INTEGER).mode(1).edition(X).callback(CB::on_own_number),  // 201
    f("OWN_GROUP_CALLABLE", CHOICE).from(6).column(0),                                      // 202
    f("OWN_GROUP_FLEET", INTEGER).edition(X).column(2),                                     // 203
    f("OWN_GROUP_GROUP", INTEGER).column(3),                                                // 204
    f("OWN_GROUP_NUMBERS", TABLE).mode(1).callback(CB::on_own_group_numbers),               // 205
    f("OWN_GROUP_PREFIX", INTEGER).edition(X).column(1),                                    // 206
    f("OWN_PREFIX", INTEGER).mode(1).edition(X).callback(CB::on_own_number),                // 207
    f("OWN_UNIT_NUMBER", INTEGER).mode(1).edition(X).callback(CB::on_own_number),           // 208
    f("PABX_CALLS_ENABLED", CHECK_BOX).mode(1).edition(X),                                  // 209
    f("PA_BIAS_VOLTAGE", INTEGER),                                                          // 210
    f("PA_BIAS_VOLTAGE2", INTEGER),                                                         // 211
    f("PA_VOLTAGE_LIMIT", INTEGER).no_item(),                                               // 212
    f("PERSONALITY_DENOMINATOR", STRING).from(7).edition(X).column(0),                      // 213
    f("PERSONALITY_TYPE", RADIO_GROUP).from(7),                                             // 214
    f("PIP_DTMF_INTERTONE_DURATION", FIXED_POINT).mode(2).edition(X),                       // 215
    f("PIP_DTMF_OVERDIALING", CHECK_BOX).mode(2).from(2).edition(X).callback(CB::on_pip_dtmf_overdialing),  // 216
    f("PIP_MIN_DTMF_TONE_DURATION", FIXED_POINT).mode(2).edition(X),                        // 217
    f("PREFERENTIAL_HUNT", CHOICE).mode(1).from(5).edition(D),                              // 218
    f("PREFERENTIAL_NDD", TABLE).mode(1).from(5).edition(D),                                // 219
    f("PRESERVE_VOTE_LIST", CHOICE).mode(1).edition(D),                                     // 220
    f("PRIORITY_CALLS_ENABLED", CHECK_BOX).mode(1).edition(X),                              // 221
    f("PSTN_CALLS_ENABLED", CHECK_BOX).mode(1).edition(X),                                  // 222
    f("PTT_INIT_CALLS", CHECK_BOX).mode(1).from(2).edition(X),                              // 223
    f("RADIO_AUDIO_VOLUME", INTEGER),                                                       // 224
    f("RADIO_CONFIG_BYTE1_4A", HEX_BYTE).mode(1).from(5).edition(D).callback(CB::on_config_byte),  // 225
    f("RADIO_CONFIG_BYTE1_B_4A", BINARY_BYTE).mode(1).from(5).edition(D).callback(CB::on_config_byte),  // 226
    f("RADIO_CONFIG_BYTE2_4A", HEX_BYTE).mode(1).from(5).edition(D).callback(CB::on_config_byte),  // 227
    f("RADIO_CONFIG_BYTE2_B_4A", BINARY_BYTE).mode(1).from(5).edition(D).callback(CB::on_config_byte),  // 228
    f("RADIO_CONFIG_BYTE3_4A", HEX_BYTE).mode(1).from(5).edition(D).callback(CB::on_config_byte),  // 229
    f("RADIO_CONFIG_BYTE3_B_4A", BINARY_BYTE).mode(1).from(5).edition(D).callback(CB::on_config_byte),  // 230
    f("RADIO_CONFIG_BYTE4_4A", HEX_BYTE).mode(1).from(5).edition(D).callback(CB::on_config_byte),  // 231
    f("RADIO_CONFIG_BYTE4_B_4A", BINARY_BYTE).mode(1).from(5).edition(D).callback(CB::on_config_byte),  // 232
    f("RADIO_CONFIG_BYTE5_4A", HEX_BYTE).mode(1).from(5).edition(D).callback(CB::on_config_byte),  // 233
    f("RADIO_CONFIG_BYTE5_B_4A", BINARY_BYTE).mode(1).from(5).edition(D).callback(CB::on_config_byte),  // 234
    f("RADIO_PROMPT_LANGUAGE", CHOICE).mode(1).edition(X),                                  // 235
    f("REFERENCE_ATTENUATOR", INTEGER),                                                     // 236
    f("REGISTRATION_INFO", INTEGER).mode(1).below(5).edition(D),                            // 237
    f("REGISTRATION_ON_POWERUP", CHECK_BOX).mode(1).edition(D),                             // 238
    f("RSSI_L0_LEVEL_4B", INTEGER).from(5).edition(X),                                      // 239
    f("RSSI_L1_LEVEL_4B", INTEGER).from(5).edition(X),                                      // 240
    f("RSSI_L2_LEVEL_4B", INTEGER).from(5).edition(X),                                      // 241
    f("RSSI_MARGIN_LEVEL_LM1", INTEGER).mode(1).from(5).edition(D),                         // 242
    f("RSSI_MARGIN_LEVEL_LM2", INTEGER).mode(1).from(5).edition(D),                         // 243
    f("RSSI_MARGIN_LEVEL_LM3", INTEGER).mode(1).from(5).edition(D),                         // 244
    f("RSSI_MARGIN_LEVEL_LM4", INTEGER).mode(1).from(5).edition(D),                         // 245
    f("RSSI_THRESHOLD_L0", INTEGER),                                                        // 246
    f("RSSI_THRESHOLD_L0_MODE", CHOICE).mode(1).edition(D),                                 // 247
    f("RSSI_THRESHOLD_L1", INTEGER),                                                        // 248
    f("RSSI_THRESHOLD_L2", INTEGER),                                                        // 249
    f("RX_BASE_FREQ", FREQUENCY).mode(1).edition(D),                                        // 250
    f("SELECT_5_DEVIATION", INTEGER),                                                       // 251
    f("SERIAL_NUMBER", STRING).edition(D | X | N),                                          // 252
    f("SHORTFORM_ALPHNUM_NAME_SIZE", INTEGER).mode(1).from(7).callback(CB::on_shortform_name_size),  // 253
    f("SHORTFORM_DIALLING_ENABLED", CHECK_BOX).mode(1).edition(X),                          // 254
    f("SHORTFORM_DIAL_STRING_SIZE", INTEGER).mode(1).from(7).callback(CB::on_shortform_dial_size),  // 255
    f("SHORTFORM_ENHANCED_ENABLED", NONE).mode(1).edition(X),                               // 256
    f("SHORT_ADDRESSING_PABX_CALLS", CHECK_BOX).mode(1).edition(D),                         // 257
    f("SHORT_DATA_CALLS", CHECK_BOX).mode(1).from(4).edition(X),                            // 258
    f("SHORT_DATA_DISPLAY_MODE", INTEGER).mode(1).from(4).edition(X),                       // 259
    f("SQUELCH_ATTENUATOR", INTEGER).no_item(),                                             // 260
    f("STATUS_CALLS_ENABLED", CHECK_BOX).mode(1).edition(X),                                // 261
    f("STATUS_RELATED_TEXT", CHECK_BOX).mode(1).edition(X),                                 // 262
    f("SUPPRESS_COMPREHENSIVE_HUNT", CHECK_BOX).mode(1).edition(D),                         // 263
    f("SUPPRESS_PABX_LEAD_DIGIT", CHECK_BOX).mode(1).edition(D),                            // 264
    f("SYNCH_PATTERN_TYPE", CHOICE).mode(1).edition(D),                                     // 265
    f("TA", INTEGER).mode(1).edition(D),                                                    // 266
    f("TALK_AROUND", CHECK_BOX).edition(X),                                                 // 267
    f("TB", INTEGER).mode(1).edition(D),                                                    // 268
    f("TC", INTEGER).mode(1).edition(D),                                                    // 269
    f("TD", INTEGER).mode(1).edition(D),                                                    // 270
    f("TELEPHONE_RING_TONE", CHOICE).mode(1).edition(X),                                    // 271
    f("TEXT_INCOMMING", STRING).column(0),                                                  // 272
    f("TEXT_OUTGOING", STRING).column(1),                                                   // 273
    f("TEXT_RELATED_STATUS", TABLE).mode(1),                                                // 274
    f("TGG", INTEGER).mode(1).edition(X),                                                   // 275
    f("TGI", INTEGER).mode(1).edition(X),                                                   // 276
    f("TH", INTEGER).mode(1).from(5).edition(D),                                            // 277
    f("TI", INTEGER).mode(1).edition(D),                                                    // 278
    f("TJ", INTEGER).mode(1).edition(D),                                                    // 279
    f("TL", INTEGER).mode(1).from(5).edition(D),                                            // 280
    f("TN", INTEGER).mode(1).edition(D),                                                    // 281
    f("TP", INTEGER).mode(1).edition(D),                                                    // 282
    f("TRANSMIT_TIMEOUT_TIMER", INTEGER).mode(2),                                           // 283
    f("TS", INTEGER).mode(1).edition(D),                                                    // 284
    f("TSC_ABB_DIAL_ENABLE", CHECK_BOX).mode(1).edition(D).enables(286),                    // 285
    f("TSC_ABB_DIAL_LIMIT", INTEGER).mode(1).edition(D),                                    // 286
    f("TT", INTEGER).mode(1).edition(D),                                                    // 287
    f("TVOTE", INTEGER).mode(1).from(5).edition(D),                                         // 288
    f("TW", INTEGER).mode(1).edition(D),                                                    // 289
    f("TWO_THREE_DIGIT_GROUP_DIAL", INTEGER).mode(1).edition(X),                            // 290
    f("TWO_THREE_DIGIT_INDIV_DIAL", INTEGER).mode(1).edition(X),                            // 291
    f("TX_BASE_FREQ", FREQUENCY).mode(1).edition(D),                                        // 292
    f("TX_HIGH_BATTERY_THRESHOLD", INTEGER),                                                // 293
    f("TX_LOW_BATTERY_THRESHOLD", INTEGER),                                                 // 294
    f("TX_POWER_LEVEL", CHOICE).mode(1).edition(X),                                         // 295
    f("USER_ABSENT_MODE_ENABLE", CHECK_BOX).mode(1).edition(D),                             // 296
    f("VCO_ATTENUATOR", INTEGER).no_item(),                                                 // 297
}};

// Pairs of record numbers, {table, column}, grouped by table; each record written with column()
// appears here exactly once. mapped_column scans the pairs in this order and returns the first
// column of the table whose link() equals the asked column, so where two columns of one table
// share a link, the earlier pair wins. ACCESS_AUTH_IDENT (6) and ACCESS_AUTH_BIN (4) are both
// written with column(2), and IDENT is listed first. The DCONV_PERS detail rows use row() numbers
// equal to the CONV_PERS column() numbers, but only the columns are mapped here.
const std::array<FIELD_COLUMN_PAIR, 40> FIELD_COLUMN_MAP{{
    {3, 5},  // ACCESS_AUTHORISATION: ACCESS_AUTH_CLASS
    {3, 7},  // ACCESS_AUTHORISATION: ACCESS_AUTH_NETWORK
    {3, 6},  // ACCESS_AUTHORISATION: ACCESS_AUTH_IDENT
    {3, 4},  // ACCESS_AUTHORISATION: ACCESS_AUTH_BIN
    {58, 59},  // CONTROL_CHANNEL_LIST: CONTROL_CHANNEL_SHARED
    {58, 57},  // CONTROL_CHANNEL_LIST: CONTROL_CHANNEL_HOME
    {58, 56},  // CONTROL_CHANNEL_LIST: CONTROL_CHANNEL_CONTROL
    {44, 45},  // CHANNEL_FREQUENCY_PLAN: CHANNEL_FREQ_CHANNEL
    {44, 46},  // CHANNEL_FREQUENCY_PLAN: CHANNEL_FREQ_RX
    {44, 47},  // CHANNEL_FREQUENCY_PLAN: CHANNEL_FREQ_TX
    {219, 162},  // PREFERENTIAL_NDD: NDD_PRIORITY
    {219, 161},  // PREFERENTIAL_NDD: NDD_NETWORK
    {219, 165},  // PREFERENTIAL_NDD: NDD_SUBFIELD
    {219, 164},  // PREFERENTIAL_NDD: NDD_SPARE
    {219, 160},  // PREFERENTIAL_NDD: NDD_FIELD_LENGTH
    {174, 170},  // NETWORK_PROGRAMMER_DATA: NETWORK_DATA_TYPE
    {174, 169},  // NETWORK_PROGRAMMER_DATA: NETWORK_DATA_OPERATOR
    {174, 167},  // NETWORK_PROGRAMMER_DATA: NETWORK_DATA_LA
    {174, 168},  // NETWORK_PROGRAMMER_DATA: NETWORK_DATA_LZ
    {205, 202},  // OWN_GROUP_NUMBERS: OWN_GROUP_CALLABLE
    {205, 206},  // OWN_GROUP_NUMBERS: OWN_GROUP_PREFIX
    {205, 203},  // OWN_GROUP_NUMBERS: OWN_GROUP_FLEET
    {205, 204},  // OWN_GROUP_NUMBERS: OWN_GROUP_GROUP
    {26, 27},  // ANN_OWN_GROUP_NUMBERS: ANN_OWN_GROUP_PREFIX
    {26, 22},  // ANN_OWN_GROUP_NUMBERS: ANN_OWN_GROUP_FLEET
    {26, 25},  // ANN_OWN_GROUP_NUMBERS: ANN_OWN_GROUP_MINI
    {26, 24},  // ANN_OWN_GROUP_NUMBERS: ANN_OWN_GROUP_GROUP_NO
    {26, 23},  // ANN_OWN_GROUP_NUMBERS: ANN_OWN_GROUP_FLEET_TYPE
    {62, 73},  // CONVENTIONAL_PERSONALITIES: CONV_PERS_CHANNEL_NUMBER
    {62, 74},  // CONVENTIONAL_PERSONALITIES: CONV_PERS_RX
    {62, 76},  // CONVENTIONAL_PERSONALITIES: CONV_PERS_TX
    {62, 75},  // CONVENTIONAL_PERSONALITIES: CONV_PERS_RX_PL
    {62, 77},  // CONVENTIONAL_PERSONALITIES: CONV_PERS_TX_PL
    {274, 272},  // TEXT_RELATED_STATUS: TEXT_INCOMMING
    {274, 273},  // TEXT_RELATED_STATUS: TEXT_OUTGOING
    {153, 213},  // MPTCONVENTIONAL_PERSONALITY: PERSONALITY_DENOMINATOR
    {88, 55},  // DEALER_PROGRAMMER: CONTROL_CHANNEL_CATEGORY_4B
    {9, 2},  // ADDRESS_BOOK: ABK_SHORTFORM_NUMBER
    {9, 1},  // ADDRESS_BOOK: ABK_SHORTFORM_NAME
    {9, 0},  // ADDRESS_BOOK: ABK_RING_TONE
}};
