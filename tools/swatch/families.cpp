#include "families.h"


namespace swatch {
namespace {

// The lattice and simplex families remap to about 0..1; the rotating-gradient
// noise is signed, about -1..1. Cellular distances depend on the feature
// density, so their range is read off each image.
const FamilyProfile kRemapped{{}, {}, Written::Values, {}, Range{0, 1}, std::nullopt};
const FamilyProfile kCellular{{}, {"F1", "F2", "id"}, Written::Values, "id", std::nullopt, std::nullopt};
const FamilyProfile kRotating{{"angle"}, {"dx", "dy", "dz"}, Written::Derivatives, {}, Range{-1, 1}, std::nullopt};
const FamilyProfile kUnknown{};

}  // namespace

const FamilyProfile& profile_of(std::string_view family) {
    if (family == "improvednoise" || family == "simplexnoise") return kRemapped;
    if (family == "cellularnoise") return kCellular;
    if (family == "srdnoise") return kRotating;
    return kUnknown;
}

}  // namespace swatch
