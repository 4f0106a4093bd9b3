// The permutation table shared by the lattice, simplex and rotating noises.
#pragma once

namespace lattice {

// A permutation of 0..255 stored twice, so that a nested lookup
// perm[a + perm[b]] with a, b in 0..255 needs no second wrap.
extern const unsigned char perm[512];

}  // namespace lattice
