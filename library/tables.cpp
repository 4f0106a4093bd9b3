#include "tables.h"

#include "lattice/perm.h"
#include "rotating/rotating.h"
#include "simplex/simplex_noise.h"

namespace batch_tables {
namespace {

// A code's bit 7, 6 and 5 choose the gradient's components, bits 0 to 2 are
// the hash's own, which choose their signs.
std::uint8_t gradient_code(int dimensions, int hash) {
    switch (dimensions) {
    case 2: {
        const int h = hash & 7;
        return static_cast<std::uint8_t>((h >= 4) << 7 | (h & 3));
    }
    case 3: {
        const int h = hash & 15;
        return static_cast<std::uint8_t>((h >= 8) << 7 | (h < 4) << 6 | (h == 12 || h == 14) << 5 | (h & 3));
    }
    default: {
        const int h = hash & 31;
        return static_cast<std::uint8_t>((h >= 24) << 7 | (h >= 16) << 6 | (h >= 8) << 5 | (h & 7));
    }
    }
}

// The rotating gradient rows are read through the rotations themselves: at
// angle 0 a row turns into itself and at a quarter turn (sine 1, cosine 0)
// a 3-D pair turns into its v, exactly, every product with 0 or 1 exact and
// every zero of the rows +0.
Tables make_tables() {
    Tables t{};
    for (int i = 0; i < 512; ++i) t.perm[i] = lattice::perm[i];
    for (int d = 2; d <= 4; ++d) {
        for (int i = 0; i < 256; ++i) t.gradient_code[d - 2][i] = gradient_code(d, lattice::perm[i]);
    }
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
