// Vector kernels of the cellular basis (cellular/worley.cpp) with two
// nearest points, one position per lane of doubles. Each lane visits the
// cubes its own search visits, in the same order, and offers their points in
// the same order; a lane's state changes only where its search would change
// it, so the lanes give the one-position search's bits.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "cellular_kernels.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include <cmath>
#include <cstdint>
#include <limits>

#include "cellular/worley_lattice.h"
#include "hwy/highway.h"
#include "lanes-inl.h"
#include "paths.h"
#include "scalar_loops.h"

HWY_BEFORE_NAMESPACE();
namespace batch {
namespace HWY_NAMESPACE {
#if SHADEOPS_VECTOR_KERNELS

using VD = hn::Vec<DD>;
using MD = hn::Mask<DD>;
// 32-bit lanes beside the doubles, one per position.
using DI32 = hn::Rebind<std::int32_t, DD>;
using DU32 = hn::Rebind<std::uint32_t, DD>;
using VU32 = hn::Vec<DU32>;

// An unsigned 32-bit state as a double, exactly.
HWY_INLINE VD ToDouble(VU32 state) {
    const DD dd;
    const VD as_signed = hn::PromoteTo(dd, hn::BitCast(DI32(), state));
    return hn::IfThenElse(hn::Lt(as_signed, hn::Zero(dd)), hn::Add(as_signed, hn::Set(dd, 4294967296.0)), as_signed);
}

HWY_INLINE VU32 After(cellular::Jump j, VU32 seed) {
    const DU32 du;
    return hn::Add(hn::Mul(hn::Set(du, j.multiplier), seed), hn::Set(du, j.increment));
}

// (state + 0.5) / 2^32
HWY_INLINE VD Fraction(VU32 state) {
    const DD dd;
    return hn::Div(hn::Add(ToDouble(state), hn::Set(dd, 0.5)), hn::Set(dd, 4294967296.0));
}

// The two nearest points of every lane: squared scaled distances and
// identifiers (as doubles, which hold them exactly), entry 0 the nearer.
struct NearestTwo {
    VD d2[2];
    VD id[2];

    // Where taken and nearer than entry 1, the point takes the place of the
    // first entry it is nearer than, and entry 0 moves up where that is 0.
    HWY_INLINE void Insert(MD taken, VD d2_new, VD id_new) {
        const MD enters = hn::And(taken, hn::Lt(d2_new, d2[1]));
        const MD first = hn::And(enters, hn::Lt(d2_new, d2[0]));
        d2[1] = hn::IfThenElse(enters, hn::IfThenElse(first, d2[0], d2_new), d2[1]);
        id[1] = hn::IfThenElse(enters, hn::IfThenElse(first, id[0], id_new), id[1]);
        d2[0] = hn::IfThenElse(first, d2_new, d2[0]);
        id[0] = hn::IfThenElse(first, id_new, id[0]);
    }
};

// The points of the cubes whose seeds are given, at cube_d, where visit
// holds. The point counts are read lane by lane: a gather of a few lanes is
// slower.
HWY_INLINE void AddSamples(MD visit, VU32 seed, const VD (&cube_d)[3], const VD (&scaled)[3], NearestTwo& nearest) {
    const DD dd;
    const DU32 du;
    HWY_ALIGN std::uint32_t seeds[hn::MaxLanes(DU32())];
    HWY_ALIGN double counts[hn::MaxLanes(DD())];
    hn::Store(seed, du, seeds);
    for (std::size_t l = 0; l < hn::Lanes(dd); ++l) counts[l] = batch_tables::tables.point_count[seeds[l] >> 24];
    const VD count = hn::Load(dd, counts);
    for (int m = 0; m < cellular::kMaxPoints; ++m) {
        const MD taken = hn::And(visit, hn::Lt(hn::Set(dd, static_cast<double>(m)), count));
        if (hn::AllFalse(dd, taken)) break;
        const cellular::PointJumps& j = cellular::kPointJumps[m];
        VD offset[3];
        for (int a = 0; a < 3; ++a) {
            const VD location = hn::Add(cube_d[a], Fraction(After(j.location[a], seed)));
            offset[a] = hn::Sub(location, scaled[a]);
        }
        const VD d2 = hn::Add(hn::Add(hn::Mul(offset[0], offset[0]), hn::Mul(offset[1], offset[1])),
                              hn::Mul(offset[2], offset[2]));
        nearest.Insert(taken, d2, ToDouble(After(j.id, seed)));
    }
}

// F1, F2 and the nearest identifier of the positions of one vector. A lane
// whose position is not finite gets NaN distances and identifier 0.
HWY_INLINE void WorleyLanes(VD px, VD py, VD pz, VD& f1, VD& f2, VD& id) {
    const DD dd;
    const DI32 di;
    const VD inf = hn::Set(dd, HUGE_VAL);
    const MD finite =
        hn::And(hn::And(hn::Lt(hn::Abs(px), inf), hn::Lt(hn::Abs(py), inf)), hn::Lt(hn::Abs(pz), inf));
    const VD position[3] = {px, py, pz};

    // The cube of each axis: truncation, minus one below zero; outside the
    // 32-bit cubes (and where not finite) the axis is placed at 0.0.
    VD scaled[3], cube_d[3], term[3][3];
    hn::Vec<DI32> cube[3];
    for (int a = 0; a < 3; ++a) {
        const VD s = hn::Mul(hn::IfThenElseZero(finite, position[a]), hn::Set(dd, cellular::kScale));
        scaled[a] = hn::IfThenElseZero(hn::Lt(hn::Abs(s), hn::Set(dd, cellular::kScaledLimit)), s);
        const VD truncated = hn::PromoteTo(dd, hn::DemoteTo(di, scaled[a]));
        cube_d[a] = hn::Sub(truncated, hn::IfThenElseZero(hn::Lt(scaled[a], hn::Zero(dd)), hn::Set(dd, 1.0)));
        cube[a] = hn::DemoteTo(di, cube_d[a]);
        const VD f = hn::Sub(scaled[a], cube_d[a]);
        const VD g = hn::Sub(hn::Set(dd, 1.0), f);
        term[a][0] = hn::Mul(f, f);
        term[a][1] = hn::Zero(dd);
        term[a][2] = hn::Mul(g, g);
    }

    // The seed of the central cube; a neighbour's differs by its offsets
    // times the multipliers, modulo 2^32 as the seed itself.
    const DU32 du;
    VU32 seed = hn::Zero(du);
    for (int a = 0; a < 3; ++a) {
        seed = hn::Add(seed, hn::Mul(hn::Set(du, cellular::kSeedMultipliers[a]), hn::BitCast(du, cube[a])));
    }

    NearestTwo nearest;
    nearest.d2[0] = nearest.d2[1] = hn::Set(dd, cellular::kUnfilled);
    nearest.id[0] = nearest.id[1] = hn::Zero(dd);
    for (const cellular::Neighbour& n : cellular::kCubes) {
        const VD threshold = hn::Add(hn::Add(term[0][n.dx + 1], term[1][n.dy + 1]), term[2][n.dz + 1]);
        const MD visit = hn::And(finite, hn::Gt(nearest.d2[1], threshold));
        if (hn::AllFalse(dd, visit)) continue;
        const int step[3] = {n.dx, n.dy, n.dz};
        std::uint32_t seed_step = 0;
        VD neighbour_d[3];
        for (int a = 0; a < 3; ++a) {
            seed_step += cellular::kSeedMultipliers[a] * static_cast<std::uint32_t>(step[a]);
            neighbour_d[a] = hn::Add(cube_d[a], hn::Set(dd, static_cast<double>(step[a])));
        }
        AddSamples(visit, hn::Add(seed, hn::Set(du, seed_step)), neighbour_d, scaled, nearest);
    }

    const VD nan = hn::Set(dd, std::numeric_limits<double>::quiet_NaN());
    const VD inverse = hn::Set(dd, cellular::kInverseScale);
    f1 = hn::IfThenElse(finite, hn::Mul(hn::Sqrt(nearest.d2[0]), inverse), nan);
    f2 = hn::IfThenElse(finite, hn::Mul(hn::Sqrt(nearest.d2[1]), inverse), nan);
    id = hn::IfThenElseZero(finite, nearest.id[0]);
}

#endif  // SHADEOPS_VECTOR_KERNELS

void Worley(const double* x, const double* y, const double* z, double* f1, double* f2, std::uint32_t* id,
            std::size_t n) {
    [[maybe_unused]] const DD dd;
    const std::size_t done = SHADEOPS_WHOLE_VECTORS(dd, n, [&](std::size_t i) {
        VD v1, v2, vid;
        WorleyLanes(hn::LoadU(dd, x + i), hn::LoadU(dd, y + i), hn::LoadU(dd, z + i), v1, v2, vid);
        hn::StoreU(v1, dd, f1 + i);
        if (f2) hn::StoreU(v2, dd, f2 + i);
        if (id) {
            HWY_ALIGN double ids[hn::MaxLanes(DD())];
            hn::Store(vid, dd, ids);
            for (std::size_t l = 0; l < hn::Lanes(dd); ++l) id[i + l] = static_cast<std::uint32_t>(ids[l]);
        }
    });
    scalar_loops::worley(x + done, y + done, z + done, f1 + done, f2 ? f2 + done : nullptr,
                         id ? id + done : nullptr, n - done);
}

}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace batch {

HWY_EXPORT(Worley);

void worley(const double* x, const double* y, const double* z, double* f1, double* f2, std::uint32_t* id,
            std::size_t n) {
    if (scalar_taken()) return scalar_loops::worley(x, y, z, f1, f2, id, n);
    HWY_DYNAMIC_DISPATCH(Worley)(x, y, z, f1, f2, id, n);
}

}  // namespace batch
#endif
