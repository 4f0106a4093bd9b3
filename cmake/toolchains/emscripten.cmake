# WebAssembly with Debian's emscripten (3.1.6, on its clang 14). Its tools
# run on Node.js and look for the acorn parser among Debian's Node.js
# modules, which Node.js 20 does not search by itself: every link, where
# they run, gets NODE_PATH.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(SHADEOPS_NODE_PATH /usr/share/nodejs)
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=${SHADEOPS_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=${SHADEOPS_NODE_PATH})
# Exceptions as WebAssembly's own instructions rather than calls out to
# JavaScript around every call that might throw, which made swatch's render
# loops several times slower; every browser and Node.js of recent years runs
# them. -msimd128 lets the compiler vectorise loops with WebAssembly's
# 128-bit lanes (about 1.2 to 1.6 times the explorer's speed), the same bits:
# the lanes round as the scalar operations do, and fuse nothing. Every
# browser since 2021-23 (Safari 16.4) and Node.js 16 run it.
set(CMAKE_C_FLAGS_INIT -msimd128)
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions -msimd128")
set(CMAKE_EXE_LINKER_FLAGS_INIT -fwasm-exceptions)
