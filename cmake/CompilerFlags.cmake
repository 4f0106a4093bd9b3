# Warnings, for every target.
add_compile_options(-Wall -Wextra -Wpedantic)
if(SHADEOPS_WERROR)
  add_compile_options(-Werror)
endif()

# Floating point is part of the interface: no fused multiply-add contraction
# and no fast-math (the compilers' default), so every build rounds alike. The
# options are a usage requirement of the targets whose code computes or
# carries results (the noise cores, the slot layer, the host, the inputs of
# the tests), so every target that compiles such code gets them, whoever
# builds it.
add_library(shadeops_exact_float INTERFACE)
target_compile_options(shadeops_exact_float INTERFACE -ffp-contract=off)
