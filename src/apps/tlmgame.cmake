# tlmgame: the game, built into the install folder beside its archives and data.
add_executable(tlmgame ${CMAKE_CURRENT_LIST_DIR}/tlm_game_main.cpp)
target_link_libraries(tlmgame PRIVATE tlm_content tlm_engine tlm_platform_qt tlm_platform_audio)
set_target_properties(tlmgame PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${TLM_GAME_DIR})
