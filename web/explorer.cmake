# In the native build (web/CMakeLists.txt). The page comes from a sub-build of
# this source tree with the Emscripten toolchain, in <build>/wasm, the same
# build the wasm preset makes; ninja rebuilds only what changed, so a build
# with nothing changed spends well under a second on it.
option(SHADEOPS_BUILD_EXPLORER "Build the explorer page where emscripten is found" ON)
if(NOT SHADEOPS_BUILD_EXPLORER)
  message(STATUS "explorer page: off (SHADEOPS_BUILD_EXPLORER)")
  return()
endif()
if(CMAKE_CROSSCOMPILING)
  message(STATUS "explorer page: left to native builds")
  return()
endif()
find_program(SHADEOPS_EMCC emcc)
find_program(SHADEOPS_NODE node)
if(NOT SHADEOPS_EMCC OR NOT SHADEOPS_NODE OR NOT EXISTS /usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
  message(STATUS "explorer page: off, emscripten or Node.js not found (install emscripten and nodejs)")
  return()
endif()

include(ExternalProject)
set(wasm_dir "${CMAKE_BINARY_DIR}/wasm")
set(explorer_dir "${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_DATADIR}/shadeops/explorer")
ExternalProject_Add(explorer_wasm
  SOURCE_DIR "${PROJECT_SOURCE_DIR}"
  BINARY_DIR "${wasm_dir}"
  CMAKE_GENERATOR Ninja
  # -Wno-dev: CMake warns that the library's shared form is made static.
  CMAKE_ARGS -Wno-dev -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/toolchains/emscripten.cmake
             -DCMAKE_BUILD_TYPE=Release -DSHADEOPS_WERROR=${SHADEOPS_WERROR}
  BUILD_COMMAND "${CMAKE_COMMAND}" --build "${wasm_dir}"
  BUILD_ALWAYS ON
  INSTALL_COMMAND "${CMAKE_COMMAND}" -E copy_if_different "${wasm_dir}/explorer.html" "${explorer_dir}/explorer.html"
  BUILD_BYPRODUCTS "${wasm_dir}/explorer.html" "${wasm_dir}/web/shadeops_wasm_results.js"
                   "${wasm_dir}/tools/results/shadeops_library_golden.js"
  USES_TERMINAL_CONFIGURE ON
  USES_TERMINAL_BUILD ON)
message(STATUS "explorer page: on, built by emscripten in ${wasm_dir}")
install(FILES "${explorer_dir}/explorer.html" DESTINATION "${CMAKE_INSTALL_DATADIR}/shadeops/explorer" COMPONENT explorer)

if(NOT SHADEOPS_BUILD_TESTS)
  return()
endif()
# The WebAssembly library's results, under Node.js, against the golden files:
# every row and periodic noise, and the rows' forms and grid forms.
add_test(NAME WasmGoldenResults
  COMMAND "${SHADEOPS_NODE}" "${wasm_dir}/web/shadeops_wasm_results.js" check "${PROJECT_SOURCE_DIR}/tests/golden/results.txt")
add_test(NAME WasmLibraryGoldenResults
  COMMAND "${SHADEOPS_NODE}" "${wasm_dir}/tools/results/shadeops_library_golden.js" check
          "${PROJECT_SOURCE_DIR}/tests/golden/library.txt" latticeops.so trigridops.so featureops.so swirlops.so)

# The page in a real browser: Debian's Chromium through chromedriver, driven
# by Selenium from Debian's own python3.
find_program(SHADEOPS_CHROMIUM NAMES chromium chromium-browser)
find_program(SHADEOPS_CHROMEDRIVER chromedriver)
set(browser_python /usr/bin/python3)
execute_process(COMMAND "${browser_python}" -c "import selenium, pytest"
  RESULT_VARIABLE selenium_status OUTPUT_QUIET ERROR_QUIET)
if(NOT SHADEOPS_CHROMIUM OR NOT SHADEOPS_CHROMEDRIVER OR NOT selenium_status EQUAL 0)
  message(STATUS "explorer browser tests: off, chromium, chromedriver or python3-selenium not found "
                 "(install chromium, chromium-driver, python3-selenium and python3-pytest)")
  return()
endif()
add_test(NAME explorer_browser
  COMMAND "${browser_python}" -m pytest -q -p no:cacheprovider "${CMAKE_CURRENT_SOURCE_DIR}/tests")
set_tests_properties(explorer_browser PROPERTIES
  ENVIRONMENT "CHROMIUM=${SHADEOPS_CHROMIUM};CHROMEDRIVER=${SHADEOPS_CHROMEDRIVER};SHADEOPS_BUILD=${CMAKE_BINARY_DIR};SWATCH=$<TARGET_FILE:swatch>"
  PROCESSORS 2)
