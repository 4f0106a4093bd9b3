/* The stb_perlin peer is a single header; this file holds its code, compiled
   apart from the benchmarks, at -O2, so that it is called, not inlined, like
   an entry point, and built as the side-by-side harness builds it. */
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
