# Fails, naming each one, if a control's source reaches, through any chain of
# includes, the header of another control class, the class table
# (ControlClasses.h) or the window's (Window.h): a control declares its
# properties beside itself, knows what holds it only through
# ControlHolders.h, and what needs every class at once stands above it. The
# base control (RectControl) may reach none of the control classes.
# The compiler lists the headers (-MM -MG: our own ones, without needing Qt's).
# Usage: cmake -DCOMPILER=<c++> -DSOURCE=<platform/X.cpp> -DFOLDER=<platform/>
#              -DINCLUDES=<dir>|<dir>... -DCLASSES=<class>|<class>...
#              -P ControlIncludes.cmake
string(REPLACE "|" ";" includes "${INCLUDES}")
string(REPLACE "|" ";" classes "${CLASSES}")
get_filename_component(own ${SOURCE} NAME_WE)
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
if(NOT dependencies MATCHES "platform/${own}\\.h")
  message(FATAL_ERROR "the include list of ${SOURCE} lacks its own header:\n${dependencies}")
endif()
list(REMOVE_ITEM classes ${own})
set(offenders "")
foreach(header IN LISTS classes ITEMS Window ControlClasses)
  if(dependencies MATCHES "platform/${header}\\.h")
    string(APPEND offenders "\n  platform/${header}.h")
  endif()
endforeach()
if(offenders)
  message(FATAL_ERROR "${SOURCE} includes, directly or through another header:${offenders}")
endif()
