# The consumer project (tests/embed/consumer) built in a fresh tree, taking in
# the library one way (BY: subdirectory, fetchcontent or package, the last
# from an install of BUILD_DIR into WORK_DIR/prefix). Its probes must give
# the lines of REFERENCE, which the package build writes; an embedding build
# must compile and link nothing but the consumer's probes and LIBRARY_TARGETS
# (words joined by commas), and compile every source of the library with the
# floating-point options of its targets.
#   cmake -DBY=... -DSOURCE_DIR=... -DWORK_DIR=... -DREFERENCE=file [-DBUILD_DIR=...]
#     [-DLIBRARY_TARGETS=a,b] [-DCXX_COMPILER=... -DCXX_FLAGS=... -DLINKER_FLAGS=...] -P embed_test.cmake
cmake_minimum_required(VERSION 3.25)

set(run_context "embed_test (${BY})")
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/run_step.cmake")

file(REMOVE_RECURSE "${WORK_DIR}")
set(options "")
if(BY STREQUAL "package")
  set(prefix "${WORK_DIR}/prefix")
  run("cmake --install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")
  list(APPEND options "-DCMAKE_PREFIX_PATH=${prefix}")
endif()
set(consumer "${WORK_DIR}/consumer")
run("configuring the consumer" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/tests/embed/consumer" -B "${consumer}" -G Ninja
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "-DSHADEOPS_BY=${BY}" "-DSHADEOPS_SOURCE=${SOURCE_DIR}"
  "-DCMAKE_CXX_COMPILER=${CXX_COMPILER}" "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}"
  "-DCMAKE_SHARED_LINKER_FLAGS=${LINKER_FLAGS}" ${options})
run("building the consumer" "${CMAKE_COMMAND}" --build "${consumer}" --parallel 2)

set(lines "")
foreach(library shadeops shadeops_static)
  run("running probe_${library}" "${consumer}/probe_${library}")
  string(APPEND lines "${last_output}")
  set(${library}_lines "${last_output}")
endforeach()
if(NOT shadeops_lines STREQUAL shadeops_static_lines)
  message(FATAL_ERROR "embed_test (${BY}): the shared and the static library differ:\n"
    "${shadeops_lines}\n${shadeops_static_lines}")
endif()
if(BY STREQUAL "package")
  file(WRITE "${REFERENCE}" "${shadeops_lines}")
  return()
endif()
file(READ "${REFERENCE}" reference)
if(NOT shadeops_lines STREQUAL reference)
  message(FATAL_ERROR "embed_test (${BY}): the embedded library's results differ from the installed one's:\n"
    "embedded:\n${shadeops_lines}\ninstalled:\n${reference}")
endif()

# What the build compiles and links, by target: ninja names each target's
# rules after it.
run("listing the build's targets" ninja -C "${consumer}" -t targets all)
string(REGEX MATCHALL "_(COMPILER|LINKER)__[A-Za-z0-9_]+_Release" rules "${last_output}")
list(TRANSFORM rules REPLACE "^_(COMPILER|LINKER)__(.+)_Release$" "\\2")
list(REMOVE_DUPLICATES rules)
string(REPLACE "," ";" allowed "${LIBRARY_TARGETS}")
list(APPEND allowed probe_shadeops probe_shadeops_static)
set(extra ${rules})
list(REMOVE_ITEM extra ${allowed})
if(extra)
  message(FATAL_ERROR "embed_test (${BY}): the consumer's build makes more than the library: ${extra}")
endif()
if(NOT "shadeops" IN_LIST rules OR NOT "shadeops_static" IN_LIST rules)
  message(FATAL_ERROR "embed_test (${BY}): the consumer's build makes no library: ${rules}")
endif()

file(READ "${consumer}/compile_commands.json" commands)
string(JSON count LENGTH "${commands}")
math(EXPR last "${count} - 1")
foreach(i RANGE ${last})
  string(JSON file GET "${commands}" ${i} file)
  string(JSON command GET "${commands}" ${i} command)
  if(file MATCHES "/tests/embed/consumer/")
    continue()
  endif()
  if(NOT command MATCHES " -ffp-contract=off( |$)")
    message(FATAL_ERROR "embed_test (${BY}): ${file} is compiled without -ffp-contract=off:\n${command}")
  endif()
  if(command MATCHES " -Werror( |$)")
    message(FATAL_ERROR "embed_test (${BY}): ${file} is compiled with -Werror:\n${command}")
  endif()
endforeach()
message(STATUS "embed_test (${BY}): the library alone built, with the installed library's results")
