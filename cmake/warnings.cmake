# Warnings and sanitizers for every target of the project.
add_compile_options(-Wall -Wextra)
# The tree builds without a warning under g++ and clang; a new one, such as two
# same-named helpers of the test sources that share a unit, stops the build.
if(QPA_WERROR)
  add_compile_options(-Werror)
endif()

if(QPA_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

if(QPA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "QPA_FUZZ needs clang (libFuzzer)")
  endif()
  # Coverage for the libraries the fuzz targets link; the targets add -fsanitize=fuzzer.
  # Optimised as libFuzzer advises: unoptimised, every inline library call is
  # coverage of its own and an input runs several times slower.
  add_compile_options(-fsanitize=fuzzer-no-link -O1)
endif()
