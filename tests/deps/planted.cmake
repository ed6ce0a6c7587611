# cmake -DSOURCE_DIR=<checkout> -DWORK_DIR=<scratch folder> -P planted.cmake
# Copies src/ into WORK_DIR, plants one wrong dependency at a time and runs the dependency check
# on the copy: each must make it fail and name the file at fault; the copy as it came must pass.
cmake_minimum_required(VERSION 3.25)

set(check "${SOURCE_DIR}/scripts/check-deps.cmake")
file(REMOVE_RECURSE "${WORK_DIR}")
file(COPY "${SOURCE_DIR}/src" DESTINATION "${WORK_DIR}")

function(run_check expect_pass expected)
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${WORK_DIR} -P "${check}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(text "${out}${err}")
  if(expect_pass AND NOT rc EQUAL 0)
    message(FATAL_ERROR "the check refused the sources as they came:\n${text}")
  endif()
  if(NOT expect_pass AND rc EQUAL 0)
    message(FATAL_ERROR "the check passed with ${expected} planted:\n${text}")
  endif()
  string(FIND "${text}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not say \"${expected}\":\n${text}")
  endif()
endfunction()

# Writes a file into the copy (a new one, or over one that stands), runs the check expecting the
# failure, then takes it back.
function(plant file text expected)
  set(path "${WORK_DIR}/src/${file}")
  set(original "")
  if(EXISTS "${path}")
    file(READ "${path}" original)
  endif()
  file(WRITE "${path}" "${text}")
  run_check(FALSE "${expected}")
  if(original STREQUAL "")
    file(REMOVE "${path}")
  else()
    file(WRITE "${path}" "${original}")
  endif()
endfunction()

run_check(TRUE "each declared")

# A lower layer includes a library above it.
plant(core/Planted.h "#pragma once\n#include \"ui/ListGrid.h\"\n"
      "src/core/Planted.h: includes ui/ListGrid.h of library ui")
# A library includes a library beside it that its DEPS do not list (written as the angle form).
plant(meals/Planted.cpp "  #  include <rules/Planted.h>\n"
      "src/meals/Planted.cpp: includes rules/Planted.h of library rules")
# A library includes a program's folder.
plant(link/Planted.cpp "#include \"finder/Planted.h\"\n"
      "src/link/Planted.cpp: includes finder/Planted.h, which no library builds")
# Two libraries list each other.
plant(ui/CMakeLists.txt "chronal_library(ui DEPS core shell)\n" "ui depends on itself through its DEPS")

run_check(TRUE "each declared")
