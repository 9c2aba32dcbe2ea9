# Fails, naming each one, if a source of a library without widgets reaches a
# header of Qt Widgets through any chain of includes. Its include path keeps
# out <QWidget>, but not <QtWidgets/QWidget>: Qt's headers lie in one folder
# whose subfolders Qt Gui's own includes name. The compiler lists every
# header each source reaches (-M).
# Usage: cmake -DCOMPILER=<c++> -DFOLDER=<library folder>
#              -DINCLUDES=<dir>|<dir>... -P WidgetFreeIncludes.cmake
string(REPLACE "|" ";" includes "${INCLUDES}")
set(flags "")
foreach(dir IN LISTS includes)
  list(APPEND flags "-I${dir}")
endforeach()
file(GLOB_RECURSE sources ${FOLDER}/*.cpp ${FOLDER}/*.h)
if(NOT sources)
  message(FATAL_ERROR "no sources in ${FOLDER}")
endif()
set(offenders "")
set(reaches_qt FALSE)
foreach(source IN LISTS sources)
  execute_process(
    COMMAND ${COMPILER} -std=c++20 -fPIC -x c++ -M -iquote ${FOLDER} ${flags} ${source}
    OUTPUT_VARIABLE dependencies
    ERROR_VARIABLE errors
    RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "the compiler could not list the includes of ${source}:\n${errors}")
  endif()
  if(dependencies MATCHES "/Qt(Core|Gui)/")
    set(reaches_qt TRUE)
  endif()
  if(dependencies MATCHES "/QtWidgets/")
    string(APPEND offenders "\n  ${source}")
  endif()
endforeach()
# Qt's headers show in the lists as .../Qt<module>/...; where none does, the
# check above could not see one of Qt Widgets either.
if(NOT reaches_qt)
  message(FATAL_ERROR "no source in ${FOLDER} reaches a header of Qt Core or Gui")
endif()
if(offenders)
  message(FATAL_ERROR "sources that reach a header of Qt Widgets:${offenders}")
endif()
