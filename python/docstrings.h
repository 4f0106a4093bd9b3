// The docstrings of the Python module. The ranges are those seen over 40
// million random points (coordinates within ±300, angles within ±7); they are
// not bounds the noises promise.
#pragma once

namespace docs {

// Builds the help text of each Python function as a compile-time string constant. Macros hold the
// paragraphs that several functions share and are pasted together by the compiler's joining of
// adjacent string literals, with ranges and examples filled in as arguments. The module's start-up
// code passes each constant to the binding of the matching function. The macros are undefined at
// the end, so an including file sees only the constants.
constexpr const char* kModule =
    "Procedural noise over numpy arrays, bit for bit the patterns of the shadeops plug-ins.\n"
    "\n"
    "Arguments are array-likes or scalars that broadcast together as numpy does;\n"
    "results have the broadcast shape, float32 (float64 for Worley distances,\n"
    "uint32 for identifiers), or are numpy scalars when every argument is a\n"
    "scalar. Other numeric dtypes are converted first, float64 to float32 by\n"
    "rounding to nearest. Every function takes out=, preallocated arrays to\n"
    "write the results into. The interpreter's lock is released while the\n"
    "library computes, so calls from several threads run at once.";

// What out= takes, for every function.
#define SHADEOPS_OUT_NOTE                                                                          \
  "out=, keyword only, writes the results into the caller's arrays instead of\n"                   \
  "fresh ones and returns them: one array per result (a tuple of them, in the\n"                   \
  "order returned, where the call returns a tuple), each of exactly the\n"                         \
  "broadcast shape and the result's dtype, C-contiguous, aligned and writable,\n"                  \
  "a 0-d array for scalar arguments. An output may be the very same array as an\n"                 \
  "input, computed in place; any other sharing of memory with an argument or\n"                    \
  "another output, and any other mismatch, raises ValueError or TypeError and\n"                   \
  "writes nothing.\n"

// Speaks of a float32 result and of finite values at infinite coordinates, so it suits the lattice
// noises but not Worley, which returns other types and NaN there and therefore pastes only the
// out= note. The name ends without a semicolon so that it can close a longer literal.
#define SHADEOPS_ARGS_NOTE                                                                         \
  "Arguments broadcast together; the result is float32 of the broadcast shape, a\n"                \
  "numpy scalar when every argument is a scalar.\n" SHADEOPS_OUT_NOTE                              \
  "A NaN coordinate gives NaN. An infinite coordinate, or one of magnitude 2**31\n"                \
  "or more, gives a finite value that carries no pattern.\n"

// Each argument must itself be a string literal, since the pieces are joined by the compiler; a
// variable would not compile. The example follows the range on the same line and brings its own
// full stop, giving "lie in about -0.75 to 0.75. noise1(0.5) == 0.188 * 1.75."
#define SHADEOPS_GRADIENT(dims, example, low, high)                                                \
  "Classic gradient noise in " dims ", signed, not remapped.\n"                                    \
  "\n"                                                                                             \
  "Zero wherever every coordinate is an integer; smooth in between. Values\n"                      \
  "lie in about " low " to " high ". " example "\n"                                                \
  "\n" SHADEOPS_ARGS_NOTE

// The example works out to about 0.329, well inside the stated range.
constexpr const char* kNoise1 =
    SHADEOPS_GRADIENT("one dimension", "noise1(0.5) == 0.188 * 1.75.", "-0.75", "0.75");
// The example point lies halfway between integers, so it shows a zero that the rule about integer
// coordinates does not cover.
constexpr const char* kNoise2 =
    SHADEOPS_GRADIENT("two dimensions", "noise2(0.5, 0.5) == 0.", "-0.77", "0.77");
// The example comes to about 0.234.
constexpr const char* kNoise3 = SHADEOPS_GRADIENT(
    "three dimensions", "noise3(0.5, 0.5, 0.5) == 0.936 * 0.25.", "-0.94", "0.94");
// The range passes 1 in magnitude here, so a caller cannot treat the four-dimensional noise as
// lying within -1 to 1. The example comes to about 0.326.
constexpr const char* kNoise4 = SHADEOPS_GRADIENT(
    "four dimensions", "noise4(0.5, 0.5, 0.5, 0.5) == 0.87 * 0.375.", "-1.07", "1.07");

// dims_word is a bare digit, joined to the word before it: "2" turns "noise" into "noise2". The
// period limits quoted here are enforced by periods() in the module, so the text and that check
// must change together.
#define SHADEOPS_PERIODIC(dims, dims_word, low, high)                                              \
  "Classic gradient noise in " dims " that tiles: the noise of noise" dims_word " with\n"          \
  "the lattice cells wrapped by a period per axis.\n"                                              \
  "\n"                                                                                             \
  "period is an int for every axis or a tuple of one int per axis, each 1 to\n"                    \
  "2**31 - 1 (ValueError otherwise, TypeError for a non-integer). Over\n"                          \
  "non-negative coordinates the pattern repeats every period units along\n"                        \
  "each axis, for periods up to 256; a period that is a multiple of 256 gives\n"                   \
  "noise" dims_word " itself. Negative cells repeat among themselves but do not\n"                 \
  "continue the tile of the non-negative ones unless the period is 256.\n"                         \
  "Values lie in about " low " to " high ", as those of noise" dims_word ".\n"                     \
  "\n" SHADEOPS_ARGS_NOTE

// The text calls this range that of the plain noise, so these two numbers must stay equal to those
// given for kNoise1; the same holds for each pair below.
constexpr const char* kPnoise1 = SHADEOPS_PERIODIC("one dimension", "1", "-0.75", "0.75");
constexpr const char* kPnoise2 = SHADEOPS_PERIODIC("two dimensions", "2", "-0.77", "0.77");
constexpr const char* kPnoise3 = SHADEOPS_PERIODIC("three dimensions", "3", "-0.94", "0.94");
constexpr const char* kPnoise4 = SHADEOPS_PERIODIC("four dimensions", "4", "-1.07", "1.07");

// Unlike the gradient macro it takes no example, only the dimension and the range, all as string
// literals.
#define SHADEOPS_SIMPLEX(dims, low, high)                                                          \
  "Simplex noise in " dims ", signed, not remapped.\n"                                             \
  "\n"                                                                                             \
  "The sum of one radially limited contribution per corner of the simplex\n"                       \
  "that holds the point. Values lie in about " low " to " high ".\n"                               \
  "\n" SHADEOPS_ARGS_NOTE

// The range widens with the dimension, from 0.64 here to 0.99 in four dimensions, so each constant
// carries its own numbers.
constexpr const char* kSnoise1 = SHADEOPS_SIMPLEX("one dimension", "-0.64", "0.64");
constexpr const char* kSnoise2 = SHADEOPS_SIMPLEX("two dimensions", "-0.89", "0.89");
constexpr const char* kSnoise3 = SHADEOPS_SIMPLEX("three dimensions", "-0.98", "0.98");
constexpr const char* kSnoise4 = SHADEOPS_SIMPLEX("four dimensions", "-0.99", "0.99");

// Written out in full because its types and its handling of infinite input differ from the shared
// argument note. The order of the tuples described is the order in which worley() builds its
// result list. The limit of 5.39e9 is about 2**31 times the 2.51 units of a cube, so the two
// figures belong together.
constexpr const char* kWorley =
    "The cellular (Worley) basis over 3-D space.\n"
    "\n"
    "F1 is the distance from each point to the nearest of a fixed, endless,\n"
    "pseudo-random set of feature points (about 2.6 feature points per cube of\n"
    "2.51 units), F2 the distance to the second nearest, and ids the 32-bit\n"
    "identifier of the nearest. Distances are float64 in the units of x, y, z:\n"
    "0 <= F1 <= F2, with F1 up to about 2.6 and F2 up to about 2.9.\n"
    "\n"
    "Returns F1 alone, or a tuple of what was asked: (F1, F2), (F1, ids) or\n"
    "(F1, F2, ids), ids as uint32. Coordinates are converted to float64.\n"
    "A position with a NaN or infinite coordinate gives NaN distances and\n"
    "identifier 0; one beyond about 5.39e9 units gives finite values that carry\n"
    "no pattern.\n"
    "Arguments broadcast together; the results have the broadcast shape, numpy\n"
    "scalars when every argument is a scalar.\n" SHADEOPS_OUT_NOTE;

// The line on an infinite angle is needed because the shared note speaks only of coordinates, for
// which infinity gives a finite value. The tuple order (value, dx, dy) must match the names
// srdnoise2() hands to value_and().
constexpr const char* kSrdnoise2 =
    "2-D simplex noise whose lattice gradients all turn by one angle.\n"
    "\n"
    "angle is in radians; varying it changes the pattern continuously while the\n"
    "lattice stays put. Signed, not remapped: values lie in about -0.57 to 0.57.\n"
    "With derivatives=True returns the tuple (value, dx, dy) of the value and its\n"
    "exact partial derivatives, each component within about -4.1 to 4.1.\n"
    "An infinite angle gives NaN.\n"
    "\n" SHADEOPS_ARGS_NOTE;

// Has one more derivative than the 2-D text, in the order value, dx, dy, dz that srdnoise3() uses
// for its outputs.
constexpr const char* kSrdnoise3 =
    "3-D simplex noise whose lattice gradients all turn by one angle.\n"
    "\n"
    "angle is in radians; each gradient turns in the plane of its own gradient\n"
    "pair. Signed, not remapped: values lie in about -0.99 to 0.99. With\n"
    "derivatives=True returns the tuple (value, dx, dy, dz) of the value and its\n"
    "exact partial derivatives, each component within about -5.9 to 5.9.\n"
    "An infinite angle gives NaN.\n"
    "\n" SHADEOPS_ARGS_NOTE;

#undef SHADEOPS_SIMPLEX
#undef SHADEOPS_PERIODIC
#undef SHADEOPS_GRADIENT
#undef SHADEOPS_ARGS_NOTE
#undef SHADEOPS_OUT_NOTE

}  // namespace docs
