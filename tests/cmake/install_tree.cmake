# The install command of the README: the files land where the README says,
# nothing else is installed, the installed forms.rib's search path reaches the
# plug-ins, the Python package lies in a folder of its interpreter's sys.path
# under the configured prefix and imports from there, and the installed swatch
# finds the plug-ins beside it, finds that they give the digest recorded with
# them, and renders its gallery into ./gallery of the folder it runs in.
# The folders are those the build was configured with (read from its cache).
# Installed into a scratch prefix with --prefix, or, with DESTDIR, built and
# installed under the configured prefix below DESTDIR, as a package build does. LAUNCHER, when
# given, is the emulator (words joined by commas) that starts a tool of a
# cross build.
#   cmake -DBINARY=dir (-DPREFIX=dir | -DDESTDIR=dir) -DPLUGINS=a,b [-DLAUNCHER=a,b] -P install_tree.cmake
load_cache("${BINARY}" READ_WITH_PREFIX built_ CMAKE_INSTALL_PREFIX CMAKE_INSTALL_LIBDIR
  SHADEOPS_PYTHON_INSTALL_DIR Python3_EXECUTABLE)
set(LIBDIR "${built_CMAKE_INSTALL_LIBDIR}")
if(DESTDIR)
  set(PREFIX "${DESTDIR}${built_CMAKE_INSTALL_PREFIX}")
  file(REMOVE_RECURSE "${DESTDIR}")
  execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY}" --parallel 2
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "building ${BINARY} failed:\n${out}${err}")
  endif()
  set(install_command "${CMAKE_COMMAND}" -E env "DESTDIR=${DESTDIR}" "${CMAKE_COMMAND}" --install "${BINARY}")
else()
  file(REMOVE_RECURSE "${PREFIX}")
  set(install_command "${CMAKE_COMMAND}" --install "${BINARY}" --prefix "${PREFIX}")
endif()
execute_process(COMMAND ${install_command} OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${out}${err}")
endif()

string(REPLACE "," ";" plugins "${PLUGINS}")
if(NOT plugins)
  message(FATAL_ERROR "no plug-ins given to look for in the install tree")
endif()
string(REPLACE "," ";" launcher "${LAUNCHER}")
set(expected bin/swatch share/doc/shadeops/LICENSE share/shadeops/examples/forms.rib
  share/shadeops/examples/marble.sl share/shadeops/include/shadeops_fractal.h "${LIBDIR}/shadeops/digest.txt")
foreach(plugin ${plugins})
  list(APPEND expected "${LIBDIR}/shadeops/${plugin}.so")
endforeach()
foreach(path ${expected})
  if(NOT EXISTS "${PREFIX}/${path}")
    message(FATAL_ERROR "the install tree lacks ${path}")
  endif()
endforeach()
# Nothing outside the prefix's own folders: a /usr build puts nothing under
# /usr/local.
file(GLOB top RELATIVE "${PREFIX}" "${PREFIX}/*")
list(REMOVE_ITEM top bin include lib share)
if(top)
  message(FATAL_ERROR "the install tree holds ${top} beside bin, include, lib and share")
endif()

file(STRINGS "${PREFIX}/share/shadeops/examples/forms.rib" search_paths REGEX "^Option \"searchpath\"")
foreach(line IN LISTS search_paths)
  string(REGEX MATCH "\\[\"@:\\.:([^\"]+)\"\\]" found "${line}")
  if(NOT found OR NOT EXISTS "${PREFIX}/share/shadeops/examples/${CMAKE_MATCH_1}/latticeops.so")
    message(FATAL_ERROR "the installed forms.rib's search path does not reach the plug-ins: ${line}")
  endif()
endforeach()

if(built_SHADEOPS_PYTHON_INSTALL_DIR)
  set(package "${PREFIX}/${built_SHADEOPS_PYTHON_INSTALL_DIR}")
  # Where the interpreter looks under the configured prefix at all (not
  # under a scratch one, which takes PYTHONPATH), the package is in one of
  # those folders.
  execute_process(COMMAND "${built_Python3_EXECUTABLE}" -c [[
import sys
prefix, package = sys.argv[1:]
under = [p for p in sys.path if p.startswith(prefix.rstrip("/") + "/")]
if under and package not in sys.path:
    sys.exit(f"{package} is none of {under}")
]] "${built_CMAKE_INSTALL_PREFIX}" "${built_CMAKE_INSTALL_PREFIX}/${built_SHADEOPS_PYTHON_INSTALL_DIR}"
    OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the Python package is installed where ${built_Python3_EXECUTABLE} does not look: ${err}")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PYTHONPATH=${package}" "${built_Python3_EXECUTABLE}" -c
      "import shadeops; print(shadeops.__file__)"
    WORKING_DIRECTORY "${PREFIX}" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT out MATCHES "^${package}/shadeops/")
    message(FATAL_ERROR "the installed Python package does not import from ${package}:\n${out}${err}")
  endif()
endif()

execute_process(COMMAND ${launcher} "${PREFIX}/bin/swatch" list
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
foreach(plugin ${plugins})
  if(NOT status EQUAL 0 OR NOT out MATCHES "${PREFIX}/${LIBDIR}/shadeops/${plugin}.so: family")
    message(FATAL_ERROR "the installed swatch does not list ${plugin} beside it:\n${out}${err}")
  endif()
endforeach()

execute_process(COMMAND ${launcher} "${PREFIX}/bin/swatch" verify
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT out MATCHES "give the digest recorded in ${PREFIX}/${LIBDIR}/shadeops/digest.txt")
  message(FATAL_ERROR "the installed plug-ins do not give the digest installed with them:\n${out}${err}")
endif()

set(scratch "${PREFIX}/scratch")
file(MAKE_DIRECTORY "${scratch}")
execute_process(COMMAND ${launcher} "${PREFIX}/bin/swatch" gallery --size 4x4 WORKING_DIRECTORY "${scratch}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS "${scratch}/gallery/index.html")
  message(FATAL_ERROR "the installed swatch wrote no ./gallery/index.html:\n${out}${err}")
endif()
file(REMOVE_RECURSE "${PREFIX}" "${DESTDIR}")
