// End-to-end checks for the plug-ins built on the adaptor family, which bind
// the same sixteen forms to their own four noise functions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

// The plug-in's noise set, called with one to four coordinates.
using NoiseSet = float (*)(const std::vector<float>& coordinates);

// The noise set of four functions, one per dimension, as a NoiseSet.
template <float (*N1)(float), float (*N2)(float, float), float (*N3)(float, float, float),
          float (*N4)(float, float, float, float)>
float noise_set(const std::vector<float>& c) {
    switch (c.size()) {
        case 1: return N1(c[0]);
        case 2: return N2(c[0], c[1]);
        case 3: return N3(c[0], c[1], c[2]);
        default: return N4(c[0], c[1], c[2], c[3]);
    }
}

// The shifts of channels 1 and 2 of the three-channel forms by coordinate
// position (x, y, z, w), written out here rather than taken from the
// plug-ins' code, so that a changed shift fails the tests.
inline constexpr double kChannelShift[2][4] = {
    {19.34, 7.66, 3.23, 2.77},
    {5.47, 17.85, 11.04, 13.19},
};

// The remapping of every form, from about -1..1 to about 0..1.
inline float remapped(float n) { return (n + 1) * 0.5f; }

// The call a shader makes for a result type and a dimension, such as
// "color simplexnoise(point)".
std::string family_call(const std::string& family, const std::string& result, int dim);

// Every form stores the remapped noise of its coordinates, channel k at the
// coordinates shifted by channel k's offsets and rounded to single; component
// 0 of every three-channel form is what the float form stores, and the
// vector, point and color rows store the same.
void expect_forms_store_remapped_channels(const std::string& plugin, const std::string& family, NoiseSet noise,
                                          std::uint64_t seed);

}  // namespace testing_support
