# Fails, listing each one, on an #include in a library's sources whose path
# climbs with ".." or starts at "/". Such a path is found beside the including
# file or on the disk, whatever the library's include path allows, and could
# reach a library above it.
# Usage: cmake -DFOLDERS=<folder>|<folder>... -P IncludeSpelling.cmake
string(REPLACE "|" ";" folders "${FOLDERS}")
if(NOT folders)
  message(FATAL_ERROR "no library folders to check")
endif()
set(sources "")
foreach(folder IN LISTS folders)
  file(GLOB_RECURSE found ${folder}/*.cpp ${folder}/*.h)
  list(APPEND sources ${found})
endforeach()
# platform/core lies inside platform/.
list(REMOVE_DUPLICATES sources)
set(offenders "")
foreach(source IN LISTS sources)
  file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"](/|[^\">]*\\.\\.)")
  foreach(line IN LISTS lines)
    string(APPEND offenders "\n  ${source}: ${line}")
  endforeach()
endforeach()
if(offenders)
  message(FATAL_ERROR "includes that bypass the include path:${offenders}")
endif()
