# Joins text files into one, in the order given: cmake -DOUTPUT=file -DINPUTS="a;b;c" -P concat.cmake
# The output is replaced only when its text changes, so what depends on it rebuilds only then.
set(text "")
foreach(input IN LISTS INPUTS)
  file(READ ${input} part)
  if(NOT part STREQUAL "" AND NOT part MATCHES "\n$")
    string(APPEND part "\n")
  endif()
  string(APPEND text "${part}")
endforeach()
file(WRITE ${OUTPUT}.new "${text}")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
