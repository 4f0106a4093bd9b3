# Floating point is part of the interface: no fused multiply-add contraction
# and no fast-math (the compilers' default), so every build rounds alike. The
# options are a usage requirement of the targets whose code computes or
# carries results (the noise cores, the slot layer, the host, the inputs of
# the tests), so every target that compiles such code gets them, whoever
# builds it.
add_library(shadeops_exact_float INTERFACE)
target_compile_options(shadeops_exact_float INTERFACE -ffp-contract=off)

# shadeops_target_defaults(DIR)
# Called once the whole project is read: every target this project compiles,
# in DIR and the folders below it, gets the language, visibility and warnings
# of the project as its own properties, so that nothing is set for the
# directories of a project that embeds this one. A target keeps a newer C++
# standard it asks for (or its embedder's).
function(shadeops_target_defaults dir)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    shadeops_target_defaults("${subdir}")
  endforeach()
  set(warnings -Wall -Wextra -Wpedantic)
  if(SHADEOPS_WERROR)
    list(APPEND warnings -Werror)
  endif()
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
      continue()
    endif()
    get_target_property(standard ${target} CXX_STANDARD)
    if(NOT standard OR standard LESS 17 OR standard EQUAL 98)
      set_target_properties(${target} PROPERTIES CXX_STANDARD 17)
    endif()
    set_target_properties(${target} PROPERTIES
      CXX_STANDARD_REQUIRED ON
      CXX_EXTENSIONS OFF
      POSITION_INDEPENDENT_CODE ON
      C_VISIBILITY_PRESET hidden
      CXX_VISIBILITY_PRESET hidden
      VISIBILITY_INLINES_HIDDEN ON)
    # First, as options of the directory came before the target's own.
    get_target_property(options ${target} COMPILE_OPTIONS)
    if(NOT options)
      set(options "")
    endif()
    list(PREPEND options ${warnings})
    set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
  endforeach()
endfunction()
