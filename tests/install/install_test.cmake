# Installs the build into a fresh prefix, then builds and runs against it the
# CMake example (find_package) and a C program (pkg-config), linked with the
# shared library and again with libshadeops.a. A cross build
# gives its toolchain file, for the example, and its emulator (words joined
# by commas), which runs both programs.
# cmake -DBUILD_DIR=... -DWORK_DIR=... -DSOURCE_DIR=... -DC_COMPILER=...
#   [-DCXX_FLAGS=... -DC_FLAGS=... -DLINKER_FLAGS=...] [-DTOOLCHAIN=... -DLAUNCHER=...] -P install_test.cmake
foreach(var BUILD_DIR WORK_DIR SOURCE_DIR C_COMPILER)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "install_test: ${var} not given")
  endif()
endforeach()

set(run_context install_test)
include("${CMAKE_CURRENT_LIST_DIR}/../cmake/run_step.cmake")

string(REPLACE "," ";" launcher "${LAUNCHER}")
set(toolchain "")
if(TOOLCHAIN)
  set(toolchain "-DCMAKE_TOOLCHAIN_FILE=${TOOLCHAIN}")
endif()

set(prefix "${WORK_DIR}/prefix")
file(REMOVE_RECURSE "${WORK_DIR}")
run("cmake --install" "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${prefix}")

set(example "${WORK_DIR}/example")
run("configuring the example" "${CMAKE_COMMAND}" -S "${SOURCE_DIR}/examples/library" -B "${example}" -G Ninja
  "-DCMAKE_PREFIX_PATH=${prefix}" -DCMAKE_BUILD_TYPE=Release ${toolchain} "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}"
  "-DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}")
run("building the example" "${CMAKE_COMMAND}" --build "${example}")
run("running the example" ${launcher} "${example}/terrain")
if(NOT last_output MATCHES "libshadeops 1\\.")
  message(FATAL_ERROR "install_test: the example printed no version:\n${last_output}")
endif()
if(EXISTS "${example}/terrain_static")
  run("running the static example" ${launcher} "${example}/terrain_static")
endif()

file(GLOB_RECURSE pc_files "${prefix}/*/shadeops.pc")
list(LENGTH pc_files pc_count)
if(NOT pc_count EQUAL 1)
  message(FATAL_ERROR "install_test: expected one shadeops.pc under ${prefix}, found '${pc_files}'")
endif()
get_filename_component(pc_dir "${pc_files}" DIRECTORY)
set(ENV{PKG_CONFIG_PATH} "${pc_dir}")
run("pkg-config" pkg-config --cflags --libs shadeops)
separate_arguments(flags UNIX_COMMAND "${last_output}")
run("pkg-config --cflags" pkg-config --cflags shadeops)
separate_arguments(flags_cflags UNIX_COMMAND "${last_output}")
run("pkg-config plugindir" pkg-config --variable=plugindir shadeops)
string(STRIP "${last_output}" plugindir)
if(NOT EXISTS "${plugindir}/latticeops.so")
  message(FATAL_ERROR "install_test: plugindir ${plugindir} holds no plug-ins")
endif()
run("pkg-config libdir" pkg-config --variable=libdir shadeops)
string(STRIP "${last_output}" libdir)
separate_arguments(c_flags UNIX_COMMAND "${C_FLAGS} ${LINKER_FLAGS}")
run("compiling the C program" "${C_COMPILER}" ${c_flags} -std=c99 -Wall -Wextra -Werror -pedantic
  "${SOURCE_DIR}/tests/install/noise_table.c" ${flags} "-Wl,-rpath,${libdir}" -o "${WORK_DIR}/noise_table")
run("running the C program" ${launcher} "${WORK_DIR}/noise_table")

# The same program with libshadeops.a in place of -lshadeops, the rest of its
# link from pkg-config --static: the C++ runtime and Highway, both shared. No
# run path is given, so the program runs only if it needs no libshadeops.so.
run("pkg-config --static" pkg-config --static --libs shadeops)
separate_arguments(static_flags UNIX_COMMAND "${last_output}")
list(TRANSFORM static_flags REPLACE "^-lshadeops$" "-l:libshadeops.a")
run("compiling the C program against libshadeops.a" "${C_COMPILER}" ${c_flags} -std=c99 -Wall -Wextra -Werror -pedantic
  "${SOURCE_DIR}/tests/install/noise_table.c" ${flags_cflags} ${static_flags} -o "${WORK_DIR}/noise_table_static")
run("running the C program linked with libshadeops.a" ${launcher} "${WORK_DIR}/noise_table_static")
message(STATUS "install_test: the example and the C program, shared and static, built and ran against ${prefix}")
