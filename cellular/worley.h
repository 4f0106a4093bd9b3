// The cellular basis: space holds an endless, fixed set of pseudo-random
// feature points, generated cube by cube from a hash of the cube's integer
// coordinates, and a position asks for the nearest of them.
#pragma once

#include <cstdint>

namespace cellular {

// Finds the nearest_count feature points nearest to position, nearest
// first: distances[k] is the distance to the (k+1)-th nearest, offsets[k] the
// vector from position to it, point_ids[k] its identifier, all in the
// caller's units. Only the 27 cubes around the position are searched; for
// nearest_count up to 9 they always hold enough points. An entry that
// receives no point gets the distance sqrt(999999.9) times the inverse scale,
// keeps its identifier and has its offset scaled. offsets may be null: the
// distances and identifiers are the same, and no offset is written. A
// nearest_count below 1 asks for nothing, and nothing is written.
//
// A coordinate whose scaled value has no cube with 32-bit neighbours (an
// infinity, or a magnitude of 2147483647 or more once scaled, about 5.39e9
// caller units) is placed at scaled 0.0 on its axis, so results stay finite.
// A NaN coordinate makes every distance and offset component NaN and every
// identifier 0.
void Worley(const double position[3], int nearest_count, double* distances, double (*offsets)[3],
            std::uint32_t* point_ids);

// F1 and F2 and the identifiers of the two nearest points, as Worley with
// nearest_count 2 gives them, without the offsets: what the entry points
// deliver.
void nearest_two(const double position[3], double distances[2], std::uint32_t point_ids[2]);

// F1 and F2 as a value, which comes back in registers.
struct TwoDistances {
    double distance[2];
};

// nearest_two of the position (x, y, z), the distances returned: the
// entry points' form, which passes and returns everything in registers but
// the identifiers.
TwoDistances nearest_two(double x, double y, double z, std::uint32_t point_ids[2]);

}  // namespace cellular
