# In the WebAssembly build (web/CMakeLists.txt).
# The WebAssembly build's own programs: the pinned results under Node.js and
# the explorer page's module. Debian's emscripten runs on Node.js 20, whose
# global fetch breaks the loading of a separate .wasm file, so every program
# carries its module inside (SINGLE_FILE).
set(wasm_link_options -sSINGLE_FILE=1 -sALLOW_MEMORY_GROWTH=1)

add_executable(shadeops_wasm_results digest/wasm_results.cpp)
target_link_libraries(shadeops_wasm_results PRIVATE pinned_results row_forms digest_listing shadeops_static)
# NODERAWFS: the program reads the golden file from the machine's own files.
target_link_options(shadeops_wasm_results PRIVATE ${wasm_link_options} -sNODERAWFS=1 -sENVIRONMENT=node)
# The check of the library's forms and grid forms (tools/results), which
# opens the linked plug-ins by their file names.
target_link_options(shadeops_library_golden PRIVATE ${wasm_link_options} -sNODERAWFS=1 -sENVIRONMENT=node)

# The explorer page's module, for a Web Worker (and Node.js, to time it): swatch's rendering and the
# library, with embind's bindings of the page's two calls.
add_executable(explorer_module module/explorer.cpp module/shader_line.cpp module/page_progress.cpp)
target_include_directories(explorer_module PRIVATE module)
target_link_libraries(explorer_module PRIVATE swatch_render shadeops_static)
target_link_options(explorer_module PRIVATE ${wasm_link_options} --bind -sENVIRONMENT=worker,node -sMODULARIZE=1
  -sEXPORT_NAME=createExplorerModule -sFILESYSTEM=0)

set(page "${CMAKE_CURRENT_SOURCE_DIR}/page")
set(explorer "${CMAKE_BINARY_DIR}/explorer.html")
add_custom_command(OUTPUT "${explorer}"
  COMMAND "${CMAKE_COMMAND}" -DTEMPLATE=${page}/explorer.html.in -DCSS=${page}/explorer.css -DPAGE=${page}/page.js
    -DWORKER=${page}/worker.js -DMODULE=$<TARGET_FILE:explorer_module> -DOUTPUT=${explorer} -P ${page}/assemble.cmake
  DEPENDS explorer_module ${page}/explorer.html.in ${page}/explorer.css ${page}/page.js ${page}/worker.js
    ${page}/assemble.cmake
  COMMENT "Making the explorer page ${explorer}"
  VERBATIM)
add_custom_target(explorer_page ALL DEPENDS "${explorer}")
