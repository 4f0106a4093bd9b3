# The install command of the README, into a scratch prefix: the files land
# where the README says, and the installed swatch finds the plug-ins beside
# it, finds that they give the digest recorded with them, and renders its
# gallery into ./gallery of the folder it runs in. LAUNCHER, when given, is
# the emulator (words joined by commas) that starts a tool of a cross build.
#   cmake -DBINARY=dir -DPREFIX=dir -DLIBDIR=lib -DPLUGINS=a,b [-DLAUNCHER=a,b] -P install_tree.cmake
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BINARY}" --prefix "${PREFIX}"
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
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
file(REMOVE_RECURSE "${PREFIX}")
