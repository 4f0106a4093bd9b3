# Include roots: each target sees the headers of what it links and nothing
# else of the source tree.
#
# shadeops_include_root(TARGET SCOPE PATH [AS NAME])
# Makes PATH, a folder or a header of the source tree given relative to its
# root, reachable to TARGET (and, with SCOPE PUBLIC or INTERFACE, to whatever
# links it) under the include name NAME, PATH itself when AS is not given: a
# folder of the build tree that holds only a symbolic link NAME to it becomes
# an include directory. So the line #include "lattice/noise.h" keeps its form,
# and resolves only for targets that link the lattice core.
function(shadeops_include_root target scope path)
  cmake_parse_arguments(PARSE_ARGV 3 ARG "" "AS" "")
  set(name "${path}")
  if(ARG_AS)
    set(name "${ARG_AS}")
  endif()
  string(MAKE_C_IDENTIFIER "${name}" key)
  set(root "${PROJECT_BINARY_DIR}/include_roots/${key}")
  set(link "${root}/${name}")
  if(NOT IS_SYMLINK "${link}")
    get_filename_component(parent "${link}" DIRECTORY)
    file(MAKE_DIRECTORY "${parent}")
    file(CREATE_LINK "${PROJECT_SOURCE_DIR}/${path}" "${link}" SYMBOLIC)
  endif()
  target_include_directories(${target} ${scope} "${root}")
endfunction()
