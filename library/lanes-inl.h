// What the vector kernels share, for each target that foreach_target.h
// compiles: the lattice floor, the perm lookups and the gradient functions
// of the lattice noises, lane by lane. Each lane performs exactly the
// operations, in the same order and at the same width, that the scalar cores
// perform for one point, so every target gives the scalar code's bits. No
// multiply-add: a product is rounded before it is added.
//
// Included once per target (the include guard toggles with the target).
#if defined(SHADEOPS_LIBRARY_LANES_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef SHADEOPS_LIBRARY_LANES_INL_H_
#undef SHADEOPS_LIBRARY_LANES_INL_H_
#else
#define SHADEOPS_LIBRARY_LANES_INL_H_
#endif

#include <cstddef>
#include <cstdint>

#include "hwy/highway.h"
#include "lattice/perm.h"
#include "tables.h"

// Highway's stand-ins for a vector unit (its scalar target, and its
// emulation of 128-bit vectors), the fallback of a baseline x86-64, which
// lacks SSSE3, have no kernels: the scalar loops take the whole array.
// SHADEOPS_WHOLE_VECTORS(d, n, kernel) and SHADEOPS_WHOLE_GROUPS(n, kernel)
// are WholeVectors and WholeGroups where there are kernels, and 0
// elsewhere.
#undef SHADEOPS_VECTOR_KERNELS
#undef SHADEOPS_WHOLE_VECTORS
#undef SHADEOPS_WHOLE_GROUPS
#if HWY_TARGET == HWY_SCALAR || HWY_TARGET == HWY_EMU128
#define SHADEOPS_VECTOR_KERNELS 0
#define SHADEOPS_WHOLE_VECTORS(d, n, ...) std::size_t{0}
#define SHADEOPS_WHOLE_GROUPS(n, ...) std::size_t{0}
#else
#define SHADEOPS_VECTOR_KERNELS 1
#define SHADEOPS_WHOLE_VECTORS(d, n, ...) WholeVectors(d, n, __VA_ARGS__)
#define SHADEOPS_WHOLE_GROUPS(n, ...) WholeGroups(n, __VA_ARGS__)
#endif

HWY_BEFORE_NAMESPACE();
namespace batch {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using DF = hn::ScalableTag<float>;

#if SHADEOPS_VECTOR_KERNELS
using DI = hn::RebindToSigned<DF>;
using DU = hn::RebindToUnsigned<DF>;
using VF = hn::Vec<DF>;
using VI = hn::Vec<DI>;
using MF = hn::Mask<DF>;

// Applies kernel(i) to every whole vector of an n-element array and returns
// where the remainder, left to the scalar loops, starts.
template <class D, class Kernel>
HWY_INLINE std::size_t WholeVectors(D d, std::size_t n, Kernel kernel) {
    const std::size_t lanes = hn::Lanes(d);
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes) kernel(i);
    return i;
}

// N vectors of tag D held together, vector i read as v[i] and written by
// v.Set(i, vector). Sizeless vectors (SVE's) cannot be elements of an array
// or members of a structure, so there the holder keeps their lanes in an
// aligned buffer, vector i at i * Lanes; elsewhere it is an array of
// vectors. The constructor is written out so that it is compiled for the
// target, which an implicit one is not.
template <class D, int N>
class Vectors {
  public:
    HWY_INLINE Vectors() {}
#if HWY_HAVE_SCALABLE
    HWY_INLINE hn::Vec<D> operator[](int i) const { return hn::Load(D(), lanes_ + i * hn::Lanes(D())); }
    HWY_INLINE void Set(int i, hn::Vec<D> v) { hn::Store(v, D(), lanes_ + i * hn::Lanes(D())); }

  private:
    HWY_ALIGN hn::TFromD<D> lanes_[N * hn::MaxLanes(D())];
#else
    HWY_INLINE hn::Vec<D> operator[](int i) const { return v_[i]; }
    HWY_INLINE void Set(int i, hn::Vec<D> v) { v_[i] = v; }

  private:
    hn::Vec<D> v_[N];
#endif
};

HWY_INLINE MF AsFloatMask(hn::Mask<DI> m) { return hn::RebindMask(DF(), m); }
HWY_INLINE hn::Mask<DI> AsIntMask(MF m) { return hn::RebindMask(DI(), m); }

// The truncation toward zero of lanes of magnitude below 2^31. Highway's
// ConvertTo also mends lanes that overflow, which none of these does; on x86
// the bare instruction gives the same bits without those extra steps.
HWY_INLINE VI TruncateInRange(VF v) {
#if HWY_TARGET == HWY_AVX2
    return VI{_mm256_cvttps_epi32(v.raw)};
#elif HWY_TARGET == HWY_SSE4 || HWY_TARGET == HWY_SSSE3
    return VI{_mm_cvttps_epi32(v.raw)};
#else
    return hn::ConvertTo(DI(), v);
#endif
}

// The cell and offset of the lattice floor (lattice/lattice_cell.h): the
// floor of a NaN-free copy, the offset from a copy that keeps NaN; a
// coordinate of magnitude 2^31 or more is placed on cell 0 above zero and
// cell -1 with offset 1 below. Returns the offset.
HWY_INLINE VF LatticeCells(VF c, VI& index) {
    const DF df;
    const DI di;
    const VF magnitude = hn::Abs(c);
    const VF limit = hn::Set(df, 0x1p31f);
    const VF floored = hn::IfThenElseZero(hn::Lt(magnitude, limit), c);
    const VF held = hn::IfThenElseZero(hn::Not(hn::Ge(magnitude, limit)), c);
    const VI truncated = TruncateInRange(floored);
    const MF below = hn::Le(c, hn::Zero(df));
    // A true mask is -1 in every lane, so adding it subtracts one.
    index = hn::Add(truncated, hn::VecFromMask(di, AsIntMask(below)));
    const VF one_below = hn::IfThenElseZero(below, hn::Set(df, 1.0f));
    return hn::Add(hn::Sub(held, hn::ConvertTo(df, truncated)), one_below);
}

// table[index] for a table of Size floats, Size a power of two, each index
// below Size: lane permutes of the table's vectors, the one the index's
// higher bits choose, where a gather would be slower on most processors.
template <int Size>
HWY_INLINE VF TableLookup(const float* table, VI index) {
    const DF df;
    const DI di;
    const int lanes = static_cast<int>(hn::Lanes(df));
    if (lanes > Size) return hn::GatherIndex(df, table, index);
    const auto within = hn::IndicesFromVec(df, hn::And(index, hn::Set(di, lanes - 1)));
    VF result = hn::TableLookupLanes(hn::LoadU(df, table), within);
    for (int p = 1; p < Size / lanes; ++p) {
        const VF piece = hn::TableLookupLanes(hn::LoadU(df, table + p * lanes), within);
        result = hn::IfThenElse(AsFloatMask(hn::Gt(index, hn::Set(di, p * lanes - 1))), piece, result);
    }
    return result;
}

HWY_INLINE VI Perm(VI index) { return hn::GatherIndex(DI(), batch_tables::tables.perm, index); }
HWY_INLINE VI Low8(VI v) { return hn::And(v, hn::Set(DI(), 255)); }

// The hashes of the lattice noises in bytes: the lanes of four vectors of
// floats fill one vector of bytes, vector k in quarter k. A byte holds a cell
// wrapped to eight bits, and a sum of two such bytes wraps as perm's second
// copy does (perm[a + b] is perm[(a + b) & 255]), so every lookup reads the
// 256-byte permutation in sixteen 16-byte pieces, by byte shuffles, where a
// gather of 32-bit lanes would be slower on most processors.
using D8 = hn::Repartition<std::uint8_t, DF>;
using V8 = hn::Vec<D8>;
constexpr int kGroup = 4;

// The lanes of a group, vector k at k * Lanes, and a quarter of a vector of
// bytes: one vector's lanes.
constexpr std::size_t kGroupLanes = kGroup * hn::MaxLanes(DF());
using D8Quarter = hn::Rebind<std::uint8_t, DF>;

// Applies kernel(i) to every whole group of kGroup vectors of an n-element
// array and returns where the remainder, left to the scalar loops, starts.
template <class Kernel>
HWY_INLINE std::size_t WholeGroups(std::size_t n, Kernel kernel) {
    const std::size_t lanes = kGroup * hn::Lanes(DF());
    std::size_t i = 0;
    for (; i + lanes <= n; i += lanes) kernel(i);
    return i;
}

// Four vectors of values 0 to 255 as one vector of bytes.
HWY_INLINE V8 PackBytes(const Vectors<DI, kGroup>& v) {
    const D8 d8;
    const hn::Half<D8> dh;
    const hn::Half<hn::Half<D8>> dq;
    return hn::Combine(d8, hn::Combine(dh, hn::DemoteTo(dq, v[3]), hn::DemoteTo(dq, v[2])),
                       hn::Combine(dh, hn::DemoteTo(dq, v[1]), hn::DemoteTo(dq, v[0])));
}

// perm[index] for every byte: the sixteen pieces of the table looked up at
// the low four bits, and of those the one the high four bits choose, each
// bit shifted into the sign of its byte and spread over the byte. Pieces
// First to First + 2^b - 1 are narrowed to one by b bits of the high four,
// given highest first, depth first, so that few candidates are live at once.
using M8 = hn::Mask<hn::RebindToSigned<D8>>;
template <int Shift>
HWY_INLINE M8 BitAtSign(V8 index) {
    const hn::Repartition<std::uint16_t, D8> d16;
    const hn::RebindToSigned<D8> di8;
    return hn::MaskFromVec(hn::BroadcastSignBit(hn::BitCast(di8, hn::ShiftLeft<Shift>(hn::BitCast(d16, index)))));
}

template <int First>
HWY_INLINE hn::Vec<hn::RebindToSigned<D8>> PieceOf(const std::uint8_t* table, V8 low) {
    const V8 piece = hn::LoadDup128(D8(), table + 16 * First);
    return hn::BitCast(hn::RebindToSigned<D8>(), hn::TableLookupBytes(piece, low));
}

template <int First, class... Lower>
HWY_INLINE hn::Vec<hn::RebindToSigned<D8>> PieceOf(const std::uint8_t* table, V8 low, M8 bit, Lower... lower_bits) {
    const auto lower = PieceOf<First>(table, low, lower_bits...);
    const auto upper = PieceOf<First + (1 << sizeof...(Lower))>(table, low, lower_bits...);
    return hn::IfThenElse(bit, upper, lower);
}

// table[index] for every byte, table 256 bytes.
HWY_INLINE V8 LookupBytes(const std::uint8_t* table, V8 index) {
    const D8 d8;
    const V8 low = hn::And(index, hn::Set(d8, 0x0F));
    // Bits 7, 6, 5 and 4 of the index.
    return hn::BitCast(d8, PieceOf<0>(table, low, BitAtSign<0>(index), BitAtSign<1>(index), BitAtSign<2>(index),
                                      BitAtSign<3>(index)));
}

HWY_INLINE V8 PermBytes(V8 index) { return LookupBytes(lattice::perm, index); }

// The last lookup of a hash of N axes: perm[index] as the code of its
// gradient.
template <int N>
HWY_INLINE V8 GradientCodeBytes(V8 index) {
    return LookupBytes(batch_tables::tables.gradient_code[N - 2], index);
}

// One vector's codes, bytes from codes on, widened with their sign, so that
// bit 7 of a code is the sign of its lane.
HWY_INLINE VI GradientCodes(const std::uint8_t* codes) {
    const hn::Rebind<std::int8_t, DF> d8;
    return hn::PromoteTo(DI(), hn::LoadU(d8, reinterpret_cast<const std::int8_t*>(codes)));
}

// The quintic t * t * t * (t * (t * 6 - 15) + 10).
HWY_INLINE VF Fade(VF t) {
    const DF df;
    const VF cube = hn::Mul(hn::Mul(t, t), t);
    return hn::Mul(cube, hn::Add(hn::Mul(t, hn::Sub(hn::Mul(t, hn::Set(df, 6.0f)), hn::Set(df, 15.0f))),
                                 hn::Set(df, 10.0f)));
}

// a + t * (b - a)
HWY_INLINE VF Lerp(VF t, VF a, VF b) { return hn::Add(a, hn::Mul(t, hn::Sub(b, a))); }

// How the lattice noises wrap their cells: the plain noise not at all
// before the 8-bit mask.
struct PlainWrap {
    VI operator()(VI cell) const { return cell; }
};

// The remainder by the axis's period, truncated toward zero as C's % is; a
// period below 1 wraps like the plain noise's 256 cells. The quotient comes
// from a division in double, truncated: with 32-bit operands it is exact,
// since a quotient that is not a whole number lies at least 1/period from
// one, and the division's rounding error is below 2^-22 / period.
struct PeriodicWrap {
    explicit PeriodicWrap(int p) : period(p >= 1 ? p : 256) {}
    VI operator()(VI cell) const {
        const DI di;
        const hn::Half<DI> dh;
        const hn::Repartition<double, DF> dd;
        const auto divisor = hn::Set(dd, static_cast<double>(period));
        const auto quotient = [&](hn::Vec<decltype(dh)> half) {
            return hn::DemoteTo(dh, hn::Div(hn::PromoteTo(dd, half), divisor));
        };
        const VI q = hn::Combine(di, quotient(hn::UpperHalf(dh, cell)), quotient(hn::LowerHalf(dh, cell)));
        return hn::Sub(cell, hn::Mul(q, hn::Set(di, period)));
    }
    int period;
};

// One axis of every lane: its cells (wrapped to eight bits) on the i0 side
// and the i1 side, its i0-side offset (the i1 side's is one less), and its
// fade weight.
template <class Wrap>
HWY_INLINE void MakeAxis(VF c, Wrap wrap, VI& cell0, VI& cell1, VF& offset, VF& fade) {
    const DI di;
    VI index;
    offset = LatticeCells(c, index);
    cell1 = Low8(wrap(hn::Add(index, hn::Set(di, 1))));
    cell0 = Low8(wrap(index));
    fade = Fade(offset);
}

// v negated where bit Bit of h is set: a flip of the sign bit, that bit
// shifted into it.
template <int Bit>
HWY_INLINE VF NegateIfBit(VF v, VI h) {
    const DU du;
    auto flip = hn::ShiftLeft<31 - Bit>(hn::BitCast(du, h));
    if constexpr (Bit > 0) flip = hn::And(flip, hn::Set(du, 0x80000000u));
    return hn::BitCast(DF(), hn::Xor(hn::BitCast(du, v), flip));
}

// The gradient functions of lattice/gradients.h.
HWY_INLINE VF Grad1(VI hash, VF x) {
    const DI di;
    const VI h = hn::And(hash, hn::Set(di, 15));
    const VF magnitude = hn::ConvertTo(DF(), hn::Add(hn::And(h, hn::Set(di, 7)), hn::Set(di, 1)));
    return hn::Mul(NegateIfBit<3>(magnitude, h), x);
}

// The gradients of lattice/gradients.h by their codes (tables.h): a code's
// bits 7, 6 and 5, each shifted into the sign, choose the components, and
// its low bits are the hash's, which choose the signs. The code of a hash h
// sets bit 7 where u is y (h & 7 at least 4 in 2-D, h & 15 at least 8 in
// 3-D, h & 31 at least 24 in 4-D); in 3-D bit 6 where v is y (h below 4) and
// bit 5 where it is x (h 12 or 14); in 4-D bit 6 where v is z (h at least
// 16) and bit 5 where w is t (h at least 8).
template <int Bit>
HWY_INLINE VF IfCodeBit(VI code, VF yes, VF no) {
    // Widened with its sign, a code's bit 7 is its lane's sign already.
    const VI at_sign = Bit == 7 ? code : hn::ShiftLeft<31 - Bit>(code);
#if HWY_TARGET == HWY_AVX2 || HWY_TARGET == HWY_SSE4
    // The blend instruction reads the sign alone.
    return hn::IfThenElse(hn::MaskFromVec(hn::BitCast(DF(), at_sign)), yes, no);
#else
    // Highway's IfNegativeThenElse of 32-bit lanes also reads the other bits
    // on SSSE3, which has no such blend.
    return hn::IfThenElse(AsFloatMask(hn::MaskFromVec(hn::BroadcastSignBit(at_sign))), yes, no);
#endif
}

// u + 2v in single precision, as the four-lane grad2 of the cores forms it.
HWY_INLINE VF Grad2(VI code, VF x, VF y) {
    const VF u = IfCodeBit<7>(code, y, x);
    const VF other = hn::Xor(hn::Xor(u, x), y);
    const VF v = NegateIfBit<1>(other, code);
    return hn::Add(NegateIfBit<0>(u, code), hn::Add(v, v));
}

HWY_INLINE VF Grad3(VI code, VF x, VF y, VF z) {
    const VF u = IfCodeBit<7>(code, y, x);
    const VF v = IfCodeBit<6>(code, y, IfCodeBit<5>(code, x, z));
    return hn::Add(NegateIfBit<0>(u, code), NegateIfBit<1>(v, code));
}

HWY_INLINE VF Grad4(VI code, VF x, VF y, VF z, VF t) {
    const VF u = IfCodeBit<7>(code, y, x);
    const VF v = IfCodeBit<6>(code, z, y);
    const VF w = IfCodeBit<5>(code, t, z);
    const VF uv = hn::Add(NegateIfBit<0>(u, code), NegateIfBit<1>(v, code));
    return hn::Add(uv, NegateIfBit<2>(w, code));
}

// The gradient of an offset of two to four axes, by its code.
HWY_INLINE VF Gradient(VI code, const Vectors<DF, 2>& d) { return Grad2(code, d[0], d[1]); }
HWY_INLINE VF Gradient(VI code, const Vectors<DF, 3>& d) { return Grad3(code, d[0], d[1], d[2]); }
HWY_INLINE VF Gradient(VI code, const Vectors<DF, 4>& d) { return Grad4(code, d[0], d[1], d[2], d[3]); }

// The blend of the corners under corner (the sides of axes 0 to A - 1
// chosen), from the offsets of both sides and the fade weight of each axis
// for one vector of a group, whose corners' gradient codes start at
// hash[corner] + at: the gradients of the corners below it blended along the
// last axis, then the one before, up to axis A. Depth first, so that few
// values are live at once.
template <int N, int A>
HWY_INLINE VF BlendCorners(const Vectors<DF, 2> (&offset)[N], const Vectors<DF, N>& fade,
                           const std::uint8_t (&hash)[1 << N][kGroupLanes], std::size_t at, int corner) {
    if constexpr (A == N) {
        Vectors<DF, N> d;
        for (int a = 0; a < N; ++a) d.Set(a, offset[a][(corner >> (N - 1 - a)) & 1]);
        return Gradient(GradientCodes(hash[corner] + at), d);
    } else {
        const VF side0 = BlendCorners<N, A + 1>(offset, fade, hash, at, corner);
        const VF side1 = BlendCorners<N, A + 1>(offset, fade, hash, at, corner | (1 << (N - 1 - A)));
        return Lerp(fade[A], side0, side1);
    }
}

// f applied to each lane widened to double, the result rounded to single:
// an expression the cores form in double between two held singles.
template <class F>
HWY_INLINE VF ThroughDouble(VF v, F f) {
    const DF df;
    const hn::Half<DF> dh;
    const hn::Repartition<double, DF> dd;
    const auto low = f(hn::PromoteTo(dd, hn::LowerHalf(dh, v)));
    const auto high = f(hn::PromoteTo(dd, hn::UpperHalf(dh, v)));
    return hn::Combine(df, hn::DemoteTo(dh, high), hn::DemoteTo(dh, low));
}

// Integer lanes widened to double (exactly), as halves.
using VF64 = hn::Vec<hn::Repartition<double, DF>>;
HWY_INLINE void ToDoubles(VI v, VF64& low, VF64& high) {
    const hn::Half<DI> dh;
    const hn::Repartition<double, DF> dd;
    low = hn::PromoteTo(dd, hn::LowerHalf(dh, v));
    high = hn::PromoteTo(dd, hn::UpperHalf(dh, v));
}

#endif  // SHADEOPS_VECTOR_KERNELS
}  // namespace HWY_NAMESPACE
}  // namespace batch
HWY_AFTER_NAMESPACE();

#endif  // include guard
