// Rows laid end to end over groups of vectors, as the output holds them, for
// a grid kernel whose lanes take their rows' coordinates one by one (the
// lattice grids'):
// which sample of its row each lane of a group holds, and its row, counted
// from the group's first row and from the first row of the lane's vector.
// The layout repeats every `phases` groups, a whole number of rows.
//
// Included once per target (the include guard toggles with the target).
#if defined(SHADEOPS_LIBRARY_GRID_ROWS_LAYOUT_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SHADEOPS_LIBRARY_GRID_ROWS_LAYOUT_INL_H_
#undef SHADEOPS_LIBRARY_GRID_ROWS_LAYOUT_INL_H_
#else
#define SHADEOPS_LIBRARY_GRID_ROWS_LAYOUT_INL_H_
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>

#include "hwy/highway.h"
#include "lanes-inl.h"

HWY_BEFORE_NAMESPACE();
namespace batch {
namespace HWY_NAMESPACE {
#if SHADEOPS_VECTOR_KERNELS

// Up to 31 phases (15 where vectors are scalable, and may be wide), so that
// a layout stays small on the stack.
constexpr std::size_t kMostPhases = HWY_HAVE_SCALABLE ? 15 : 31;

// The rows of y a piece of the grid takes at a time.
constexpr std::size_t kPieceRows = 256;

HWY_INLINE std::size_t PhasesOf(std::size_t n) {
    const std::size_t group = kGroup * hn::Lanes(DF());
    return n / std::gcd(n, group);
}

struct RowsLayout {
    // The samples of a row, the period in groups, and the groups laid out:
    // as many as the rows of a piece take, up to the period.
    std::size_t n, phases, laid;
    HWY_ALIGN std::uint16_t sample[kMostPhases][kGroupLanes];
    HWY_ALIGN std::uint8_t in_group[kMostPhases][kGroupLanes];
    HWY_ALIGN std::int32_t in_vector[kMostPhases][kGroupLanes];
    std::uint32_t vector_first[kMostPhases][kGroup];
};

// The layout of rows of n samples, PhasesOf(n) <= kMostPhases, for pieces
// of at most `rows` rows.
HWY_INLINE void MakeRowsLayout(std::size_t n, std::size_t rows, RowsLayout& l) {
    const std::size_t lanes = hn::Lanes(DF()), group = kGroup * lanes;
    l.n = n;
    l.phases = PhasesOf(n);
    l.laid = std::min(l.phases, (std::min(rows, kPieceRows) * n + group - 1) / group);
    // The sample and row of each lane in turn, counted on.
    std::size_t sample = 0, row = 0;
    for (std::size_t phase = 0; phase < l.laid; ++phase) {
        const std::size_t first_row = row;
        for (std::size_t k = 0, lane = 0; k < kGroup; ++k) {
            l.vector_first[phase][k] = static_cast<std::uint32_t>(row - first_row);
            for (std::size_t i = 0; i < lanes; ++i, ++lane) {
                l.sample[phase][lane] = static_cast<std::uint16_t>(sample);
                l.in_group[phase][lane] = static_cast<std::uint8_t>(row - first_row);
                l.in_vector[phase][lane] = static_cast<std::int32_t>(row - first_row - l.vector_first[phase][k]);
                if (++sample == n) {
                    sample = 0;
                    ++row;
                }
            }
        }
    }
}

// Vector k of a group of the layout's phase, each lane the value of its
// row, the group's rows' values from rows on (read a vector past the
// vector's first row).
HWY_INLINE VF RowValues(const RowsLayout& l, std::size_t phase, std::size_t k, const float* rows) {
    const DF df;
    const std::size_t at = k * hn::Lanes(df);
    const VF v = hn::LoadU(df, rows + l.vector_first[phase][k]);
    if (l.n == 1) return v;
    return hn::TableLookupLanes(v, hn::IndicesFromVec(df, hn::Load(DI(), l.in_vector[phase] + at)));
}

// The phase of the group after one of the given phase.
HWY_INLINE std::size_t NextPhase(const RowsLayout& l, std::size_t phase) { return phase + 1 == l.phases ? 0 : phase + 1; }

#endif  // SHADEOPS_VECTOR_KERNELS
}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#endif  // include guard
