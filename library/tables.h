// The cores' tables in the shapes a vector gather reads: every entry widened
// to 32 bits, gradient rows split into columns. Filled from the cores' own
// tables when the library is loaded, so each table is defined once.
#pragma once

#include <cstdint>

namespace batch_tables {

struct Tables {
    std::int32_t perm[512];
    // The ranks of x, y, z and w of each row of the four-dimensional walk,
    // in bits 0-7, 8-15, 16-23 and 24-31.
    std::int32_t packed_ranks[64];
    // The rotating gradients by column: grad2 rows (x, y) and the 3-D pairs
    // (u, v), component by component.
    float grad2[2][8];
    float grad3u[3][16];
    float grad3v[3][16];
    // perm[i] as the code of the gradient it selects in two to four
    // dimensions (lanes-inl.h's GradientOfCode), for the hashes' last lookup.
    std::uint8_t gradient_code[3][256];
};

extern const Tables tables;

}  // namespace batch_tables
