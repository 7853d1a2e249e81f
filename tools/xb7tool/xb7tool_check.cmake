# The xb7tool round trip: pack, list, extract (raw and PNG), pack the extracted PNG files again,
# and the failures. Run with -DXB7TOOL=... -DFIXTURES=... -DWORK=...
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run expected_rc)
  execute_process(COMMAND ${XB7TOOL} ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL expected_rc)
    message(FATAL_ERROR "xb7tool ${ARGN}: exit ${rc}, expected ${expected_rc}\n${out}${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

function(same a b)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${a} ${b} RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${a} and ${b} differ")
  endif()
endfunction()

run(0 pack ${FIXTURES}/manifest ${WORK}/a.xb7)
run(0 list ${WORK}/a.xb7)
set(expected "sprite\t5\t3\t41\t1\nwide\t600\t120\t0\t0\n")
if(NOT out STREQUAL expected)
  message(FATAL_ERROR "list gave:\n${out}")
endif()

run(0 extract ${WORK}/a.xb7 SPRITE ${WORK}/sprite.raw)
same(${FIXTURES}/sprite.raw ${WORK}/sprite.raw)

run(0 extract ${WORK}/a.xb7 sprite ${WORK}/sprite.png)
run(0 extract ${WORK}/a.xb7 wide ${WORK}/wide.PNG)
file(WRITE ${WORK}/manifest
  "palette ${FIXTURES}/palette\nSprite sprite.png 41 1\nwide wide.PNG 0 0\n")
run(0 pack ${WORK}/manifest ${WORK}/b.xb7)
same(${WORK}/a.xb7 ${WORK}/b.xb7)

run(1 extract ${WORK}/a.xb7 nothere ${WORK}/x.raw)
if(NOT err MATCHES "Image \"nothere\" does not exist")
  message(FATAL_ERROR "extract of a missing image said: ${err}")
endif()
run(1 list ${FIXTURES}/palette)
if(NOT err MATCHES "ValidateXB7FileHeader: header invalid")
  message(FATAL_ERROR "list of a non-archive said: ${err}")
endif()
file(WRITE ${WORK}/bad_manifest "palette ${FIXTURES}/palette\nx ${FIXTURES}/sprite.png 300 1\n")
run(1 pack ${WORK}/bad_manifest ${WORK}/c.xb7)
file(WRITE ${WORK}/long_manifest "palette ${FIXTURES}/palette\nninechars ${FIXTURES}/sprite.png 0 0\n")
run(1 pack ${WORK}/long_manifest ${WORK}/c.xb7)
run(1 list)
