#pragma once
// The network part of a trunked personality in small: the items and tables
// the network rules look up, reached through a TEST_CONTEXT. Field labels are
// the field names, so a box's list of fields can be read back.

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "codeplug/depend_list.h"
#include "codeplug/field_def.h"
#include "codeplug/network_items.h"
#include "codeplug/network_tables.h"
#include "codeplug/test_context.h"
#include "services/messages.h"
#include "support/scripted_port.h"

class NetworkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    MESSAGE_TABLE messages;
    // Caption, then after "|" the listed fields one a line.
    for (int n : {27, 30, 134}) messages[n] = "%s|";
    for (int n : {31, 133}) messages[n] = "%s|%s%s%s%s";
    for (int n : {114, 115, 122}) messages[n] = "m" + std::to_string(n);
    set_message_table(std::make_shared<const MESSAGE_TABLE>(messages));
    for (int f = 0; f < FIELD_COUNT; ++f)
      find_field_by_number(f)->label = std::string(find_field_by_number(f)->name);
    for (C_CODE* item : items()) context.trunked[item->get_id()] = item;
    invalid_field_list.clear();
    invalid_field_list.set_enabled(1);
  }
  void TearDown() override {
    set_message_table(nullptr);
    free_field_labels();
    invalid_field_list.clear();
    invalid_field_list.set_enabled(1);
  }

  std::vector<C_CODE*> items() {
    return {&type, &operator_id, &area,     &zone,     &home_zone, &home_network, &hunt, &low,
            &high, &sys_low,     &sys_high, &channels, &access,    &plan,         &data, &ndd};
  }
  std::vector<C_CP_TABLE*> tables() { return {&channels, &access, &plan, &data, &ndd}; }

  // Makes the table's rows anew with these cell values.
  static void fill(C_CP_TABLE& table, std::initializer_list<std::vector<long>> rows) {
    table.clear_rows();
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) table.create_row(r);
    table.set_row_count(static_cast<long>(rows.size()));
    int r = 0;
    for (const auto& row : rows) {
      for (int c = 0; c < static_cast<int>(row.size()); ++c) table.set_cell_value(row[c], r, c);
      ++r;
    }
  }

  // Every raw value of the personality: items, counts and cells.
  std::vector<int> raws() {
    std::vector<int> all;
    for (C_CODE* item : items())
      if (auto* v = dynamic_cast<C_CODE_VALUE*>(item)) all.push_back(v->raw_value());
    for (C_CP_TABLE* t : tables()) {
      all.push_back(t->row_count_item()->raw_value());
      for (int r = 0; r < t->get_row_count(); ++r)
        for (int c = 0; c < t->columns(); ++c)
          all.push_back(dynamic_cast<C_CODE_VALUE*>(t->cell(r, c))->raw_value());
    }
    return all;
  }

  // The field a box was about and the fields it listed, by name.
  std::string boxed_field() const {
    if (port.boxes.empty()) return "";
    const std::string& text = port.boxes.back().text;
    return text.substr(0, text.find('|'));
  }
  std::vector<std::string> listed() const {
    std::vector<std::string> names;
    if (port.boxes.empty()) return names;
    const std::string& text = port.boxes.back().text;
    std::istringstream lines(text.substr(text.find('|') + 1));
    for (std::string line; std::getline(lines, line);)
      if (!line.empty()) names.push_back(line);
    return names;
  }

  TEST_CONTEXT context;
  SCRIPTED_PORT port;
  C_CODE_NETWORK_TYPE type{&context, F_NETWORK_TYPE, 0, 255, 1, 0xFF};
  C_CODE_OPERATOR_ID operator_id{&context, F_NETWORK_OPERATOR_ID_H, 1, 0xFF};
  C_CODE_AREA_LENGTH area{&context, F_LENGTH_OF_AREA, 1, 0xFF};
  C_CODE_AREA_LENGTH zone{&context, F_LENGTH_OF_ZONE, 1, 0xFF};
  C_CODE_HOME_ZONE home_zone{&context, F_HOME_ZONE, 1, 0xFFFF};
  C_CODE_NETWORK_NO home_network{&context, F_HOME_NETWORK, 0, 11, 1, 0xF0};
  C_CODE_PREFERENTIAL_HUNT hunt{&context, F_PREFERENTIAL_HUNT, 0, 2, -1, 0x0C};
  C_CODE_CHANNEL_LOW low{&context, F_LOWEST_CHANNEL_NUMBER, 1, 1023, 1, 0xFFFF};
  C_CODE_CHANNEL_HIGH high{&context, F_HIGHEST_CHANNEL_NUMBER, 1, 1023, 1, 0xFFFF};
  C_CODE_SYS_CHANNEL_LOW sys_low{&context, F_LOWEST_SYSTEM_CHANNEL_NO, 1, 1023, 1, 0xFFFF};
  C_CODE_SYS_CHANNEL_HIGH sys_high{&context, F_HIGHEST_SYSTEM_CHANNEL_NO, 1, 1023, 1, 0xFFFF};

  // The count items of the table sections, with their ranges.
  C_CODE_BYTE channel_count{&context, NO_FIELD, 1, 48, 1, 0xFF};
  C_CODE_BYTE access_count{&context, NO_FIELD, 0, 48, 1, 0xFF};
  C_CODE_BYTE plan_count{&context, NO_FIELD, 1, 32, 1, 0xFF};
  C_CODE_BYTE data_count{&context, NO_FIELD, 1, 12, 1, 0xFF};
  C_CODE_BYTE ndd_count{&context, NO_FIELD, 0, 255, 1, 0xFF};
  C_TBL_CONTROL_CHANNEL channels{&context, &channel_count};
  C_TBL_ACCESS_AUTH access{&context, &access_count};
  C_TBL_FREQ_PLAN plan{&context, &plan_count};
  C_TBL_NETWORK_DATA data{&context, &data_count};
  C_TBL_NDD ndd{&context, &ndd_count};
};
