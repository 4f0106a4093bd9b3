// The fractal sums of the shading-language header shadeops_fractal.h, over
// any noise source: the header's single-precision operations in its order,
// left to right, for a block of elements at a time, so that a source may be a
// plug-in's entry point called once per element or a batch noise called once
// per octave over the whole block. Nothing is allocated: a block's state lives
// in fixed arrays on the stack.
//
// A source offers, for the block of count elements it was made for:
//     void noise(int octave, const float* turn, float* a, float* b);
// the noise of octave k (from 0) at the positions it holds, and
//     void scale(float lacunarity);
// which multiplies every coordinate it holds by the lacunarity, once, in
// single precision. noise writes a[i], the value the header reads from the
// call for element i (the remapped value of improvednoise and simplexnoise,
// srdnoise's signed value, F1), and for the cellular edges F2 into b[i]. turn
// holds srdnoise's angle of the octave per element.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace fractal {

// The header's kinds and noises, numbered as shadeops/fractal.h numbers them.
enum class Kind { Fbm, Turbulence, Ridged, Warp, Edges };
enum class Noise { Improvednoise, Simplexnoise, Srdnoise, Cellularnoise };

// The header's families (what an octave reads) and shapes (how its noise
// becomes its term).
enum class Family { Improvednoise, Simplexnoise, Srdnoise, CellularF1, CellularGap };
enum class Shape { Signed, Magnitude, Ridged, Cellular };

struct Form {
    Family family;
    Shape shape;
};

// The header's function of the pair, or false for a pair it lacks. Warp's
// sum is the fbm, after the displacement (displace).
inline bool form_of(Kind kind, Noise noise, Form& form) {
    const bool cellular = noise == Noise::Cellularnoise;
    const bool takes = cellular ? kind == Kind::Fbm || kind == Kind::Edges
                                : kind != Kind::Edges && !(noise == Noise::Srdnoise && kind == Kind::Warp);
    if (!takes) return false;
    form.family = kind == Kind::Edges ? Family::CellularGap
                  : cellular          ? Family::CellularF1
                                      : static_cast<Family>(noise);
    form.shape = cellular                   ? Shape::Cellular
                 : kind == Kind::Turbulence ? Shape::Magnitude
                 : kind == Kind::Ridged     ? Shape::Ridged
                                            : Shape::Signed;
    return true;
}

// The mean an octave of the family fades to, as the header defines it.
inline float mean_of(Family family) {
    switch (family) {
    case Family::Improvednoise:
        return IMPROVEDNOISE_ABS_MEAN;
    case Family::Simplexnoise:
        return SIMPLEXNOISE_ABS_MEAN;
    case Family::Srdnoise:
        return SRDNOISE_ABS_MEAN;
    case Family::CellularF1:
        return CELLULARNOISE_F1_MEAN;
    case Family::CellularGap:
        return CELLULARNOISE_EDGES_MEAN;
    }
    return 0;
}

struct Sum {
    Form form;
    float octaves, lacunarity, gain, offset;
    bool filtered;  // the _filtered forms, with a width per element
};

// The most elements one call of sum takes.
constexpr std::size_t kBlock = 256;

// Warp's displacement of element i: p + amount * (2 d - 1), d the three
// channels of the family's three-channel row at p, d[k][i] channel k.
inline void displace(float amount, const float* const (&d)[3], float* x, float* y, float* z, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        x[i] = x[i] + amount * (2.0f * d[0][i] - 1.0f);
        y[i] = y[i] + amount * (2.0f * d[1][i] - 1.0f);
        z[i] = z[i] + amount * (2.0f * d[2][i] - 1.0f);
    }
}

namespace detail {

// c ? t : f, chosen over the bits. A float ?: whose arms the compiler can
// fold stays a branch, as floating point may trap, and a branch keeps the
// loops around it from running in vectors.
inline float pick(bool c, float t, float f) {
    const std::uint32_t mask = 0u - static_cast<std::uint32_t>(c);
    std::uint32_t tb, fb;
    std::memcpy(&tb, &t, sizeof tb);
    std::memcpy(&fb, &f, sizeof fb);
    const std::uint32_t b = (tb & mask) | (fb & ~mask);
    float v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}

// std::min(std::max(x, 0), 1), NaN and -0 included.
inline float clamp01(float x) {
    const float low = pick(x < 0.0f, 0.0f, x);
    return pick(1.0f < low, 1.0f, low);
}

// The octave's signed noise of element i, as the header forms it.
template <Family F>
inline float octave_noise(const float* a, const float* b, std::size_t i) {
    if constexpr (F == Family::Improvednoise || F == Family::Simplexnoise) {
        return 2.0f * a[i] - 1.0f;
    } else if constexpr (F == Family::CellularGap) {
        return b[i] - a[i];
    } else {
        return a[i];
    }
}

// One octave's terms added to the totals. fraction_amp is fraction * amp,
// the first product of every term, which the header forms left to right.
template <Family F, Shape S>
inline void add_terms(const float* a, const float* b, float fraction_amp, float* total, float* weight,
                      std::size_t count, float offset) {
    for (std::size_t i = 0; i < count; ++i) {
        const float n = octave_noise<F>(a, b, i);
        float term;
        if constexpr (S == Shape::Magnitude) {
            term = fraction_amp * std::fabs(n);
        } else if constexpr (S == Shape::Ridged) {
            float gap = offset - std::fabs(n);
            gap = gap * gap;
            term = fraction_amp * weight[i] * gap;
            weight[i] = clamp01(gap);
        } else {
            term = fraction_amp * n;
        }
        total[i] = total[i] + term;
    }
}

// The same where a width filters: the octave's cover of each element, all of
// it up to a quarter of its wavelength and none from a half, fades its term
// towards the mean; a NaN width filters nothing. a and b hold the octave's
// values wherever some cover is above 0, and finite values elsewhere. Every
// element forms all three terms (kept, blended, faded) and selects one, the
// header's term for its cover, so that the loop runs in vectors. The widths
// leave scaled for the next octave.
template <Family F, Shape S>
inline void add_filtered_terms(const float* a, const float* b, float fraction, float amp, float* total,
                               float* weight, float* fw, std::size_t count, float offset, float lacunarity) {
    const float mean = mean_of(F);
    const float fraction_amp = fraction * amp;
    const float faded_mean = fraction_amp * mean;
    float hold = offset - mean;
    hold = hold * hold;
    for (std::size_t i = 0; i < count; ++i) {
        const float w = fw[i], within = clamp01(2.0f - 4.0f * w);
        const float cover = pick(w != w, 1.0f, within);
        const float n = octave_noise<F>(a, b, i);
        float kept, blended, faded;
        if constexpr (S == Shape::Ridged) {
            float gap = offset - std::fabs(n);
            gap = gap * gap;
            const float held = fraction_amp * weight[i];
            kept = held * gap;
            faded = held * hold;
            blended = kept * cover + faded * (1.0f - cover);
            weight[i] = pick(cover > 0, clamp01(gap), weight[i]);
        } else {
            kept = fraction_amp * (S == Shape::Magnitude ? std::fabs(n) : n);
            if constexpr (S == Shape::Signed) {
                blended = kept * cover;
                faded = 0;
            } else {
                blended = kept * cover + faded_mean * (1.0f - cover);
                faded = faded_mean;
            }
        }
        total[i] = total[i] + pick(cover > 0, pick(cover < 1, blended, kept), faded);
        fw[i] = w * lacunarity;
    }
}

template <std::size_t Capacity, Family F, Shape S, class Source>
void sum_block(const Sum& s, Source& source, std::size_t count, const float* angle, const float* width,
               float* out) {
    float total[Capacity], weight[Capacity], turn[Capacity], fw[Capacity], a[Capacity], b[Capacity];
    for (std::size_t i = 0; i < count; ++i) {
        total[i] = 0;
        weight[i] = 1;
        turn[i] = angle ? angle[i] : 0.0f;
        fw[i] = s.filtered ? width[i] : 0.0f;
    }
    if (s.octaves > 0) {
        const float octaves = std::min(s.octaves, 32.0f);
        float amp = 1, octave = 0;
        for (int k = 0; octave < octaves; ++k) {
            const float fraction = std::min(octaves - octave, 1.0f);
            if (!s.filtered) {
                source.noise(k, turn, a, b);
                add_terms<F, S>(a, b, fraction * amp, total, weight, count, s.offset);
            } else {
                // The noise is called where some element keeps some of the
                // octave: a cover above 0 is a width below 1/2, or NaN.
                bool covered = false;
                for (std::size_t i = 0; i < count && !covered; ++i) covered = !(fw[i] >= 0.5f);
                if (covered) {
                    source.noise(k, turn, a, b);
                } else {
                    std::fill(a, a + count, 0.0f);
                    std::fill(b, b + count, 0.0f);
                }
                add_filtered_terms<F, S>(a, b, fraction, amp, total, weight, fw, count, s.offset, s.lacunarity);
            }
            amp = amp * s.gain;
            octave = octave + 1;
            if (!(octave < octaves)) break;  // no octave reads the scaled positions
            source.scale(s.lacunarity);
            if constexpr (F == Family::Srdnoise) {
                for (std::size_t i = 0; i < count; ++i) turn[i] = turn[i] * s.lacunarity;
            }
        }
    }
    std::copy(total, total + count, out);
}

template <std::size_t Capacity, Family F, class Source>
void sum_shape(const Sum& s, Source& source, std::size_t count, const float* angle, const float* width,
               float* out) {
    if constexpr (F == Family::CellularF1 || F == Family::CellularGap) {
        sum_block<Capacity, F, Shape::Cellular>(s, source, count, angle, width, out);
    } else if (s.form.shape == Shape::Magnitude) {
        sum_block<Capacity, F, Shape::Magnitude>(s, source, count, angle, width, out);
    } else if (s.form.shape == Shape::Ridged) {
        sum_block<Capacity, F, Shape::Ridged>(s, source, count, angle, width, out);
    } else {
        sum_block<Capacity, F, Shape::Signed>(s, source, count, angle, width, out);
    }
}

}  // namespace detail

// The sum of count elements, at most Capacity, at the positions the source
// holds: out[i] for element i, whose first octave's angle is angle[i]
// (srdnoise; null reads 0) and, where s.filtered, whose filter width is
// width[i]. The source's positions are left scaled for the last octave.
template <std::size_t Capacity = kBlock, class Source>
void sum(const Sum& s, Source& source, std::size_t count, const float* angle, const float* width, float* out) {
    switch (s.form.family) {
    case Family::Improvednoise:
        return detail::sum_shape<Capacity, Family::Improvednoise>(s, source, count, angle, width, out);
    case Family::Simplexnoise:
        return detail::sum_shape<Capacity, Family::Simplexnoise>(s, source, count, angle, width, out);
    case Family::Srdnoise:
        return detail::sum_shape<Capacity, Family::Srdnoise>(s, source, count, angle, width, out);
    case Family::CellularF1:
        return detail::sum_shape<Capacity, Family::CellularF1>(s, source, count, angle, width, out);
    case Family::CellularGap:
        return detail::sum_shape<Capacity, Family::CellularGap>(s, source, count, angle, width, out);
    }
}

}  // namespace fractal
