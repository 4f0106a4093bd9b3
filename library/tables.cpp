#include "tables.h"

#include "lattice/perm.h"
#include "rotating/rotating.h"
#include "simplex/simplex_noise.h"

namespace batch_tables {
namespace {

// The rotating gradient rows are read through the rotations themselves: at
// angle 0 a row turns into itself and at a quarter turn (sine 1, cosine 0)
// a 3-D pair turns into its v, exactly, every product with 0 or 1 exact and
// every zero of the rows +0.
Tables make_tables() {
    Tables t{};
    for (int i = 0; i < 512; ++i) t.perm[i] = lattice::perm[i];
    for (int code = 0; code < 64; ++code) {
        for (int a = 0; a < 4; ++a) t.packed_ranks[code] |= simplex::rank_table[code][a] << (8 * a);
    }
    for (int h = 0; h < 8; ++h) rotating::gradrot2(h, 0.0f, 1.0f, &t.grad2[0][h], &t.grad2[1][h]);
    for (int h = 0; h < 16; ++h) {
        rotating::gradrot3(h, 0.0f, 1.0f, &t.grad3u[0][h], &t.grad3u[1][h], &t.grad3u[2][h]);
        rotating::gradrot3(h, 1.0f, 0.0f, &t.grad3v[0][h], &t.grad3v[1][h], &t.grad3v[2][h]);
    }
    return t;
}

}  // namespace

alignas(64) const Tables tables = make_tables();

}  // namespace batch_tables
