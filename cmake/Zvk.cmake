# Helpers shared by every folder of the suite.
#
# A folder's logic builds a library that does not link Qt Widgets; its windows sit in the
# folder's windows/ and build a second library, <name>_windows:
#
#   zvk_folder(zvk_billing_shell LIBS zvk_billing_data zvk_common
#              WINDOWS_LIBS zvk_billing_widgets zvk_velnod)
#
# zvk_check_logic_targets(), called once all folders are configured, refuses every logic
# library and logic test that links Qt Widgets or a window library, directly or through
# another library.
include(GoogleTest)

# Qt modules that bring widgets with them.
set(ZVK_WIDGET_TARGETS Qt6::Widgets Qt6::PrintSupport Qt6::Charts Qt6::OpenGLWidgets)

# zvk_existing_targets(<out> <lib>...)
# The libraries as given; a name of the suite's own (zvk_...) or a namespaced name (Qt6::...)
# that is no target stops the configuration, so a misspelt library is never dropped silently.
function(zvk_existing_targets out)
  foreach(lib IN LISTS ARGN)
    if(NOT TARGET ${lib} AND (lib MATCHES "^zvk_" OR lib MATCHES "::"))
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}: no library named '${lib}'"
                          " (misspelt, or its folder is configured later)")
    endif()
  endforeach()
  set(${out} ${ARGN} PARENT_SCOPE)
endfunction()

function(zvk_register_target name windows)
  set_property(TARGET ${name} PROPERTY ZVK_WINDOWS ${windows})
  set_property(GLOBAL APPEND PROPERTY ZVK_TARGETS ${name})
endfunction()

# zvk_library(<name> SOURCES ... [LIBS ...] [WINDOWS] [OBJECT])
# A static library (OBJECT: an object library, whose objects join what links it). Without
# WINDOWS it is a logic library. A library without sources is an interface library.
function(zvk_library name)
  cmake_parse_arguments(ARG "WINDOWS;OBJECT" "" "SOURCES;LIBS" ${ARGN})
  zvk_existing_targets(libs ${ARG_LIBS})
  list(FILTER ARG_SOURCES INCLUDE REGEX "\\.cpp$")
  if(NOT ARG_SOURCES)
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${libs})
  else()
    if(ARG_OBJECT)
      add_library(${name} OBJECT ${ARG_SOURCES})
    else()
      add_library(${name} STATIC ${ARG_SOURCES})
    endif()
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${libs})
  endif()
  if(ARG_WINDOWS)
    zvk_register_target(${name} TRUE)
  else()
    zvk_register_target(${name} FALSE)
  endif()
endfunction()

# zvk_glob_library(<name> [LIBS ...] [WINDOWS] [OBJECT])
# zvk_library of every .cpp in the calling folder.
function(zvk_glob_library name)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  zvk_library(${name} SOURCES ${srcs} ${ARGN})
endfunction()

# zvk_folder(<name> [LIBS ...] [WINDOWS_LIBS ...])
# The logic library <name> of the calling folder's .cpp files, and, when the folder has a
# windows/ folder, the window library <name>_windows of its .cpp files, which links <name>.
function(zvk_folder name)
  cmake_parse_arguments(ARG "" "" "LIBS;WINDOWS_LIBS" ${ARGN})
  zvk_glob_library(${name} LIBS ${ARG_LIBS})
  set(windows_dir ${CMAKE_CURRENT_SOURCE_DIR}/windows)
  if(IS_DIRECTORY ${windows_dir})
    file(GLOB srcs CONFIGURE_DEPENDS ${windows_dir}/*.cpp ${windows_dir}/*.h)
    zvk_library(${name}_windows WINDOWS SOURCES ${srcs} LIBS ${name} ${ARG_WINDOWS_LIBS})
  endif()
endfunction()

# zvk_test(<folder> SOURCES ... [LIBS ...] [WINDOWS [SCREEN <width>x<height>]] [POSTGRES] [BOTH_ENGINES])
# One test executable per source folder, named test_<folder with _ for / and ->, labelled
# <folder>. Each test case runs as its own ctest test, offscreen, so they run in parallel;
# the executable runs once more whole, in one process, as the test <target>.whole (labelled
# <folder> and "whole"), so that state one test leaves behind for the next is found.
# A logic test runs under a QGuiApplication and may link no window library; WINDOWS tests
# (the folders of windows) get a QApplication and the guard against modal windows left open,
# and with SCREEN an offscreen screen of that size (the default one is 800 x 800).
# Tests of billing/ and common/ start every test with their program-wide values as at start.
# POSTGRES tests get a local PostgreSQL cluster of their program (tests/support/
# servidorpostgres.h), started once before them and stopped after them. BOTH_ENGINES tests
# (POSTGRES too) run twice, the second time, named <test>/PostgreSQL, with their databases on
# that cluster (tests/support/motores.h).
function(zvk_test folder)
  cmake_parse_arguments(ARG "WINDOWS;POSTGRES;BOTH_ENGINES" "SCREEN" "SOURCES;LIBS" ${ARGN})
  zvk_existing_targets(libs ${ARG_LIBS})
  string(REPLACE "/" "_" flat ${folder})
  string(REPLACE "-" "_" flat ${flat})
  set(target test_${flat})
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  if(ARG_WINDOWS AND ARG_SCREEN)
    set(support zvk_test_support_windows_${ARG_SCREEN})
    if(NOT TARGET ${support})
      add_library(${support} STATIC ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp
                                    ${PROJECT_SOURCE_DIR}/tests/support/modal.cpp)
      target_compile_definitions(${support} PRIVATE ZVK_TEST_WINDOWS ZVK_TEST_SCREEN="${ARG_SCREEN}")
      target_link_libraries(${support} PUBLIC zvk_test_support Qt6::Widgets)
      zvk_register_target(${support} TRUE)
    endif()
    target_link_libraries(${target} PRIVATE ${support} ${libs})
    zvk_register_target(${target} TRUE)
  elseif(ARG_WINDOWS)
    target_link_libraries(${target} PRIVATE zvk_test_support_windows ${libs})
    zvk_register_target(${target} TRUE)
  else()
    target_link_libraries(${target} PRIVATE zvk_test_support_main ${libs})
    zvk_register_target(${target} FALSE)
  endif()
  # The program-wide values of the folder's program are put back before every test.
  if(folder MATCHES "^billing")
    target_link_libraries(${target} PRIVATE zvk_test_reset_billing)
  elseif(folder MATCHES "^common")
    target_link_libraries(${target} PRIVATE zvk_test_reset_common)
  endif()
  set(fixture)
  if(ARG_BOTH_ENGINES)
    set(ARG_POSTGRES TRUE)
  endif()
  if(ARG_POSTGRES)
    add_test(NAME ${target}.postgres_start COMMAND zvk_test_postgres arrancar $<TARGET_FILE:${target}>)
    add_test(NAME ${target}.postgres_stop COMMAND zvk_test_postgres parar $<TARGET_FILE:${target}>)
    set_tests_properties(${target}.postgres_start PROPERTIES FIXTURES_SETUP ${target}_postgres LABELS ${folder})
    set_tests_properties(${target}.postgres_stop PROPERTIES FIXTURES_CLEANUP ${target}_postgres LABELS ${folder})
    set(fixture FIXTURES_REQUIRED ${target}_postgres)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES LABELS ${folder} ENVIRONMENT "QT_QPA_PLATFORM=offscreen" ${fixture}
    DISCOVERY_TIMEOUT 60)
  add_test(NAME ${target}.whole COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  # Every case one after the other: longer than any single case may take.
  set_tests_properties(${target}.whole PROPERTIES
    LABELS "${folder};whole" ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 900 ${fixture})
  # Every test once more with the fixtures' databases on the program's cluster (see
  # tests/support/motores.h); suites that name both engines themselves ran on both already.
  if(ARG_BOTH_ENGINES)
    gtest_discover_tests(${target}
      DISCOVERY_MODE PRE_TEST
      TEST_SUFFIX /PostgreSQL
      TEST_FILTER -Motores/*
      TEST_LIST ${target}_TESTS_POSTGRESQL
      PROPERTIES LABELS ${folder} ENVIRONMENT "ZVK_PRUEBAS_MOTOR=PostgreSQL" ${fixture}
      DISCOVERY_TIMEOUT 60)
    add_test(NAME ${target}.whole.postgresql COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
    set_tests_properties(${target}.whole.postgresql PROPERTIES
      LABELS "${folder};whole" ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ZVK_PRUEBAS_MOTOR=PostgreSQL" TIMEOUT 900
      ${fixture})
  endif()
endfunction()

# zvk_glob_test(<folder> [LIBS ...] [WINDOWS])
# The test executable of a folder from every .cpp in the calling tests folder.
function(zvk_glob_test folder)
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(srcs)
    zvk_test(${folder} SOURCES ${srcs} ${ARGN})
  endif()
endfunction()

# The chain of links from `target` to the first widget module or window library it reaches,
# or "" when there is none.
function(zvk_widget_path target out)
  set(visited)
  set(queue ${target})
  set(parent_of_${target} "")
  while(queue)
    list(POP_FRONT queue current)
    if(current IN_LIST visited)
      continue()
    endif()
    list(APPEND visited ${current})
    set(bad FALSE)
    if(current IN_LIST ZVK_WIDGET_TARGETS)
      set(bad TRUE)
    elseif(NOT current STREQUAL target)
      get_target_property(windows ${current} ZVK_WINDOWS)
      if(windows)
        set(bad TRUE)
      endif()
    endif()
    if(bad)
      set(path ${current})
      set(step ${current})
      while(NOT parent_of_${step} STREQUAL "")
        set(step ${parent_of_${step}})
        list(PREPEND path ${step})
      endwhile()
      list(JOIN path " -> " text)
      set(${out} "${text}" PARENT_SCOPE)
      return()
    endif()
    get_target_property(type ${current} TYPE)
    set(links)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND links ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND links ${interface})
    endif()
    foreach(link IN LISTS links)
      # $<LINK_ONLY:X> and the like name X; other generator expressions name no target.
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" link "${link}")
      if(link MATCHES "^\\$<" OR NOT TARGET ${link})
        continue()
      endif()
      get_target_property(aliased ${link} ALIASED_TARGET)
      if(aliased)
        set(link ${aliased})
      endif()
      if(NOT link IN_LIST visited AND NOT DEFINED parent_of_${link})
        set(parent_of_${link} ${current})
        list(APPEND queue ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Stops the configuration when a logic library or logic test links widgets.
function(zvk_check_logic_targets)
  get_property(targets GLOBAL PROPERTY ZVK_TARGETS)
  set(faults)
  foreach(target IN LISTS targets)
    get_target_property(windows ${target} ZVK_WINDOWS)
    if(NOT windows)
      zvk_widget_path(${target} path)
      if(path)
        list(APPEND faults "  ${path}")
      endif()
    endif()
  endforeach()
  if(faults)
    list(JOIN faults "\n" text)
    message(FATAL_ERROR "Logic that links widgets (move the window code into windows/):\n${text}")
  endif()
endfunction()
