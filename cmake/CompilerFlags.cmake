# Flags for every target. Floating point is part of the interface: no fused
# multiply-add contraction and no fast-math, so every build rounds alike.
add_compile_options(-Wall -Wextra -Wpedantic -ffp-contract=off)
if(SHADEOPS_WERROR)
  add_compile_options(-Werror)
endif()
