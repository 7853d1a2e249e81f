# Helpers shared by the project's CMakeLists files.

# Precompiled headers: each kind of target (library, test suite) precompiles the heavy system
# headers once per set of compile flags, and every later target with the same flags reuses that.
# The flags of a target follow from the imported packages it reaches (Qt modules bring their
# defines and -fPIC, GoogleTest its includes); the project's own libraries add none but src/.
option(TLM_PCH "Precompile the standard library, Qt and GoogleTest headers" ON)
set(TLM_PCH_STD <algorithm> <array> <cstdint> <cstring> <functional> <map> <memory> <optional>
  <string> <string_view> <utility> <vector>)
set(TLM_PCH_QT <QApplication> <QImage> <QKeyEvent> <QLabel> <QMouseEvent> <QPainter>
  <QPixmap> <QPushButton> <QTimer> <QWidget>)
set(TLM_PCH_TEST <gtest/gtest.h> <filesystem> <fstream> <set>)

# tlm_imported_deps(OUT TARGET): the sorted imported targets TARGET links, directly or not.
function(tlm_imported_deps out target)
  set(seen)
  set(imported)
  get_target_property(queue ${target} LINK_LIBRARIES)
  if(NOT queue)
    set(queue)
  endif()
  while(queue)
    list(POP_FRONT queue dep)
    if(dep IN_LIST seen)
      continue()
    endif()
    if(NOT TARGET ${dep})
      # An imported target of another folder: known by name alone.
      if(dep MATCHES "^[A-Za-z0-9_]+::[A-Za-z0-9_]+$")
        list(APPEND seen ${dep})
        list(APPEND imported ${dep})
      endif()
      continue()
    endif()
    list(APPEND seen ${dep})
    get_target_property(is_imported ${dep} IMPORTED)
    if(is_imported)
      list(APPEND imported ${dep})
    endif()
    get_target_property(next ${dep} INTERFACE_LINK_LIBRARIES)
    if(next)
      # Link-only entries carry no compile flags.
      list(FILTER next EXCLUDE REGEX "^\\$<LINK_ONLY:")
      list(APPEND queue ${next})
    endif()
  endwhile()
  list(SORT imported)
  set(${out} "${imported}" PARENT_SCOPE)
endfunction()

# tlm_precompile(TARGET KIND HEADERS...): TARGET precompiles HEADERS, or reuses the precompiled
# header of the first target of KIND with the same imported packages.
function(tlm_precompile target kind)
  if(NOT TLM_PCH)
    return()
  endif()
  tlm_imported_deps(deps ${target})
  # Qt Test defines the target's own folders on the command line, so each such target differs.
  if(Qt6::Test IN_LIST deps)
    list(APPEND deps ${target})
  endif()
  string(MAKE_C_IDENTIFIER "tlm_pch_${kind}_${deps}" key)
  get_property(owner GLOBAL PROPERTY ${key})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    set_property(GLOBAL PROPERTY ${key} ${target})
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# tlm_qt_headers(OUT TARGET): the Qt headers worth precompiling for what TARGET reaches.
function(tlm_qt_headers out target)
  tlm_imported_deps(deps ${target})
  set(headers)
  if(Qt6::Widgets IN_LIST deps)
    list(APPEND headers ${TLM_PCH_QT})
  endif()
  if(Qt6::Test IN_LIST deps)
    list(APPEND headers <QTest>)
  endif()
  set(${out} "${headers}" PARENT_SCOPE)
endfunction()

# tlm_sources(OUT RECURSE): the .cpp files of the current folder, and if RECURSE is true those of
# its subfolders too.
function(tlm_sources out recurse)
  if(recurse)
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  else()
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  set(${out} "${sources}" PARENT_SCOPE)
endfunction()

# tlm_library(NAME [WITH_SUBFOLDERS] DEPS...): a static library of every .cpp in the current
# folder (and its subfolders).
function(tlm_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WITH_SUBFOLDERS" "" "")
  tlm_sources(sources ${arg_WITH_SUBFOLDERS})
  set(deps ${arg_UNPARSED_ARGUMENTS})
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${deps})
    tlm_qt_headers(qt_headers ${name})
    tlm_precompile(${name} library ${TLM_PCH_STD} ${qt_headers})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${deps})
  endif()
endfunction()

# tlm_test_suite(NAME [WITH_SUBFOLDERS] [NO_DISCOVERY] DEPS...): one GoogleTest binary of every
# .cpp in the current folder (and its subfolders), each of its tests a ctest test unless
# NO_DISCOVERY leaves that to the caller.
function(tlm_test_suite name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "WITH_SUBFOLDERS;NO_DISCOVERY" "" "")
  tlm_sources(sources ${arg_WITH_SUBFOLDERS})
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${arg_UNPARSED_ARGUMENTS} GTest::gtest GTest::gmock
    GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TLM_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TLM_GAME_DIR="${TLM_GAME_DIR}")
  tlm_qt_headers(qt_headers ${name})
  tlm_precompile(${name} test ${TLM_PCH_STD} ${TLM_PCH_TEST} ${qt_headers})
  # Test code is glue around the libraries, which keep their optimisation: -O1 compiles it in a
  # third less time than -O2.
  target_compile_options(${name} PRIVATE $<$<CONFIG:RelWithDebInfo,Release>:-O1>)
  # GCC 12 forgets, for code read from a precompiled header, that it is a system header, and
  # then reports its known false alarms inside the standard library's string code where tests
  # join strings.
  if(TLM_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${name} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-restrict)
  endif()
  if(NOT arg_NO_DISCOVERY)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()

# tlm_fuzz_target(NAME SOURCE DEPS...): a fuzz entry point LLVMFuzzerTestOneInput in SOURCE.
# Always builds NAME_replay, which runs every file of fuzz/NAME/corpus and fuzz/NAME/crashers once
# (a ctest test); in the fuzz build it also builds NAME, the libFuzzer program.
function(tlm_fuzz_target name source)
  set(folders ${CMAKE_CURRENT_SOURCE_DIR}/corpus)
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/crashers)
    list(APPEND folders ${CMAKE_CURRENT_SOURCE_DIR}/crashers)
  endif()
  set(programs ${name}_replay)
  if(TLM_FUZZ_PROGRAMS)
    list(APPEND programs ${name})
  endif()
  foreach(program ${programs})
    add_executable(${program} ${source})
    target_include_directories(${program} PRIVATE ${PROJECT_SOURCE_DIR}/src)
    target_compile_definitions(${program} PRIVATE TLM_GAME_DIR="${TLM_GAME_DIR}")
    target_link_libraries(${program} PRIVATE ${ARGN})
    if(TARGET game_data)
      add_dependencies(${program} game_data)
    endif()
  endforeach()
  target_sources(${name}_replay PRIVATE ${PROJECT_SOURCE_DIR}/fuzz/replay_main.cpp)
  add_test(NAME fuzz_replay.${name} COMMAND ${name}_replay ${folders})
  set_tests_properties(fuzz_replay.${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  if(TLM_FUZZ_PROGRAMS)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  endif()
endfunction()
