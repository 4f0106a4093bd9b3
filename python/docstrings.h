// The docstrings of the Python module. The ranges are those seen over 40
// million random points (coordinates within ±300, angles within ±7); they are
// not bounds the noises promise.
#pragma once

namespace docs {

// The text of the module's own __doc__. It states what holds for the functions together, while the
// shared notes below repeat the parts that a reader of a single function's help also needs.
constexpr const char* kModule =
    "Procedural noise over numpy arrays, bit for bit the patterns of the shadeops plug-ins.\n"
    "\n"
    "Arguments are array-likes or scalars that broadcast together as numpy does;\n"
    "results have the broadcast shape, float32 (float64 for Worley distances,\n"
    "uint32 for identifiers), or are numpy scalars when every argument is a\n"
    "scalar. Other numeric dtypes are converted first, float64 to float32 by\n"
    "rounding to nearest. Coordinates may be given by keyword (x=, y=, z=, w=);\n"
    "coordinates that broadcast as an open grid, as numpy.ogrid and\n"
    "numpy.meshgrid(sparse=True) make them, take the library's grid form: the\n"
    "same bits as the dense arrays give, without them. Every function takes\n"
    "out=, preallocated arrays to write the results into. The interpreter's\n"
    "lock is released while the library computes, so calls from several\n"
    "threads run at once. A parameter the library refuses raises ValueError in\n"
    "the library's own words.";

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

// How coordinates may come, for every function.
#define SHADEOPS_GRID_NOTE                                                                         \
  "Coordinates may be given by keyword. Coordinates that broadcast as an open\n"                   \
  "grid (each varying along its own axis only, or constant, as numpy.ogrid\n"                      \
  "makes them; every other argument constant) are computed by the library's\n"                     \
  "grid form, with the same bits as the dense arrays.\n"

// Adjacent string literals join into one, so this macro pastes both notes after its own sentences.
// It suits functions whose results are all float32 and for which an infinite coordinate gives a
// finite value; worley, with float64 and uint32 results and NaN at infinity, spells out its own
// text.
#define SHADEOPS_ARGS_NOTE                                                                         \
  "Arguments broadcast together; the result is float32 of the broadcast shape, a\n"                \
  "numpy scalar when every argument is a scalar.\n" SHADEOPS_GRID_NOTE SHADEOPS_OUT_NOTE           \
  "A NaN coordinate gives NaN. An infinite coordinate, or one of magnitude 2**31\n"                \
  "or more, gives a finite value that carries no pattern.\n"

// The arguments must be string literals, since they are joined to the text around them; a const
// char* variable would not compile. The ranges are therefore plain text that no code compares with
// the noise. The example brings its own full stop, as the macro adds none after it.
#define SHADEOPS_GRADIENT(dims, example, low, high)                                                \
  "Classic gradient noise in " dims ", signed, not remapped.\n"                                    \
  "\n"                                                                                             \
  "Zero wherever every coordinate is an integer; smooth in between. Values\n"                      \
  "lie in about " low " to " high ". " example "\n"                                                \
  "\n" SHADEOPS_ARGS_NOTE

// The example comes to about 0.329, well inside the range of 0.75 either way.
constexpr const char* kNoise1 =
    SHADEOPS_GRADIENT("one dimension", "noise1(0.5) == 0.188 * 1.75.", "-0.75", "0.75");
// The example shows a zero at the centre of a cell, so a zero does not imply integer coordinates.
constexpr const char* kNoise2 =
    SHADEOPS_GRADIENT("two dimensions", "noise2(0.5, 0.5) == 0.", "-0.77", "0.77");
// The example comes to 0.234, a quarter of the factor 0.936.
constexpr const char* kNoise3 = SHADEOPS_GRADIENT(
    "three dimensions", "noise3(0.5, 0.5, 0.5) == 0.936 * 0.25.", "-0.94", "0.94");
// The example comes to about 0.326. This range passes 1 on both sides, so a caller who maps it as
// if it were -1 to 1 gets values outside 0 to 1.
constexpr const char* kNoise4 = SHADEOPS_GRADIENT(
    "four dimensions", "noise4(0.5, 0.5, 0.5, 0.5) == 0.87 * 0.375.", "-1.07", "1.07");

// dims_word is the digit that completes a function name: "3" turns "noise" into "noise3". The
// range of periods told here is the one that periods enforces, which also takes a list in place of
// the tuple. Being accepted is not the same as tiling: 300 passes the check, but the repeat is
// promised only up to 256, while 512, a multiple of 256, gives the plain noise.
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

// The range is a copy of kNoise1's, because the text says the two agree; change both together.
constexpr const char* kPnoise1 = SHADEOPS_PERIODIC("one dimension", "1", "-0.75", "0.75");
// Same range as kNoise2. One int such as 8 means a period of 8 along both x and y.
constexpr const char* kPnoise2 = SHADEOPS_PERIODIC("two dimensions", "2", "-0.77", "0.77");
// Same range as kNoise3. A tuple needs exactly three entries here, in the order x, y, z.
constexpr const char* kPnoise3 = SHADEOPS_PERIODIC("three dimensions", "3", "-0.94", "0.94");
// Same range as kNoise4, past 1 on both sides. The tuple's fourth entry is the period of w.
constexpr const char* kPnoise4 = SHADEOPS_PERIODIC("four dimensions", "4", "-1.07", "1.07");

// Takes no example, unlike the gradient macro, so the text goes straight from the range to the
// shared notes. The bounds are again literals, given with their signs.
#define SHADEOPS_SIMPLEX(dims, low, high)                                                          \
  "Simplex noise in " dims ", signed, not remapped.\n"                                             \
  "\n"                                                                                             \
  "The sum of one radially limited contribution per corner of the simplex\n"                       \
  "that holds the point. Values lie in about " low " to " high ".\n"                               \
  "\n" SHADEOPS_ARGS_NOTE

// The narrowest of the four simplex ranges; remapped by (n + 1) * 0.5 it would be 0.18 to 0.82.
constexpr const char* kSnoise1 = SHADEOPS_SIMPLEX("one dimension", "-0.64", "0.64");
// Remapped by the same formula, this range would be 0.055 to 0.945.
constexpr const char* kSnoise2 = SHADEOPS_SIMPLEX("two dimensions", "-0.89", "0.89");
// Remapped, this range would be 0.01 to 0.99, still inside the four-dimensional one.
constexpr const char* kSnoise3 = SHADEOPS_SIMPLEX("three dimensions", "-0.98", "0.98");
// The widest of the four, so kSimplexnoise takes its own bounds from this one.
constexpr const char* kSnoise4 = SHADEOPS_SIMPLEX("four dimensions", "-0.99", "0.99");

// The order of the tuple is also the order that out= expects: ids comes last, in second place
// without F2 and in third place with it. The density given amounts to about one feature point per
// 6 cubic units, as 2.51 cubed is about 15.8 and holds about 2.6 points. The argument sentences
// are written out because the shared float32 note would be wrong for these dtypes.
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
    "scalars when every argument is a scalar.\n" SHADEOPS_GRID_NOTE SHADEOPS_OUT_NOTE;

// With derivatives=True there are three results, so out= takes a tuple of three arrays in the
// order value, dx, dy; otherwise it takes one array. The angle broadcasts like a coordinate, but
// an angle that varies rules out the grid form, which wants every argument other than the
// coordinates constant.
constexpr const char* kSrdnoise2 =
    "2-D simplex noise whose lattice gradients all turn by one angle.\n"
    "\n"
    "angle is in radians; varying it changes the pattern continuously while the\n"
    "lattice stays put. Signed, not remapped: values lie in about -0.57 to 0.57.\n"
    "With derivatives=True returns the tuple (value, dx, dy) of the value and its\n"
    "exact partial derivatives, each component within about -4.1 to 4.1.\n"
    "An infinite angle gives NaN.\n"
    "\n" SHADEOPS_ARGS_NOTE;

// With derivatives=True there are four results, and out= takes as many arrays. The ranges are
// wider than those of the 2-D form, 0.99 against 0.57 for the value and 5.9 against 4.1 for a
// derivative, so limits chosen for one do not fit the other.
constexpr const char* kSrdnoise3 =
    "3-D simplex noise whose lattice gradients all turn by one angle.\n"
    "\n"
    "angle is in radians; each gradient turns in the plane of its own gradient\n"
    "pair. Signed, not remapped: values lie in about -0.99 to 0.99. With\n"
    "derivatives=True returns the tuple (value, dx, dy, dz) of the value and its\n"
    "exact partial derivatives, each component within about -5.9 to 5.9.\n"
    "An infinite angle gives NaN.\n"
    "\n" SHADEOPS_ARGS_NOTE;

// Joins only the grid and out= notes, since the general argument note promises the plain broadcast
// shape, while channels=3 adds a last axis: arguments of shape (4, 5) give (4, 5, 3). An out=
// array must have that longer shape too. A signed noise of 0 maps to 0.5. The bounds passed in are
// those of four dimensions, the widest case, and must be given already remapped.
#define SHADEOPS_REMAPPED(family, noise, low, high)                                                \
  "The " family " plug-in rows' own values: (n + 1) * 0.5 of the signed\n"                         \
  noise " n in one to four dimensions, nothing clamped.\n"                                          \
  "\n"                                                                                             \
  "The coordinates given, x first, choose the dimensions: y, z and w default to\n"                 \
  "None. channels=3 gives the three-channel rows (vector, point, color) in a\n"                    \
  "last axis of length 3: channel 0 at the coordinates as they are, channels 1\n"                  \
  "and 2 at the plug-ins' offsets (x + 19.34, y + 7.66, z + 3.23, w + 2.77 and\n"                  \
  "x + 5.47, y + 17.85, z + 11.04, w + 13.19). Another channel count raises\n"                     \
  "ValueError. Values lie in about " low " to " high " (four dimensions; fewer\n"                   \
  "stay inside that).\n"                                                                           \
  "\n"                                                                                             \
  "Arguments broadcast together; the result is float32 of the broadcast shape\n"                  \
  "(and 3 more with channels=3), a numpy scalar for one channel when every\n"                      \
  "argument is a scalar.\n" SHADEOPS_GRID_NOTE SHADEOPS_OUT_NOTE                                    \
  "A NaN coordinate gives NaN.\n"

// Remapped from kNoise4's range: (1.07 + 1) * 0.5 is 1.035 and (-1.07 + 1) * 0.5 is -0.035,
// rounded outwards here. Values can leave 0 to 1 because nothing is clamped.
constexpr const char* kImprovednoise = SHADEOPS_REMAPPED("improvednoise", "gradient noise (noise1 to noise4)",
                                                         "-0.04", "1.04");
// Remapped from kSnoise4's range: (0.99 + 1) * 0.5 is 0.995 and (-0.99 + 1) * 0.5 is 0.005, so the
// values seen stay inside 0 to 1.
constexpr const char* kSimplexnoise = SHADEOPS_REMAPPED("simplexnoise", "simplex noise (snoise1 to snoise4)",
                                                        "0.005", "0.995");

// The result is a tuple of three whatever the arguments, unlike worley, where F2 and the
// identifier are asked for. Rounding can make two identifiers equal: 16777217, which is 2**24 + 1,
// becomes 16777216. Code that must tell feature points apart needs worley's uint32.
constexpr const char* kCellularnoise =
    "The cellularnoise plug-in rows' own values: F1, F2 and the nearest\n"
    "feature point's identifier, each in single precision as the plug-ins store\n"
    "them.\n"
    "\n"
    "The position is the float32 coordinates widened to float64, z = 0 when z is\n"
    "None; F1 and F2 are worley's distances rounded to float32, and the\n"
    "identifier worley's uint32 rounded to float32 (exact below 2**24). Returns\n"
    "the tuple (f1, f2, id), all float32: 0 <= F1 <= F2, F1 up to about 2.6 and\n"
    "F2 up to about 2.9. A NaN or infinite coordinate gives NaN distances and\n"
    "identifier 0.\n"
    "Arguments broadcast together; the results have the broadcast shape, numpy\n"
    "scalars when every argument is a scalar.\n" SHADEOPS_GRID_NOTE SHADEOPS_OUT_NOTE;

// The figure 1.875 is 1 + 0.5 + 0.25 + 0.125. With an offset of 2 the bound of ridged becomes
// 1.875 * 4, or 7.5. For the fade, take lacunarity 2 and width 0.0625: octave 2 has frequency 4
// and 4 * 0.0625 is 1/4, where fading starts, and octave 3 reaches 1/2, where it ends. The
// defaults quoted by the signature are set in def_fractal, and the words for kind and noise in the
// tables beside it, so a change there needs one here.
constexpr const char* kFractal =
    "A fractal sum of the shading-language header shadeops_fractal.h, bit for\n"
    "bit what the header computes in a renderer and swatch --fractal prints.\n"
    "\n"
    "kind is one of 'fbm', 'turbulence', 'ridged', 'warp', 'edges', and noise one\n"
    "of 'improvednoise', 'simplexnoise', 'srdnoise', 'cellularnoise', as the\n"
    "header pairs them: improvednoise and simplexnoise with fbm, turbulence,\n"
    "ridged and warp; srdnoise with fbm, turbulence and ridged; cellularnoise\n"
    "with fbm (of F1) and edges (the fbm of F2 - F1). Another word or pair raises\n"
    "ValueError, a non-str TypeError. kind, noise and the coordinates may be\n"
    "given by keyword; z=None is z = 0, a 2-D slice.\n"
    "\n"
    "Octave k is the noise at p * lacunarity**k with amplitude gain**k; octaves\n"
    "may be fractional (the last counts with its fraction), at most 32 are\n"
    "summed, and octaves of 0, below 0 or NaN give 0. offset is ridged's, amount\n"
    "warp's displacement and angle srdnoise's first turn, in radians; a sum\n"
    "ignores the parameters it does not use. The parameters are rounded to\n"
    "float32, as swatch reads them; a lacunarity or gain that is not finite\n"
    "raises ValueError. width, when given, makes the _filtered forms: an octave\n"
    "fades towards its mean while its frequency times the width goes from 1/4 to\n"
    "1/2. period, an int or a tuple of one int per axis (x, y, z), each 1 to\n"
    "2**31 - 1, makes the periodic sum of improvednoise with fbm, turbulence or\n"
    "ridged, which repeats every period units over non-negative coordinates and\n"
    "needs a whole lacunarity of at least 2; else ValueError.\n"
    "\n"
    "With A = 1 + gain + gain**2 + ... over the octaves (1.875 for 4 octaves with\n"
    "gain 0.5), fbm and warp lie within about -A to A, turbulence 0 to A and\n"
    "ridged 0 to A * offset**2, most values well inside.\n"
    "\n"
    "x, y, z, angle and width broadcast together; the result is float32 of the\n"
    "broadcast shape, a numpy scalar when every one is a scalar.\n" SHADEOPS_GRID_NOTE SHADEOPS_OUT_NOTE
    "A NaN coordinate gives NaN.\n";

#undef SHADEOPS_REMAPPED
#undef SHADEOPS_SIMPLEX
#undef SHADEOPS_PERIODIC
#undef SHADEOPS_GRADIENT
#undef SHADEOPS_ARGS_NOTE
#undef SHADEOPS_GRID_NOTE
#undef SHADEOPS_OUT_NOTE

}  // namespace docs
