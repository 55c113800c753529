# The fuzz targets, each with its sources and the libraries it links: read by the fuzzing
# build (fuzz/CMakeLists.txt), which makes a libFuzzer program of each, and by the ordinary
# build (tests/fuzz_corpus), which runs each over its corpus. The libraries themselves are
# the including build's.
set(TARVO_FUZZ_DIR ${CMAKE_CURRENT_LIST_DIR})

# The whole program, headless, driven by the fuzzer's bytes (also the soak's driver).
add_library(tarvo_whole_program_harness STATIC ${TARVO_FUZZ_DIR}/whole_program_harness.cpp)
target_include_directories(tarvo_whole_program_harness PUBLIC ${TARVO_FUZZ_DIR}/..)
target_link_libraries(tarvo_whole_program_harness PUBLIC tarvo_sheet tarvo_console_headless)

# The program's libraries.
set(tarvo_fuzz_parse_value_libs tarvo_oil)
set(tarvo_fuzz_format_value_libs tarvo_oil)
set(tarvo_fuzz_key_decoder_libs tarvo_console)
set(tarvo_fuzz_edit_line_libs tarvo_editor tarvo_console_headless)
set(tarvo_fuzz_whole_program_libs tarvo_whole_program_harness)
set(tarvo_fuzz_form_entry_libs tarvo_form)
# The command-line faces: tarvo-calc's library (its program left out), and the SQL functions
# registered in an in-process SQLite as loading the module registers them.
set(tarvo_fuzz_batch_reader_libs tarvo_cli_core)
set(tarvo_fuzz_blend_component_libs tarvo_cli_core)
file(GLOB tarvo_fuzz_sqlite_functions_sources ${TARVO_FUZZ_DIR}/../tools/tarvo-sqlite/*.cpp)
set(tarvo_fuzz_sqlite_functions_libs tarvo_cli_core SQLite::SQLite3)

set(TARVO_FUZZ_TARGETS parse_value format_value key_decoder edit_line whole_program form_entry
                       batch_reader blend_component sqlite_functions)
foreach(target IN LISTS TARVO_FUZZ_TARGETS)
  list(PREPEND tarvo_fuzz_${target}_sources ${TARVO_FUZZ_DIR}/${target}_fuzz.cpp)
endforeach()
