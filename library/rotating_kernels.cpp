// Vector kernels of the rotating-gradient noise (rotating/rotating.h), one
// point per lane.
#undef HWY_TARGET_INCLUDE
// Highway's foreach_target.h includes the file named here again for each further target it
// compiles for, so the name has to lead back to this very file. If the file is renamed, this
// string must change with it.
#define HWY_TARGET_INCLUDE "rotating_kernels.cpp"
#include "hwy/foreach_target.h"  // IWYU pragma: keep

#include "hwy/highway.h"
#include "lanes-inl.h"
#include "paths.h"
#include "scalar_loops.h"
#include "simplex_cell-inl.h"
#include "sine_cosine-inl.h"

HWY_BEFORE_NAMESPACE();
namespace batch {
namespace HWY_NAMESPACE {

// Each element's own angle, or (one) the first element's for all, whose sine
// and cosine are then taken once.
struct Angles {
    // Where one holds, the vector kernel reads angle[0] and no later element.
    const float* angle;
    bool one;
};

#if SHADEOPS_VECTOR_KERNELS

// The gradient rows of the corner hashes, turned by the rotation: the 2-D
// row (x, y) counter-clockwise, the 3-D pair (u, v) as cos * u + sin * v.
HWY_INLINE void Turned(VI hash, VF sine, VF cosine, Vectors<DF, 2>& g) {
    // The low three bits of the hash choose one of the 8 gradient rows, so a hash of 13 takes row
    // 5.
    const VI h = hn::And(hash, hn::Set(DI(), 7));
    const VF x = TableLookup<8>(batch_tables::tables.grad2[0], h), y = TableLookup<8>(batch_tables::tables.grad2[1], h);
    // With sine 1 and cosine 0, a quarter turn, the row (1, 0) becomes (0, 1).
    g.Set(0, hn::Sub(hn::Mul(cosine, x), hn::Mul(sine, y)));
    g.Set(1, hn::Add(hn::Mul(sine, x), hn::Mul(cosine, y)));
}
HWY_INLINE void Turned(VI hash, VF sine, VF cosine, Vectors<DF, 3>& g) {
    // In 3-D the low four bits choose among 16 rows. Each row is a pair of vectors, and the
    // rotation blends the two instead of turning one vector.
    const VI h = hn::And(hash, hn::Set(DI(), 15));
    for (int a = 0; a < 3; ++a) {
        const VF u = TableLookup<16>(batch_tables::tables.grad3u[a], h);
        const VF v = TableLookup<16>(batch_tables::tables.grad3v[a], h);
        g.Set(a, hn::Add(hn::Mul(cosine, u), hn::Mul(sine, v)));
    }
}

// (gx * x + gy * y) [+ gz * z]
template <int D>
HWY_INLINE VF Dot(const Vectors<DF, D>& g, const Vectors<DF, D>& d) {
    // The order of the additions is part of the result, since float sums round differently when
    // regrouped. A fused multiply-add would also round differently.
    VF sum = hn::Add(hn::Mul(g[0], d[0]), hn::Mul(g[1], d[1]));
    if constexpr (D == 3) sum = hn::Add(sum, hn::Mul(g[2], d[2]));
    return sum;
}

// The noise, and its derivatives when wanted, of the core: every quantity
// of a corner beyond the falloff radius is the +0 it adds; sums in corner
// order.
template <int D>
HWY_INLINE VF SrdnoiseLanes(const SimplexLanes<D>& s, const Vectors<DI, D + 1>& hash, VF sine, VF cosine,
                            float scale, Vectors<DF, D>* derivative) {
    const DF df;
    VF n;
    Vectors<DF, D> falloff_sum, gradient_sum;
    for (int m = 0; m <= D; ++m) {
        Vectors<DF, D> offset;
        const VF t = CornerOf(s, m, offset);
        Vectors<DF, D> g;
        Turned(hash[m], sine, cosine, g);
        // The mask is needed because t is raised to an even power: t = -0.5 would otherwise add
        // 0.0625 times the dot product. The comparison is false for NaN, so a NaN falloff is not
        // zeroed and carries through to the result.
        const MF beyond = hn::Lt(t, hn::Zero(df));
        const VF t2 = hn::Mul(t, t);
        const VF t4 = hn::Mul(t2, t2);
        const VF g_dot_d = Dot<D>(g, offset);
        const VF q = hn::IfThenZeroElse(beyond, hn::Mul(g_dot_d, t4));
        // Corner 0 starts the sum by assignment because n holds no value before it. The same goes
        // for the derivative sums below.
        n = m == 0 ? q : hn::Add(n, q);
        if (derivative) {
            // Each corner adds t^4 * (g . d), where t falls by d . d. Its slope along axis a is
            // therefore t^4 * g[a] - 8 * t^3 * (g . d) * d[a]. The two parts are summed apart, and
            // the factor -8 is applied once after the loop.
            const VF k = hn::Mul(g_dot_d, hn::Mul(t2, t));
            for (int a = 0; a < D; ++a) {
                const VF f = hn::IfThenZeroElse(beyond, hn::Mul(k, offset[a]));
                const VF gs = hn::IfThenZeroElse(beyond, hn::Mul(t4, g[a]));
                falloff_sum.Set(a, m == 0 ? f : hn::Add(falloff_sum[a], f));
                gradient_sum.Set(a, m == 0 ? gs : hn::Add(gradient_sum[a], gs));
            }
        }
    }
    if (derivative) {
        for (int a = 0; a < D; ++a) {
            const VF falloff_term = hn::Mul(falloff_sum[a], hn::Set(df, -8.0f));
            derivative->Set(a, hn::Mul(hn::Add(gradient_sum[a], falloff_term), hn::Set(df, scale)));
        }
    }
    return hn::Mul(hn::Set(df, scale), n);
}

// The noises of a group from element i, with the derivatives when d[0] is
// given; turn(at, sine, cosine) gives the rotation of the lanes from element
// at.
template <int D, class Turn>
HWY_INLINE void SrdnoiseGroup(const float* const (&p)[D], const Turn& turn, std::size_t i, float scale, float* out,
                              float* const (&d)[D]) {
    const DF df;
    SimplexGroup<D> g;
    // The coordinates of the whole group are loaded here, before its first store, and each
    // vector's angles are loaded before that vector's results are stored. An output may therefore
    // be the same array as an input.
    LocateGroup(p, i, g);
    for (int k = 0; k < kGroup; ++k) {
        // Vector k of the group starts k vectors after element i: with 8 lanes and i = 64, vector
        // 1 covers elements 72 to 79.
        const std::size_t at = i + k * hn::Lanes(df);
        Vectors<DI, D + 1> hash;
        const SimplexLanes<D> s = LanesOf(g, k, hash);
        Vectors<DF, D> derivative;
        VF sine, cosine;
        turn(at, sine, cosine);
        // Only d[0] is tested to decide on derivatives, so the D derivative arrays must be all
        // null or all given.
        const VF v = SrdnoiseLanes(s, hash, sine, cosine, scale, d[0] ? &derivative : nullptr);
        hn::StoreU(v, df, out + at);
        if (d[0]) {
            for (int a = 0; a < D; ++a) hn::StoreU(derivative[a], df, d[a] + at);
        }
    }
}

template <int D>
HWY_INLINE std::size_t SrdnoiseGroups(const float* const (&p)[D], Angles a, float scale, float* out,
                                      float* const (&d)[D], std::size_t n) {
    const DF df;
    // The test of n keeps angle[0] from being read for an empty array.
    if (a.one && n != 0) {
        const rotating::SineCosine r = rotating::sine_cosine(a.angle[0]);
        const VF sine = hn::Set(df, r.sin), cosine = hn::Set(df, r.cos);
        const auto turn = [&](std::size_t, VF& s, VF& c) {
            s = sine;
            c = cosine;
        };
        return WholeGroups(n, [&](std::size_t i) { SrdnoiseGroup<D>(p, turn, i, scale, out, d); });
    }
    // Here the rotation is made per vector, from the angles lying at the same positions as the
    // points.
    const auto turn = [&](std::size_t at, VF& s, VF& c) { RotationOf(hn::LoadU(df, a.angle + at), s, c); };
    return WholeGroups(n, [&](std::size_t i) { SrdnoiseGroup<D>(p, turn, i, scale, out, d); });
}
#else
// Without vector kernels no element is done here, so the callers below hand the whole array to the
// scalar loops.
template <int D>
HWY_INLINE std::size_t SrdnoiseGroups(const float* const (&)[D], Angles, float, float*, float* const (&)[D],
                                      std::size_t) {
    return 0;
}
#endif  // SHADEOPS_VECTOR_KERNELS

// The whole groups are done in lanes and the remaining n - done elements by the scalar loop. A
// null derivative array is passed on as null, not moved by done, because the scalar loop tests dx
// for null to learn whether derivatives are wanted.
void Srdnoise2(const float* x, const float* y, const float* angle, bool one_angle, float* out, float* dx,
               float* dy, std::size_t n) {
    const std::size_t done = SrdnoiseGroups<2>({x, y}, Angles{angle, one_angle}, 40.0f, out, {dx, dy}, n);
    scalar_loops::srdnoise2(x + done, y + done, angle + done, out + done, dx ? dx + done : nullptr,
                            dy ? dy + done : nullptr, n - done, one_angle);
}

void Srdnoise3(const float* x, const float* y, const float* z, const float* angle, bool one_angle, float* out,
               float* dx, float* dy, float* dz, std::size_t n) {
    const std::size_t done =
        SrdnoiseGroups<3>({x, y, z}, Angles{angle, one_angle}, 28.0f, out, {dx, dy, dz}, n);
    scalar_loops::srdnoise3(x + done, y + done, z + done, angle + done, out + done, dx ? dx + done : nullptr,
                            dy ? dy + done : nullptr, dz ? dz + done : nullptr, n - done, one_angle);
}
}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace batch {

// The exports build the tables of per-target functions that the dispatch below chooses from. They
// sit under HWY_ONCE because the code above is compiled once per target, while these tables and
// the public functions may be defined only once.
HWY_EXPORT(Srdnoise2);
HWY_EXPORT(Srdnoise3);

void srdnoise2(const float* x, const float* y, const float* angle, float* out, float* dx, float* dy,
               std::size_t n, bool one_angle) {
    // The scalar choice is tested ahead of the dispatch, so it bypasses Highway altogether. Note
    // that one_angle comes last here but straight after angle in the kernels.
    if (scalar_taken()) return scalar_loops::srdnoise2(x, y, angle, out, dx, dy, n, one_angle);
    HWY_DYNAMIC_DISPATCH(Srdnoise2)(x, y, angle, one_angle, out, dx, dy, n);
}
void srdnoise3(const float* x, const float* y, const float* z, const float* angle, float* out, float* dx,
               float* dy, float* dz, std::size_t n, bool one_angle) {
    if (scalar_taken()) return scalar_loops::srdnoise3(x, y, z, angle, out, dx, dy, dz, n, one_angle);
    HWY_DYNAMIC_DISPATCH(Srdnoise3)(x, y, z, angle, one_angle, out, dx, dy, dz, n);
}

}  // namespace batch
#endif
