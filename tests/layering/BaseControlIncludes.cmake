# Fails, naming each one, if the base control's source reaches, through any
# chain of includes, a header of the window, the tab panel or another control
# class: the base control knows what holds it only through ControlHolders.h.
# The compiler lists the headers (-MM -MG: our own ones, without needing Qt's).
# Usage: cmake -DCOMPILER=<c++> -DSOURCE=<RectControl.cpp> -DFOLDER=<platform/>
#              -DINCLUDES=<dir>|<dir>... -P BaseControlIncludes.cmake
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags "")
foreach(dir IN LISTS includes)
  list(APPEND flags "-I${dir}")
endforeach()
execute_process(
  COMMAND ${COMPILER} -std=c++20 -MM -MG -iquote ${FOLDER} ${flags} ${SOURCE}
  OUTPUT_VARIABLE dependencies
  ERROR_VARIABLE errors
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the compiler could not list the includes of ${SOURCE}:\n${errors}")
endif()
if(NOT dependencies MATCHES "platform/ControlHolders\\.h")
  message(FATAL_ERROR "the include list of ${SOURCE} lacks ControlHolders.h:\n${dependencies}")
endif()
set(offenders "")
foreach(header IN ITEMS Window TabPanel PushButton TextField Label TextArea ImageWell Separator
                        ClassProperties ControlClasses)
  if(dependencies MATCHES "platform/${header}\\.h")
    string(APPEND offenders "\n  platform/${header}.h")
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "${SOURCE} includes, directly or through another header:${offenders}")
endif()
