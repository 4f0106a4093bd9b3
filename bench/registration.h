// The groups of benchmarks the binary registers before it runs them.
#pragma once

namespace bench {

// One benchmark per distinct entry point of every plug-in the build makes.
void register_entry_points();
// The noise cores called directly, without the slot interface.
void register_cores();
// The peer libraries doing the same work; a peer not found when the build was
// set up registers nothing and is named, with its package, by the summary.
void register_peers();
// The library's batch functions, on the machine's vector path and on the
// scalar path.
void register_batch();
// The grid forms beside the position-array forms over the same samples.
void register_grids();
// The library's fractal sums over 2^20 points, beside their bare noises and
// stb_perlin's noise and fbm over the same points.
void register_fractal();

}  // namespace bench
