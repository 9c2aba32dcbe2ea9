# Compiles a copy of one file of the game with one edit and passes only if the
# compiler refuses it with the expected message: a build-time check of the
# property lists, asked to catch the fault it is there for.
# The copy keeps the file's path under WORK, so that it is found before the
# file itself, and everything else is found as in the build.
# Usage: cmake -DCOMPILER=<c++> -DROOT=<repository> -DFILE=<path from ROOT>
#              -DWORK=<dir> -DINCLUDES=<dir>|<dir>... -DDEFINES=<def>|...
#              -DFIND=<text> -DREPLACE=<text> -DEXPECT=<regex>
#              -P CompileEdited.cmake
if(NOT FIND OR NOT EXPECT)
  message(FATAL_ERROR "a case names the text it changes and the message it expects")
endif()
file(READ ${ROOT}/${FILE} text)
string(REPLACE "${FIND}" "" without "${text}")
string(LENGTH "${text}" with_length)
string(LENGTH "${without}" without_length)
string(LENGTH "${FIND}" find_length)
math(EXPR found "(${with_length} - ${without_length}) / ${find_length}")
if(NOT found EQUAL 1)
  message(FATAL_ERROR "${FILE} holds '${FIND}' ${found} times, not once: "
                      "the case no longer edits what it means to")
endif()
string(REPLACE "${FIND}" "${REPLACE}" edited "${text}")
file(REMOVE_RECURSE ${WORK})
file(WRITE ${WORK}/${FILE} "${edited}")
if(FILE MATCHES "\\.cpp$")
  set(source ${WORK}/${FILE})
else()
  set(source ${WORK}/includes.cpp)
  file(WRITE ${source} "#include \"${FILE}\"\n")
endif()

string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" defines "${DEFINES}")
set(flags "")
foreach(dir IN LISTS includes)
  list(APPEND flags "-I${dir}")
endforeach()
foreach(define IN LISTS defines)
  list(APPEND flags "-D${define}")
endforeach()
execute_process(
  COMMAND ${COMPILER} -std=c++20 -fPIC -fsyntax-only ${flags} ${source}
  OUTPUT_VARIABLE output
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(result EQUAL 0)
  message(FATAL_ERROR "${FILE} compiled with '${FIND}' made '${REPLACE}'")
endif()
if(NOT errors MATCHES "${EXPECT}")
  message(FATAL_ERROR "${FILE} with '${FIND}' made '${REPLACE}' failed to compile, "
                      "but not with \"${EXPECT}\":\n${errors}")
endif()
