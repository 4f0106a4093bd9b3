/* The stb_perlin peer is a single header; this file holds its code, compiled
   apart from the benchmarks so that it is called, not inlined, like an entry
   point. */
#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>
