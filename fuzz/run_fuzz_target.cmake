# Runs one fuzz target over its corpus and then about RUNS mutated inputs, and
# prints how many inputs it ran and how fast; libFuzzer's own log is shown only
# when the run fails.
#   cmake -D FUZZER=<program> -D RUNS=<n> -D FOUND=<folder> -D SEEDS=<folder>
#         -D ARTIFACTS=<prefix> -P run_fuzz_target.cmake
cmake_minimum_required(VERSION 3.25)

get_filename_component(name "${FUZZER}" NAME)

# libFuzzer counts the corpus it starts from (and an empty input) among its runs,
# and the runs it repeats to look for a leak.
file(GLOB corpus "${FOUND}/*" "${SEEDS}/*")
list(LENGTH corpus corpus_size)
math(EXPR runs "${RUNS} + ${corpus_size} + 2")

# The entropic schedule scans its list of rare features for every feature of
# every run, which costs these targets more than the input itself while a
# short run reaches the same coverage without it.
string(TIMESTAMP start "%s%f")
execute_process(
  COMMAND "${FUZZER}" -runs=${runs} -entropic=0 -timeout=60 -rss_limit_mb=2048
          "-artifact_prefix=${ARTIFACTS}" "${FOUND}" "${SEEDS}"
  RESULT_VARIABLE status
  OUTPUT_VARIABLE log
  ERROR_VARIABLE log)
string(TIMESTAMP end "%s%f")

if(NOT status EQUAL 0)
  message("${log}")
  message(FATAL_ERROR "${name} failed (${status}); the input that failed is kept as ${ARTIFACTS}*")
endif()

string(REGEX MATCH "#([0-9]+)[ \t]+INITED" found "${log}")
set(started ${CMAKE_MATCH_1})
string(REGEX MATCH "#([0-9]+)[ \t]+DONE" found "${log}")
set(done ${CMAKE_MATCH_1})
if(started STREQUAL "" OR done STREQUAL "")
  message("${log}")
  message(FATAL_ERROR "${name}: no run count in libFuzzer's log")
endif()

math(EXPR mutated "${done} - ${started}")
math(EXPR micros "${end} - ${start}")
if(micros LESS 1)
  set(micros 1)
endif()
math(EXPR tenths "(${micros} + 50000) / 100000")
math(EXPR whole "${tenths} / 10")
math(EXPR fraction "${tenths} % 10")
math(EXPR rate "${done} * 1000000 / ${micros}")
message("${name}: ${done} inputs (${mutated} mutated) in ${whole}.${fraction} s, ${rate}/s")
