# A fresh build tree where GoogleTest cannot be found: configuring says so in
# one line and succeeds without warnings, the tests are left out, and the
# gallery, the main command of the README, builds and renders. The tree is configured for the
# prefix /usr, Debian's multiarch layout, which install_tree_usr then
# installs.
#   cmake -DSOURCE=dir -DBINARY=dir -DGENERATOR=name -P without_googletest.cmake
file(REMOVE_RECURSE "${BINARY}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" -S "${SOURCE}" -B "${BINARY}" -G "${GENERATOR}" -DCMAKE_BUILD_TYPE=Release
          -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_INSTALL_PREFIX=/usr -DSHADEOPS_BUILD_EXPLORER=OFF
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring without GoogleTest failed:\n${out}${err}")
endif()
# Nor does configuring print warnings, or the Imath package's nine lines on
# its PyImath library, which look like an error.
if("${out}${err}" MATCHES "CMake Warning|does not exist")
  message(FATAL_ERROR "configuring printed a warning:\n${out}${err}")
endif()
string(REGEX MATCHALL "[^\n]*GoogleTest[^\n]*" lines "${out}${err}")
list(LENGTH lines count)
if(NOT count EQUAL 1 OR NOT lines MATCHES "building everything but the tests")
  message(FATAL_ERROR "expected one line saying the tests are left out, got: ${lines}")
endif()

execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY}" --target gallery --parallel 2
  OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building the gallery without GoogleTest failed:\n${out}${err}")
endif()
if(NOT EXISTS "${BINARY}/gallery/index.html")
  message(FATAL_ERROR "the gallery target wrote no ${BINARY}/gallery/index.html")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" --build "${BINARY}" --target help
  OUTPUT_VARIABLE targets ERROR_VARIABLE err RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT targets MATCHES "swatch")
  message(FATAL_ERROR "cannot list the targets of the build without GoogleTest:\n${targets}${err}")
endif()
string(REGEX MATCHALL "[A-Za-z0-9_]+(_test|_O0)[:\n ]" made "${targets}")
if(made)
  message(FATAL_ERROR "a build without GoogleTest has test targets: ${made}")
endif()
