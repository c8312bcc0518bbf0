/*
 * Default bodies for the C_CODE virtuals. The string and value accessors, the setters and
 * copy_from stop in fatal_error, each with its own code. The checks answer invalid, the ranges,
 * read and write do nothing, and size, column id and column count are 0 or NO_FIELD. A derived
 * item overrides only what it supports.
 */
#include "codeplug/c_code.h"

#include "services/fatal_error.h"

std::string C_CODE::get_cell_string(int, int) { fatal_error("c_code", 1147); }
std::string C_CODE::get_string() { fatal_error("c_code", 1146); }
long C_CODE::get_cell_value(int, int) { fatal_error("c_code", 1145); }
long C_CODE::get_value() { fatal_error("c_code", 1144); }
void C_CODE::set_cell_string(std::string_view, int, int) { fatal_error("c_code", 1151); }
void C_CODE::set_string(std::string_view) { fatal_error("c_code", 1150); }
void C_CODE::set_cell_value(long, int, int) { fatal_error("c_code", 1149); }
void C_CODE::set_value(long) { fatal_error("c_code", 1148); }
void C_CODE::copy_from(const C_CODE&) { fatal_error("c_code", 1173); }

// An item that overrides no check fails every one, whatever the arguments: each validate answers
// false and each check answers CHECK_INVALID.
bool C_CODE::validate_cell(int, int, int) { return false; }
bool C_CODE::validate_column(int, int) { return false; }
bool C_CODE::validate(int) { return false; }
CHECK_RESULT C_CODE::check_cell_string(std::string_view, int, int, int) { return CHECK_INVALID; }
CHECK_RESULT C_CODE::check_string(std::string_view, int) { return CHECK_INVALID; }
CHECK_RESULT C_CODE::check_cell_value(long, int, int, int) { return CHECK_INVALID; }
CHECK_RESULT C_CODE::check_value(long, int) { return CHECK_INVALID; }
// min, max and step keep whatever the caller put in them.
void C_CODE::get_cell_range(long&, long&, long&, int, int, int) {}
void C_CODE::get_range(long&, long&, long&, int) {}
int C_CODE::get_column_id(int) { return NO_FIELD; }
void C_CODE::read(C_IMAGE_CURSOR&) {}
void C_CODE::write(C_IMAGE_CURSOR&) {}
int C_CODE::get_size(int) { return 0; }
