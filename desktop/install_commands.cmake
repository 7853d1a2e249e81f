# Run by "cmake --install": writes the programs' commands and desktop entries for the prefix of
# this install and installs them (DESTDIR is added by file(INSTALL)).
set(prefix ${CMAKE_INSTALL_PREFIX})
file(RELATIVE_PATH GAME_FROM_BIN ${prefix}/${tlm_bin_dir} ${prefix}/${tlm_game_dir})
set(BIN_DIR ${prefix}/${tlm_bin_dir})
foreach(program tlmgame TLMHint)
  configure_file(${tlm_desktop_dir}/${program}.in ${tlm_work_dir}/${program} @ONLY)
  configure_file(${tlm_desktop_dir}/${program}.desktop.in ${tlm_work_dir}/${program}.desktop @ONLY)
endforeach()
file(INSTALL ${tlm_work_dir}/tlmgame ${tlm_work_dir}/TLMHint DESTINATION ${prefix}/${tlm_bin_dir}
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
                   WORLD_EXECUTE)
file(INSTALL ${tlm_work_dir}/tlmgame.desktop ${tlm_work_dir}/TLMHint.desktop
  DESTINATION ${prefix}/${tlm_data_dir}/applications)
