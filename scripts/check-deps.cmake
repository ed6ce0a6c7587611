# The dependency check: every library under src/ includes only its own headers and those of the
# libraries that its chronal_library(<name> DEPS ...) line lists. Only the direct list counts: a
# library that includes a header of another lists that library itself, even where it would come
# along through a third. The DEPS lines must also form no loop, so that the layers point one way.
#
#   cmake -P scripts/check-deps.cmake                    (the checkout the script stands in)
#   cmake -DSOURCE_DIR=<checkout> -P scripts/check-deps.cmake
#
# An include names a library by its path from src/: "core/Text.h" is core's, "link/proto/Crc16.h"
# link_proto's (the longest folder wins). An include whose first folder is a folder of src/ that no
# library builds (the programs' folders) is refused too; anything else (Qt, the C++ library) is
# not ours and passes. Exits non-zero with one line per offending include.
cmake_minimum_required(VERSION 3.25)

if(NOT SOURCE_DIR)
  get_filename_component(SOURCE_DIR "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
endif()
set(src "${SOURCE_DIR}/src")
if(NOT IS_DIRECTORY "${src}")
  message(FATAL_ERROR "check-deps: no src/ folder in ${SOURCE_DIR}")
endif()

# --- The libraries: name, folder (from src/) and declared dependencies ------------------------
set(libs "")
file(GLOB_RECURSE lists "${src}/*/CMakeLists.txt")
foreach(list_file IN LISTS lists)
  file(READ "${list_file}" text)
  string(REGEX REPLACE "#[^\n]*" "" text "${text}")
  string(REGEX MATCH "chronal_library[ \t]*\\(([^)]*)\\)" call "${text}")
  if(NOT call)
    continue()
  endif()
  string(REGEX REPLACE "[ \t\r\n]+" ";" args "${CMAKE_MATCH_1}")
  list(FILTER args EXCLUDE REGEX "^$")
  list(POP_FRONT args name)
  set(deps "")
  set(section "")
  foreach(arg IN LISTS args)
    if(arg STREQUAL "DEPS" OR arg STREQUAL "EXCLUDE")
      set(section "${arg}")
    elseif(section STREQUAL "DEPS")
      list(APPEND deps "${arg}")
    endif()
  endforeach()
  get_filename_component(dir "${list_file}" DIRECTORY)
  file(RELATIVE_PATH folder "${src}" "${dir}")
  list(APPEND libs "${name}")
  set(folder_${name} "${folder}")
  set(deps_${name} "${deps}")
endforeach()
if(NOT libs)
  message(FATAL_ERROR "check-deps: no chronal_library() call under ${src}")
endif()

# The library whose folder is the longest leading part of path (from src/); "" for none.
function(owner_of path out)
  set(best "")
  set(best_len 0)
  foreach(lib IN LISTS libs)
    set(prefix "${folder_${lib}}/")
    string(LENGTH "${prefix}" len)
    string(SUBSTRING "${path}" 0 ${len} head)
    if(head STREQUAL prefix AND len GREATER best_len)
      set(best "${lib}")
      set(best_len ${len})
    endif()
  endforeach()
  set(${out} "${best}" PARENT_SCOPE)
endfunction()

# --- Every include of every library's sources ---------------------------------------------------
set(failures 0)
set(checked 0)
file(GLOB_RECURSE sources RELATIVE "${src}" "${src}/*.cpp" "${src}/*.h")
list(SORT sources)
foreach(source IN LISTS sources)
  owner_of("${source}" lib)
  if(NOT lib)
    continue() # a program's folder (app, finder): no library to hold to a list
  endif()
  file(STRINGS "${src}/${source}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" included "${line}")
    string(REGEX MATCH "^[^/]+" top "${included}")
    if(NOT included MATCHES "/" OR NOT IS_DIRECTORY "${src}/${top}")
      continue() # not a header of this program
    endif()
    math(EXPR checked "${checked} + 1")
    owner_of("${included}" target)
    if(NOT target)
      message("src/${source}: includes ${included}, which no library builds (${top}/ is a program's folder)")
      math(EXPR failures "${failures} + 1")
    elseif(NOT target STREQUAL lib AND NOT target IN_LIST deps_${lib})
      message("src/${source}: includes ${included} of library ${target}, which ${lib} does not list in DEPS "
              "(src/${folder_${lib}}/CMakeLists.txt: ${deps_${lib}})")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()

# --- No loop among the declared dependencies ---------------------------------------------------
foreach(lib IN LISTS libs)
  set(seen "")
  set(queue ${deps_${lib}})
  while(queue)
    list(POP_FRONT queue next)
    if(next STREQUAL lib)
      message("src/${folder_${lib}}/CMakeLists.txt: ${lib} depends on itself through its DEPS")
      math(EXPR failures "${failures} + 1")
      break()
    endif()
    if(next IN_LIST libs AND NOT next IN_LIST seen)
      list(APPEND seen "${next}")
      list(APPEND queue ${deps_${next}})
    endif()
  endwhile()
endforeach()

list(LENGTH libs lib_count)
if(failures GREATER 0)
  message(FATAL_ERROR "check-deps: ${failures} problem(s): includes of libraries not declared, or DEPS in a loop")
endif()
message("check-deps: ${lib_count} libraries, ${checked} includes of the program's own headers, each declared")
