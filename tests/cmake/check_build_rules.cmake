# Configures one small project that uses cmake/Zvk.cmake and checks that the configuration
# is refused, with the expected words, or accepted.
#   cmake -DCASE=<case> -DZVK_SOURCE=<source> -DWORK=<folder> -DGENERATOR=<g> -P <this file>
set(targets_of_logic_links_widgets [[
zvk_library(zvk_totals SOURCES a.cpp LIBS Qt6::Core)
zvk_library(zvk_invoices SOURCES a.cpp LIBS zvk_totals Qt6::Widgets)]])
set(expect_logic_links_widgets "zvk_invoices -> Qt6::Widgets")

set(targets_of_logic_links_print_support [[
zvk_library(zvk_invoices SOURCES a.cpp LIBS Qt6::PrintSupport)]])
set(expect_logic_links_print_support "zvk_invoices -> Qt6::PrintSupport")

set(targets_of_logic_links_window_library [[
zvk_library(zvk_list_windows WINDOWS SOURCES a.cpp LIBS Qt6::Widgets)
zvk_library(zvk_fees SOURCES a.cpp LIBS Qt6::Core)
zvk_library(zvk_run SOURCES a.cpp LIBS zvk_fees zvk_list_windows)]])
set(expect_logic_links_window_library "zvk_run -> zvk_list_windows")

set(targets_of_logic_test_links_window_library [[
zvk_library(zvk_fees SOURCES a.cpp LIBS Qt6::Core)
zvk_library(zvk_fees_windows WINDOWS SOURCES a.cpp LIBS zvk_fees Qt6::Widgets)
zvk_test(fees SOURCES a.cpp LIBS zvk_fees_windows)]])
set(expect_logic_test_links_window_library "test_fees -> zvk_fees_windows")

set(targets_of_unknown_library [[
zvk_library(zvk_fees SOURCES a.cpp LIBS zvk_feez)]])
set(expect_unknown_library "no library named 'zvk_feez'")

set(targets_of_layout_that_keeps_apart [[
zvk_library(zvk_fees SOURCES a.cpp LIBS Qt6::Gui)
zvk_library(zvk_fees_windows WINDOWS SOURCES a.cpp LIBS zvk_fees Qt6::Widgets Qt6::PrintSupport)
zvk_test(fees SOURCES a.cpp LIBS zvk_fees)
zvk_test(fees/windows WINDOWS SOURCES a.cpp LIBS zvk_fees_windows)]])
set(expect_layout_that_keeps_apart "")

if(NOT DEFINED targets_of_${CASE})
  message(FATAL_ERROR "unknown case ${CASE}")
endif()
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/src)
file(WRITE ${WORK}/src/a.cpp "int zvk_sample() { return 0; }\n")
file(WRITE ${WORK}/src/CMakeLists.txt "cmake_minimum_required(VERSION 3.25)
project(BuildRules LANGUAGES CXX)
find_package(Qt6 REQUIRED COMPONENTS Core Gui Widgets PrintSupport)
include(${ZVK_SOURCE}/cmake/Zvk.cmake)
add_library(zvk_test_support_main INTERFACE)
add_library(zvk_test_support_windows INTERFACE)
${targets_of_${CASE}}
zvk_check_logic_targets()
")
execute_process(COMMAND ${CMAKE_COMMAND} -S ${WORK}/src -B ${WORK}/build -G ${GENERATOR}
                RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(expected "${expect_${CASE}}")
if(expected STREQUAL "")
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the configuration was refused:\n${out}${err}")
  endif()
else()
  if(result EQUAL 0)
    message(FATAL_ERROR "the configuration was accepted; expected a refusal naming '${expected}'")
  endif()
  # CMake wraps long messages: compare with the white space folded.
  string(REGEX REPLACE "[ \t\r\n]+" " " flat "${err}")
  string(FIND "${flat}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "refused, but without '${expected}':\n${err}")
  endif()
endif()
