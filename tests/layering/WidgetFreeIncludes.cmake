# Fails, naming each source and header, if a source of a library without
# widgets reaches a header of Qt Widgets through any chain of includes. Its
# include path keeps out <QWidget>, but not <QtWidgets/QWidget>: Qt's
# headers lie in one folder whose subfolders Qt Gui's own includes name.
# Usage: cmake -DCOMPILER=<c++> -DFOLDER=<library folder>
#              -DINCLUDES=<dir>|<dir>... -P WidgetFreeIncludes.cmake
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags "")
foreach(dir IN LISTS includes)
  list(APPEND flags "-I${dir}")
endforeach()
file(GLOB sources ${FOLDER}/*.cpp ${FOLDER}/*.h)
if(NOT sources)
  message(FATAL_ERROR "no sources in ${FOLDER}")
endif()
set(offenders "")
set(all "")
foreach(source IN LISTS sources)
  # -M lists every header, Qt's included.
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -M -MG -fPIC -iquote ${FOLDER} ${flags} -x c++ ${source}
    OUTPUT_VARIABLE dependencies
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the compiler could not list the includes of ${source}:\n${errors}")
  endif()
  string(APPEND all "${dependencies}")
  string(REGEX MATCHALL "[^ \t\n\\\\]*QtWidgets/[^ \t\n\\\\]*" found "${dependencies}")
  foreach(header IN LISTS found)
    string(APPEND offenders "\n  ${source}: ${header}")
  endforeach()
endforeach()
# Qt's headers are listed where they are included, so the check sees them.
if(NOT all MATCHES "QtCore/")
  message(FATAL_ERROR "the include lists of ${FOLDER} name no header of Qt")
endif()
if(offenders)
  message(FATAL_ERROR "sources that reach a Qt Widgets header:${offenders}")
endif()
