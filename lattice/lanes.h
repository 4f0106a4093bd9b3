// Four singles, or four 32-bit integers, or two doubles (or two singles),
// worked on lane by lane. Each lane performs exactly the operations scalar code would, in the
// same precision, so a noise that evaluates four lattice corners at once
// rounds as it would one at a time; the compiler maps the lanes onto the
// processor's vector registers.
#pragma once

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lattice {

typedef float Floats4 __attribute__((vector_size(16)));
typedef std::int32_t Ints4 __attribute__((vector_size(16)));
typedef std::uint32_t Bits4 __attribute__((vector_size(16)));
typedef std::uint16_t Shorts8 __attribute__((vector_size(16)));
typedef unsigned char Bytes16 __attribute__((vector_size(16)));

typedef double Doubles2 __attribute__((vector_size(16)));
typedef float Floats2 __attribute__((vector_size(8)));

constexpr Floats4 splat(float v) { return Floats4{v, v, v, v}; }

// {x, y, 0, 0}. On x86-64 each single is placed in a vector of its own with
// the upper lanes zero, which the compiler sees a single load already gives,
// and the two are interleaved: one instruction where the braced form takes
// two.
inline Floats4 pair(float x, float y) {
#ifdef __SSE2__
    return _mm_unpacklo_ps(_mm_set_ss(x), _mm_set_ss(y));
#else
    return Floats4{x, y, 0.0f, 0.0f};
#endif
}

// Lanes 0 and 1 of v, converted to double, and two doubles rounded to single
// into lanes 0 and 1, lanes 2 and 3 zero: one instruction each on x86-64,
// where the compiler would otherwise convert lane by lane.
inline Doubles2 widen_pair(Floats4 v) {
#ifdef __SSE2__
    return _mm_cvtps_pd(v);
#else
    return Doubles2{v[0], v[1]};
#endif
}

inline Doubles2 widen_pair(Ints4 v) {
#ifdef __SSE2__
    return _mm_cvtepi32_pd(__builtin_bit_cast(__m128i, v));
#else
    return Doubles2{static_cast<double>(v[0]), static_cast<double>(v[1])};
#endif
}

inline Floats4 narrow_pair(Doubles2 d) {
#ifdef __SSE2__
    return _mm_cvtpd_ps(d);
#else
    return Floats4{static_cast<float>(d[0]), static_cast<float>(d[1]), 0.0f, 0.0f};
#endif
}

// Each lane of c truncated toward zero where in_range is all ones (the
// magnitude below 2^31), 0 elsewhere. On x86-64 the conversion does not wait
// for the mask: out of range it gives 0x80000000, which the mask clears.
inline Ints4 truncate_in_range(Floats4 c, Ints4 in_range) {
#ifdef __SSE2__
    return __builtin_bit_cast(Ints4, _mm_cvttps_epi32(c)) & in_range;
#else
    return __builtin_convertvector(in_range ? c : 0.0f, Ints4);
#endif
}

// The uniform vectors the noises compute with, defined in lanes.cpp, out of
// the compiler's sight: an instruction then reads its constant straight from
// memory, where a constant in sight is first built from a scalar by a
// broadcast, two more instructions in a body of a few hundred.
struct LaneConstants {
    Ints4 magnitude_bits;  // all bits but the sign
    Floats4 one;
    Floats4 two_to_31;
    Floats4 fade6, fade15, fade10;
    Ints4 lane1_bits;  // all ones in lane 1, zeros elsewhere
    // The 2-D simplex lattice's unskew factor and last-corner term, in both
    // lanes of a pair, and its falloff start.
    Doubles2 unskew2, last_term2;
    Floats4 falloff_start2;
    // The rotating noise's derivative factor and output scales.
    Floats4 minus_eight, forty, twenty_eight;
};
extern const LaneConstants kLane;

// Lane k of a where lane k of take_a is all ones (a true comparison), else
// lane k of b: a choice of bits, without a branch.
inline Floats4 select(Ints4 take_a, Floats4 a, Floats4 b) { return take_a ? a : b; }

// Lane k of v, negated where bit Bit of lane k of h is set: a flip of the sign
// bit.
template <int Bit>
inline Floats4 negate_if_bit(Floats4 v, Ints4 h) {
    const Bits4 flip = (__builtin_bit_cast(Bits4, h) >> Bit) << 31;
    return __builtin_bit_cast(Floats4, __builtin_bit_cast(Bits4, v) ^ flip);
}

// Bytes 0 to 3 of b, one to a lane, byte k repeated in all four bytes of lane
// k: b interleaved with itself twice, with no zero to build. The low eight
// bits of each lane are its byte, on either byte order.
inline Ints4 spread_low_bytes(Bytes16 b) {
    const Shorts8 s =
        __builtin_bit_cast(Shorts8, __builtin_shufflevector(b, b, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7));
    return __builtin_bit_cast(Ints4, __builtin_shufflevector(s, s, 0, 0, 1, 1, 2, 2, 3, 3));
}

}  // namespace lattice
