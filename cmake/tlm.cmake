# Helpers shared by the project's CMakeLists files.

# tlm_library(NAME DEPS...): a static library of every .cpp in the current folder.
function(tlm_library name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARGN})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARGN})
  endif()
endfunction()

# tlm_test_suite(NAME DEPS...): one GoogleTest binary of every .cpp in the current folder.
function(tlm_test_suite name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARGN} GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    TLM_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TLM_GAME_DIR="${TLM_GAME_DIR}")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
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
