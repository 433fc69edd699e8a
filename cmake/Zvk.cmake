# Helpers shared by every folder of the suite.
include(GoogleTest)

# zvk_library(<name> SOURCES ... [LIBS ...])
# A static library of plain code, linked into the programs that use it.
function(zvk_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
endfunction()

# zvk_test(<folder> SOURCES ... [LIBS ...])
# One test executable per source folder, named test_<folder with _ for />, labelled <folder>.
# Each test case runs as its own ctest test, offscreen, so they run in parallel.
function(zvk_test folder)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  string(REPLACE "/" "_" flat ${folder})
  string(REPLACE "-" "_" flat ${flat})
  set(target test_${flat})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${target} PRIVATE zvk_test_support ${ARG_LIBS})
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${folder} ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
