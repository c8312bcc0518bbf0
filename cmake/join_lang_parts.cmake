# Writes OUTPUT: a comment naming the parts, "format: 1", the KEY line, then
# each part as it stands. Run as cmake -DOUTPUT=... -DKEY=topics
# -DPARTS="a;b" -P join_lang_parts.cmake.
set(text "# Built from lang/en by the build; edit the parts, not this file.\n")
foreach(part IN LISTS PARTS)
  get_filename_component(name "${part}" NAME)
  string(APPEND text "#   ${name}\n")
endforeach()
string(APPEND text "format: 1\n${KEY}:\n")
foreach(part IN LISTS PARTS)
  file(READ "${part}" body)
  string(APPEND text "${body}")
  if(NOT body MATCHES "\n$")
    string(APPEND text "\n")
  endif()
endforeach()
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
