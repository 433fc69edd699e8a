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

# Libraries that `libs` names but that do not exist yet are left out, so a folder can name
# what it will use before the folders it builds on have landed.
function(zvk_existing_targets out)
  set(found)
  foreach(lib IN LISTS ARGN)
    if(TARGET ${lib} OR NOT lib MATCHES "^zvk_")
      list(APPEND found ${lib})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# zvk_glob_library(<name> [LIBS ...])
# A library of every .cpp in the calling folder; an interface library while there is none.
function(zvk_glob_library name)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  zvk_existing_targets(libs ${ARG_LIBS})
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(srcs)
    zvk_library(${name} SOURCES ${srcs} LIBS ${libs})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${libs})
  endif()
endfunction()

# zvk_glob_test(<folder> [LIBS ...])
# The test executable of a folder from every .cpp in the calling tests folder.
function(zvk_glob_test folder)
  cmake_parse_arguments(ARG "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  zvk_existing_targets(libs ${ARG_LIBS})
  if(srcs)
    zvk_test(${folder} SOURCES ${srcs} LIBS ${libs})
  endif()
endfunction()
