# Helpers that make the noise cores and the plug-ins built from them.
#
# Every core and plug-in also gets an unoptimised twin (suffix _O0) when tests
# are built: the tests load both and require the same bits from each.

set(SHADEOPS_PLUGIN_DIR "${CMAKE_BINARY_DIR}/${CMAKE_INSTALL_LIBDIR}/shadeops")

set(_shadeops_variants "")
if(SHADEOPS_BUILD_TESTS)
  list(APPEND _shadeops_variants _O0)
endif()

# Code inside a plug-in must not need the C++ runtime: a renderer may carry
# its own.
set(_shadeops_plugin_code_options -fno-exceptions -fno-rtti)

# shadeop_core(NAME SOURCES file... [LINK core...])
# A static library of noise code, compiled into each plug-in that uses it.
function(shadeop_core name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;LINK")
  foreach(variant "" ${_shadeops_variants})
    add_library(${name}${variant} STATIC ${ARG_SOURCES})
    target_include_directories(${name}${variant} PUBLIC "${PROJECT_SOURCE_DIR}")
    target_compile_options(${name}${variant} PRIVATE ${_shadeops_plugin_code_options})
    foreach(dep ${ARG_LINK})
      target_link_libraries(${name}${variant} PUBLIC ${dep}${variant})
    endforeach()
  endforeach()
  if(SHADEOPS_BUILD_TESTS)
    target_compile_options(${name}_O0 PRIVATE -O0)
  endif()
endfunction()

# shadeop_plugin(NAME SOURCES file... [CORES core...])
# A loadable module NAME.so: hidden visibility, so that it exports only what
# SHADEOP_EXPORT marks, and --as-needed, so that it needs only libc and libm.
function(shadeop_plugin name)
  cmake_parse_arguments(PARSE_ARGV 1 ARG "" "" "SOURCES;CORES")
  foreach(variant "" ${_shadeops_variants})
    set(target ${name}${variant})
    add_library(${target} MODULE ${ARG_SOURCES})
    set_target_properties(${target} PROPERTIES
      PREFIX ""
      OUTPUT_NAME ${name}
      SUFFIX ".so"
      LIBRARY_OUTPUT_DIRECTORY "${SHADEOPS_PLUGIN_DIR}${variant}")
    target_compile_options(${target} PRIVATE ${_shadeops_plugin_code_options})
    target_link_options(${target} PRIVATE -Wl,--as-needed -Wl,-z,now)
    target_link_libraries(${target} PRIVATE shadeop)
    foreach(core ${ARG_CORES})
      target_link_libraries(${target} PRIVATE ${core}${variant})
    endforeach()
  endforeach()
  if(SHADEOPS_BUILD_TESTS)
    target_compile_options(${name}_O0 PRIVATE -O0)
  endif()
  install(TARGETS ${name} LIBRARY DESTINATION "${CMAKE_INSTALL_LIBDIR}/shadeops")
  set_property(GLOBAL APPEND PROPERTY SHADEOPS_PLUGINS ${name})
endfunction()
