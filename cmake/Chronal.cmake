# chronal_library(<name> [DEPS <targets>...])
# One static library from every .cpp of the calling folder and its sub-folders (subfolders that
# hold their own CMakeLists.txt are left to it). A folder without sources yet gives an
# interface library, so the layering can be written down before the code exists.
function(chronal_library name)
  cmake_parse_arguments(ARG "" "" "DEPS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp" "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
  foreach(ex ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
  endforeach()
  list(FILTER srcs INCLUDE REGEX "\\.cpp$")
  if(srcs)
    file(GLOB_RECURSE hdrs CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.h")
    foreach(ex ${ARG_EXCLUDE})
      list(FILTER hdrs EXCLUDE REGEX "${CMAKE_CURRENT_SOURCE_DIR}/${ex}/")
    endforeach()
    add_library(${name} STATIC ${srcs} ${hdrs})
    target_include_directories(${name} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} PUBLIC ${ARG_DEPS})
    target_compile_options(${name} PRIVATE -Wall -Wextra)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# chronal_test(<name> LABEL <label> SOURCES <files>... LIBS <targets>...)
# One Qt Test executable; runs offscreen with its own temporary program folder per case.
function(chronal_test name)
  cmake_parse_arguments(ARG "" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${CMAKE_BINARY_DIR}/tests")
  chronal_link_windows(${name} ${ARG_LIBS})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} testfixtures Qt6::Test)
  target_compile_definitions(${name} PRIVATE
      CHRONAL_BIN_DIR="${CHRONAL_BIN_DIR}"
      CHRONAL_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 300)
  endif()
  set_tests_properties(${name} PROPERTIES
      LABELS "${ARG_LABEL}"
      TIMEOUT ${ARG_TIMEOUT}
      ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8")
endfunction()

# Libraries that hold windows registering themselves by name (CHRONAL_REGISTER_WINDOW). Nothing
# refers to those objects directly, so a program that must find the windows by name loads these
# archives whole. The libraries themselves link each other plainly; only the program adds the
# whole-archive load in front of its own objects (a later plain mention of the same archive then
# adds nothing).
set(CHRONAL_WINDOW_LIBS link terminals users events rules attendance meals reports interfaces shell)

# chronal_link_windows(<target> <libs>...): loads those of the libs that are window libraries whole.
function(chronal_link_windows target)
  foreach(lib ${ARGN})
    if(lib IN_LIST CHRONAL_WINDOW_LIBS AND TARGET ${lib})
      get_target_property(type ${lib} TYPE)
      if(type STREQUAL "STATIC_LIBRARY")
        target_link_options(${target} PRIVATE
            "SHELL:-Wl,--whole-archive $<TARGET_FILE:${lib}> -Wl,--no-whole-archive")
        add_dependencies(${target} ${lib})
      endif()
    endif()
    if(TARGET ${lib})
      target_link_libraries(${target} PRIVATE ${lib})
    endif()
  endforeach()
endfunction()
