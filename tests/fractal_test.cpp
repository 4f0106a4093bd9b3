// Fractal sums: swatch's and the library's sums against a plain loop written
// from the header's formulas, bit for bit, for every kind over every family
// it takes; closed forms where the loop has one or no octave left; the
// library's grids, tiles, vector paths, periods and statuses; the tool's
// call and render; the header's table of functions and its means.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "binding.h"
#include "fractal.h"
#include "shadeops/shadeops.h"
#include "shadeops_library/batch.h"
#include "support/compare.h"
#include "support/plugins.h"
#include "support/png_read.h"
#include "support/samples.h"
#include "support/swatch.h"

#ifdef SWATCH_WITH_OPENEXR
#include <ImfChannelList.h>
#include <ImfFrameBuffer.h>
#include <ImfHeader.h>
#include <ImfInputFile.h>
#endif

namespace {

using namespace testing_support;
using swatch::FractalKind;

// How a row's call becomes the octave's noise.
enum class Read { Remapped, Signed, F1, Gap };

// One noise function of a plugin and how the sums use it. The call must begin with "float" where
// Warp is among the kinds, because reference() swaps those five letters for "vector" to find the
// drift. The mean is what an octave fades to when the filter removes it, except in fbm of signed
// noise, which fades to 0.
struct Form {
    const char* plugin;
    const char* call;
    Read read;
    float mean;
    std::vector<FractalKind> kinds;
};

// Tests pick entries by index as well as looping over them, so the order matters. Cellular noise
// stands here twice, because fbm reads the returned float while edges needs the two outputs of the
// void call.
const Form kForms[] = {
    {"latticeops", "float improvednoise(point)", Read::Remapped, IMPROVEDNOISE_ABS_MEAN,
     {FractalKind::Fbm, FractalKind::Turbulence, FractalKind::Ridged, FractalKind::Warp}},
    {"trigridops", "float simplexnoise(point)", Read::Remapped, SIMPLEXNOISE_ABS_MEAN,
     {FractalKind::Fbm, FractalKind::Turbulence, FractalKind::Ridged, FractalKind::Warp}},
    {"swirlops", "float srdnoise(point, float)", Read::Signed, SRDNOISE_ABS_MEAN,
     {FractalKind::Fbm, FractalKind::Turbulence, FractalKind::Ridged}},
    {"featureops", "float cellularnoise(point)", Read::F1, CELLULARNOISE_F1_MEAN, {FractalKind::Fbm}},
    {"featureops", "void cellularnoise(point, float, float)", Read::Gap, CELLULARNOISE_EDGES_MEAN,
     {FractalKind::Edges}},
};

// Indexed by the enumerator's value, so the names must keep the order of FractalKind. The same
// value goes to the library as its kind in params_of().
const char* kKindNames[] = {"fbm", "turbulence", "ridged", "warp", "edges"};
const char* name_of(FractalKind kind) { return kKindNames[static_cast<int>(kind)]; }

// An empty width means an unfiltered sum. That is a different case from a width of 0 or NaN, which
// asks for the filtered sum and then removes nothing.
struct Params {
    float octaves, lacunarity, gain, offset, amount;
    std::optional<float> width;
};

const float kNaN = std::nanf("");
const float kInf = INFINITY;

// Each row runs with every form, kind and place, so it also sets fields that a kind doesn't read,
// such as the offset for fbm. In the last row the amplitude goes 1, 3e38, infinity, so the third
// octave adds an infinity or a NaN, which the comparison has to cope with.
const Params kParams[] = {
    {4.5f, 2, 0.5f, 1, 0.5f, std::nullopt},    // a half octave last
    {3.3f, 1.9f, 0.5f, 0.8f, 0.7f, std::nullopt},
    {4.3f, 1.9f, 0.6f, 1, 0.5f, std::nullopt},   // amplitudes inexact
    {3.3f, 2, 1.7f, 1, 0.5f, std::nullopt},      // finer octaves stronger: their rounding shows
    {4.4f, 1.9f, 1.3f, 1.1f, 0.5f, 0.06f},
    {6, 2, 0.5f, 1, 0.5f, 0.05f},              // octave 4 fades, 5 and 6 are removed
    {5.7f, 1.9f, 0.5f, 1.2f, 0.5f, 0.1f},      // octave 3 fades, the fraction last is removed
    {3, 2, 0.5f, 1, 0.5f, 0.3f},               // the first octave fades already
    {2.5f, 2, 0.5f, 1, 0.5f, 0.0f},            // filtered, nothing removed
    {3.6f, 2, 0.55f, 1.1f, 0.5f, 0.08f},       // the fraction last fades, amplitudes inexact
    {kInf, 2, 0.5f, 1, 0.5f, std::nullopt},    // 32 octaves
    {40, 1.1f, 1, 1, 0.5f, std::nullopt},      // 32 octaves, the last as strong as the first
    {0, 2, 0.5f, 1, 0.5f, std::nullopt},
    {-2, 2, 0.5f, 1, 0.5f, 0.1f},
    {kNaN, 2, 0.5f, 1, 0.5f, std::nullopt},
    {-kInf, 2, 0.5f, 1, 0.5f, std::nullopt},
    {3, 2, 0.5f, kNaN, kNaN, kNaN},            // a NaN width filters nothing
    {3, 2, 0.5f, 1, 0.5f, kInf},               // every octave removed
    {3, 2, 0.5f, 1, 0.5f, -1},
    {3, 0, 0.5f, 1, 0.5f, 0.2f},
    {2.5f, 2, 3e38f, 1, 0.5f, std::nullopt},   // the amplitude overflows
};

struct Place {
    float p[3];
    float angle;  // srdnoise only
};

const Place kPlaces[] = {
    {{0.3f, 0.7f, 1.1f}, 0.5f},
    {{-2.25f, 5.5f, 0.125f}, -1.25f},
    {{12.7f, -3.3f, 40.1f}, 3.0f},
    {{0.61f, -0.17f, 2.93f}, 0.1f},
    {{-7.4f, 1.35f, -0.55f}, -2.5f},
    {{101.3f, 57.9f, -33.3f}, 6.0f},
};

// The signed noise of the form at q, as the header reads it from the call.
float noise(const Form& form, const float* q, float angle) {
    // The frame takes the point, plus the angle for srdnoise. A float call leaves its result in
    // slot 0; the void call has none, so Gap subtracts its first float argument from its second,
    // in slots 2 and 3.
    const host::Row& r = row(form.plugin, form.call);
    std::vector<float> values(q, q + 3);
    if (form.read == Read::Signed) values.push_back(angle);
    host::Frame frame = frame_for(r, values);
    frame.call(r.entry);
    switch (form.read) {
    case Read::Remapped:
        // Takes the range 0 to 1 back to -1 to 1: 0.75 becomes 0.5.
        return 2.0f * frame.slot(0)[0] - 1.0f;
    case Read::Signed:
    case Read::F1:
        return frame.slot(0)[0];
    case Read::Gap:
        return frame.slot(3)[0] - frame.slot(2)[0];
    }
    // No enumerator gets here; the return only closes the function for the compiler.
    return 0;
}

// NaN passes through, since std::max and std::min give back their first argument when the
// comparison is false. A ridged sum with a NaN offset thus carries NaN on in its weight, and the
// fade in reference() needs its own NaN test.
float clamp01(float x) { return std::min(std::max(x, 0.0f), 1.0f); }

// Octave k's periodic noise, 2 r(pnoise3(q, P, P, P)) - 1 with P = N L^k,
// or the plain noise where P exceeds 2^31 - 1.
float periodic_noise(const Form& form, const float* q, int octave, int period, float lacunarity) {
    // Held in 64 bits so that the product can pass 2^31 - 1 and be noticed instead of overflowing;
    // the loop stops at the first value beyond it. The cast of the lacunarity loses nothing
    // because periods go with whole lacunarities only. A period of 4 with lacunarity 2 gives 4, 8,
    // 16, 32, 64 over five octaves.
    std::int64_t p = period;
    for (int i = 0; i < octave && p <= INT32_MAX; ++i) p *= static_cast<std::int64_t>(lacunarity);
    if (p > INT32_MAX) return noise(form, q, 0);
    const int P = static_cast<int>(p);
    float n = 0;
    EXPECT_EQ(shadeops_pnoise3(&q[0], &q[1], &q[2], P, P, P, &n, 1), 0);
    // Looks like a detour back to n, but the rounding matters. The sum reads its noise through the
    // remapped 0 to 1 form, where a tiny n is lost: for n = 2^-30, n + 1 rounds to 1 and the
    // result is 0. Returning n itself would break the comparison bit for bit.
    return 2.0f * ((n + 1.0f) * 0.5f) - 1.0f;
}

// The sum as the formulas give it, one operation at a time, left to right;
// with a period, over the periodic noise.
float reference(const Form& form, FractalKind kind, const Place& place, const Params& k, int period = 0) {
    // A copy, because warp moves the point before the loop starts.
    float p[3] = {place.p[0], place.p[1], place.p[2]};
    if (kind == FractalKind::Warp) {
        // The vector overload of the same noise gives one drift value per axis. A component of
        // 0.75 with amount 0.5 moves its coordinate by 0.5 * (2 * 0.75 - 1) = 0.25. After the move
        // the sum is plain fbm, so kind changes and the loop has no case for warp.
        std::string drift = form.call;
        drift.replace(0, 5, "vector");
        const std::vector<float> d = call(row(form.plugin, drift), {p[0], p[1], p[2]});
        for (int i = 0; i < 3; ++i) p[i] = p[i] + k.amount * (2 * d[i] - 1);
        kind = FractalKind::Fbm;
    }
    const bool cellular = form.read == Read::F1 || form.read == Read::Gap;
    const float M = form.mean;
    // Written as a negation so that NaN also returns 0, along with zero and negative counts.
    if (!(k.octaves > 0)) return 0;
    // The cap is what ends the loop for an infinite count, and it turns 40 octaves into 32.
    const float oc = std::min(k.octaves, 32.0f);
    float sum = 0, amp = 1, w = 1, a = place.angle, fw = k.width.value_or(0), K = 0;
    float q[3] = {p[0], p[1], p[2]};
    // K counts finished octaves as a float, to compare with a fractional count. For 4.5 octaves, f
    // is 1 while K goes from 0 to 3, then 0.5 at K = 4, and the loop ends at K = 5.
    for (int octave = 0; K < oc; ++octave) {
        const float f = std::min(oc - K, 1.0f);
        float c = 1;
        // The fade is full up to a filter width of 0.25 and gone from 0.5 on. Width 0.05 with
        // lacunarity 2 gives fw 0.05, 0.1, 0.2, 0.4, 0.8, so c is 1, 1, 1, 0.4, 0. Without the NaN
        // test c would be NaN, c > 0 would be false, and every octave would count as removed.
        if (k.width && !std::isnan(fw)) c = clamp01(2 - 4 * fw);
        float term = 0;
        if (c > 0) {
            // A period of 0, the default, means the plain noise.
            const float n = period ? periodic_noise(form, q, octave, period, k.lacunarity) : noise(form, q, a);
            float g = 0;
            if (kind == FractalKind::Turbulence) {
                // The products here and below group from the left, f * amp first. Another grouping
                // can round differently, which shows as soon as the amplitudes are inexact.
                term = f * amp * std::fabs(n);
            } else if (kind == FractalKind::Ridged) {
                g = k.offset - std::fabs(n);
                g = g * g;
                term = f * amp * w * g;
            } else {
                term = f * amp * n;
            }
            // A c of 1 skips the blend altogether. Going through it would multiply the amplitude
            // by 1 - c = 0, and an infinite amplitude would turn that into NaN.
            if (k.width && c < 1) {
                if (kind == FractalKind::Fbm && !cellular) {
                    // Signed noise is taken to average 0, so its fbm only shrinks. The other sums
                    // would grow darker if they did the same, so they blend towards their mean
                    // instead.
                    term = term * c;
                } else if (kind == FractalKind::Ridged) {
                    // The ridged mean is approximated by putting the mean of |n| into the ridge
                    // formula, (offset - M)^2. It is weighted by the same w as the real term.
                    float h = k.offset - M;
                    h = h * h;
                    term = term * c + f * amp * w * h * (1 - c);
                } else {
                    term = term * c + f * amp * M * (1 - c);
                }
            }
            // Sets the weight for the next octave, so it has to come after the term that used the
            // old one. It takes g without the fade, even in an octave that is almost gone. A
            // removed octave computes no g and leaves w as it was.
            if (kind == FractalKind::Ridged) w = clamp01(g);
        } else if (kind == FractalKind::Ridged) {
            float h = k.offset - M;
            h = h * h;
            term = f * amp * w * h;
        } else if (kind != FractalKind::Fbm || cellular) {
            // Fbm of signed noise falls through both branches and keeps a term of 0. Cellular fbm,
            // turbulence and edges still add their mean, so the overall level holds when octaves
            // vanish.
            term = f * amp * M;
        }
        sum = sum + term;
        // Position, angle, amplitude and width are each stepped by one multiplication per octave,
        // so their rounding builds up from octave to octave. Computing them from powers of the
        // lacunarity or gain would give other bits.
        for (float& x : q) x = x * k.lacunarity;
        a = a * k.lacunarity;
        amp = amp * k.gain;
        fw = fw * k.lacunarity;
        K = K + 1;
    }
    return sum;
}

swatch::FractalOptions options_of(FractalKind kind, const Params& k) {
    swatch::FractalOptions o;
    o.kind = kind;
    o.octaves = k.octaves;
    o.lacunarity = k.lacunarity;
    o.gain = k.gain;
    o.offset = k.offset;
    o.amount = k.amount;
    o.width = k.width;
    return o;
}

// What swatch computes at the place.
float swatch_sum(const Form& form, FractalKind kind, const Place& place, const Params& k) {
    // The binding and the fractal are locals, so both outlive the temporary Sampler that is made
    // from them.
    const swatch::Binding binding(plugin(form.plugin), row(form.plugin, form.call));
    const swatch::Fractal fractal(binding, options_of(kind, k));
    std::vector<float> values(place.p, place.p + 3);
    if (form.read == Read::Signed) values.push_back(place.angle);
    return swatch::Fractal::Sampler(fractal).at(binding.frame(values));
}

// Bit for bit, every NaN as one value.
using testing_support::word;

std::string describe(const Form& form, FractalKind kind, const Params& k, const Place& place) {
    std::ostringstream text;
    text << form.call << " --fractal " << name_of(kind) << " octaves " << k.octaves << " lacunarity " << k.lacunarity
         << " gain " << k.gain << " offset " << k.offset << " amount " << k.amount << " width "
         << (k.width ? std::to_string(*k.width) : "none") << " at " << place.p[0] << "," << place.p[1] << ","
         << place.p[2] << " angle " << place.angle;
    return text.str();
}

TEST(FractalSum, EqualsThePlainLoopBitForBitForEveryKindFamilyAndParameter) {
    for (const Form& form : kForms) {
        for (const FractalKind kind : form.kinds) {
            for (const Params& k : kParams) {
                for (const Place& place : kPlaces) {
                    SCOPED_TRACE(describe(form, kind, k, place));
                    const float expected = reference(form, kind, place, k);
                    // Comparing words instead of floats lets NaN equal NaN and tells 0 from -0.
                    // The float itself is printed on failure because a word is hard to read.
                    EXPECT_EQ(word(swatch_sum(form, kind, place, k)), word(expected)) << expected;
                    if (!(k.octaves > 0)) {
                        // A word of 0 is positive zero, so a sum without octaves must not come out
                        // as -0.
                        EXPECT_EQ(word(expected), 0u);
                    }
                }
            }
        }
    }
}

// With one octave or none left to the filter, the sums have closed forms
// that need no loop: the noise itself, its magnitude, (offset - |n|)^2, and
// the means the removed octaves fade to.
TEST(FractalSum, OneOctaveAndRemovedOctavesHaveClosedForms) {
    const Place& place = kPlaces[1];
    for (const Form& form : kForms) {
        const float n = noise(form, place.p, place.angle);
        const float M = form.mean;
        for (const FractalKind kind : form.kinds) {
            // Warp evaluates its noise at the moved point, so the value n taken at the place
            // itself says nothing about it.
            if (kind == FractalKind::Warp) continue;
            SCOPED_TRACE(std::string(form.call) + " " + name_of(kind));
            const bool ridged = kind == FractalKind::Ridged;
            const bool signed_sum = kind == FractalKind::Fbm && (form.read == Read::Remapped || form.read == Read::Signed);
            // The 1.5 is the offset in the parameter sets below and must change with them.
            const float one = kind == FractalKind::Turbulence ? std::fabs(n)
                              : ridged                         ? (1.5f - std::fabs(n)) * (1.5f - std::fabs(n))
                                                               : n;
            EXPECT_EQ(swatch_sum(form, kind, place, {1, 2, 0.5f, 1.5f, 0.5f, std::nullopt}), one);
            // A quarter octave makes f = 0.25 in the only pass. Scaling by a power of two is exact
            // here, so the order of the products can't show.
            EXPECT_EQ(swatch_sum(form, kind, place, {0.25f, 2, 0.5f, 1.5f, 0.5f, std::nullopt}), 0.25f * one);
            // A width of half the first wavelength removes every octave.
            const float gone = ridged ? (1.5f - M) * (1.5f - M) : signed_sum ? 0 : M;
            // At width 0.5 the first octave has c = 2 - 4 * 0.5 = 0, and the second, at width 1,
            // is gone too. What is left is the mean at amplitudes 1 and 0.5. For ridged the weight
            // stays at its initial 1, because no octave is evaluated to change it.
            EXPECT_EQ(swatch_sum(form, kind, place, {2, 2, 0.5f, 1.5f, 0.5f, 0.5f}), gone + 0.5f * gone);
        }
    }
}

// The library's descriptor of a sum of the form.
shadeops_fractal_params params_of(const Form& form, FractalKind kind, const Params& k) {
    // The plugin name separates the two remapped noises, compared as text because it is a char
    // pointer. F1 and Gap both become cellularnoise; there the kind alone tells edges from fbm.
    const int noise = form.read == Read::Remapped ? (form.plugin == std::string("latticeops") ? SHADEOPS_IMPROVEDNOISE
                                                                                             : SHADEOPS_SIMPLEXNOISE)
                      : form.read == Read::Signed ? SHADEOPS_SRDNOISE
                                                  : SHADEOPS_CELLULARNOISE;
    // Size and period stay as the defaults give them, which means no period. The width has no
    // field here, since the library takes it as a separate array or pointer.
    shadeops_fractal_params p = shadeops_fractal_defaults(static_cast<int>(kind), noise);
    p.octaves = k.octaves;
    p.lacunarity = k.lacunarity;
    p.gain = k.gain;
    p.offset = k.offset;
    p.amount = k.amount;
    return p;
}

// The library refuses an infinite or NaN lacunarity or gain, so such a row has no sum to compare.
// A gain of 3e38 is still finite, and that row runs.
bool finite_factors(const Params& k) { return std::isfinite(k.lacunarity) && std::isfinite(k.gain); }

TEST(FractalLibrary, EqualsThePlainLoopBitForBitForEveryKindFamilyAndParameter) {
    std::vector<float> x, y, z, angle;
    for (const Place& place : kPlaces) {
        x.push_back(place.p[0]);
        y.push_back(place.p[1]);
        z.push_back(place.p[2]);
        angle.push_back(place.angle);
    }
    const std::size_t n = x.size();
    for (const Form& form : kForms) {
        for (const FractalKind kind : form.kinds) {
            for (const Params& k : kParams) {
                if (!finite_factors(k)) continue;
                const shadeops_fractal_params p = params_of(form, kind, k);
                // One width per element, all alike here. Without a width the call gets a null
                // pointer and not these zeros, so both the unfiltered and the filtered form are
                // exercised.
                const std::vector<float> width(n, k.width.value_or(0));
                std::vector<float> out(n);
                ASSERT_EQ(shadeops_fractal(&p, x.data(), y.data(), z.data(), angle.data(),
                                           k.width ? width.data() : nullptr, out.data(), n),
                          0);
                for (std::size_t i = 0; i < n; ++i) {
                    SCOPED_TRACE(describe(form, kind, k, kPlaces[i]));
                    EXPECT_EQ(word(out[i]), word(reference(form, kind, kPlaces[i], k)));
                }
            }
        }
    }
}

// Points of every kind, and the angles and widths beside them.
struct Points {
    std::vector<float> x, y, z, angle, width;
    // With n = 0 the arrays stay empty, for a caller that fills them itself.
    explicit Points(std::size_t n) {
        testing_support::Samples samples(7);
        const std::vector<float> specials = testing_support::special_values();
        for (std::size_t i = 0; i < n; ++i) {
            for (std::vector<float>* axis : {&x, &y, &z}) {
                // Elements 5, 102, 199 and so on put the same special value on all three axes.
                // They sit among ordinary coordinates, so a vector holds both at once.
                axis->push_back(i % 97 == 5 ? specials[i % specials.size()] : samples.coordinate());
            }
            angle.push_back(samples.uniform(-7, 7));
            // Widths reach past 0.5, where even the first octave is removed, and each thirteenth
            // is NaN, which filters nothing. Neighbouring elements therefore fade at different
            // octaves, and a vector path has to treat them separately.
            width.push_back(i % 13 == 0 ? kNaN : samples.uniform(0, 0.6f));
        }
    }
};

// The sets of the sums the library tests run: plain, filtered, and fbm,
// turbulence and ridged of improvednoise with a period.
struct LibrarySum {
    // The flag only says that widths are to be passed; the caller supplies them, as an array or as
    // the grid's single value.
    std::string name;
    shadeops_fractal_params params;
    bool filtered;
};

std::vector<LibrarySum> library_sums() {
    std::vector<LibrarySum> sums;
    const Params plain{4.5f, 2, 0.5f, 1, 0.7f, std::nullopt}, odd{3.3f, 1.9f, 0.6f, 0.9f, 0.5f, std::nullopt};
    for (const Form& form : kForms) {
        for (const FractalKind kind : form.kinds) {
            for (const Params* k : {&plain, &odd}) {
                for (bool filtered : {false, true}) {
                    sums.push_back({std::string(form.call) + " " + name_of(kind), params_of(form, kind, *k), filtered});
                }
            }
            // Only these sums take a period. They use the plain set because a period needs a whole
            // lacunarity of at least 2, which rules out the 1.9 of the odd one.
            if (form.read == Read::Remapped && std::string(form.plugin) == "latticeops" && kind != FractalKind::Warp) {
                LibrarySum periodic{std::string(form.call) + " periodic " + name_of(kind), params_of(form, kind, plain), false};
                // The periods differ by axis, so mixing up two axes would show. Only the third
                // grows too large, so in the same octave one axis is beyond the limit while the
                // other two are not.
                periodic.params.period[0] = 3;
                periodic.params.period[1] = 5;
                periodic.params.period[2] = 1000000000;  // exceeds 2^31 - 1 from octave 2 on
                sums.push_back(periodic);
                periodic.filtered = true;
                sums.push_back(periodic);
            }
        }
    }
    return sums;
}

// The same offset applies to every input array, so element i of the result belongs to point first
// + i.
std::vector<float> sum_arrays(const LibrarySum& s, const Points& p, std::size_t first, std::size_t n) {
    std::vector<float> out(n);
    EXPECT_EQ(shadeops_fractal(&s.params, p.x.data() + first, p.y.data() + first, p.z.data() + first,
                               p.angle.data() + first, s.filtered ? p.width.data() + first : nullptr, out.data(), n),
              0);
    return out;
}

// Every vector path gives the scalar path's bits, for lengths around a block
// and from an unaligned start; and out may be an input.
TEST(FractalLibrary, EveryPathEqualsTheScalarPath) {
    const Points points(700);
    // The scalar path is the last one, so the loop below covers all the others by counting up to
    // it.
    const int scalar = batch::path_count() - 1;
    for (const LibrarySum& s : library_sums()) {
        SCOPED_TRACE(s.name + (s.filtered ? " filtered" : ""));
        // The chosen path stays in force for later library calls, so the expected values must be
        // computed before the loop switches to another.
        batch::take_path(scalar);
        const std::vector<float> want = sum_arrays(s, points, 1, 600);
        for (int path = 0; path < scalar; ++path) {
            batch::take_path(path);
            const std::vector<float> got = sum_arrays(s, points, 1, 600);
            for (std::size_t i = 0; i < want.size(); ++i) {
                ASSERT_EQ(word(got[i]), word(want[i])) << batch::path_name(path) << ", element " << i;
            }
            // A fresh copy for each path, since the call overwrites it with the sums. An
            // implementation that reads an x after writing its element would fail here.
            std::vector<float> x(points.x.begin() + 1, points.x.begin() + 601);
            ASSERT_EQ(shadeops_fractal(&s.params, x.data(), points.y.data() + 1, points.z.data() + 1,
                                       points.angle.data() + 1, s.filtered ? points.width.data() + 1 : nullptr,
                                       x.data(), 600),
                      0);
            for (std::size_t i = 0; i < want.size(); ++i) ASSERT_EQ(word(x[i]), word(want[i])) << "aliased, element " << i;
        }
    }
    // Leaves path 0 selected for whatever runs next in the process.
    batch::take_path(0);
}

// A grid's axes, negative coordinates included, each sample's sum that of
// the array form at its position; every tile, whatever its cut, the whole
// grid's bits. The long rows are cut by the library's own tiles too.
TEST(FractalLibrary, GridsAndTheirTilesEqualTheArrayForm) {
    // A tile is a start and a length on each axis. The cuts include a single sample, a single
    // column at the far end (x0 = 299 of 300) and tiles that end exactly at the edge, such as 1000
    // + 1100 = 2100.
    struct Cut {
        std::size_t x0, mx, y0, my, z0, mz;
    };
    const struct {
        std::size_t nx, ny, nz;
        std::vector<Cut> cuts;
    } grids[] = {
        {300, 7, 3, {{0, 1, 0, 1, 0, 1}, {3, 17, 2, 5, 1, 2}, {150, 150, 6, 1, 0, 3}, {299, 1, 0, 7, 2, 1}}},
        {2100, 2, 1, {{1000, 1100, 1, 1, 0, 1}, {2040, 60, 0, 2, 0, 1}}},
    };
    // With lacunarity 2 this width gives 0.04, 0.08, 0.16, 0.32, 0.64 over the octaves of the
    // plain set, so the fourth fades with c = 0.72 and the last half octave is removed.
    const float angle = 0.7f, width = 0.04f;
    for (const auto& g : grids) {
        std::vector<float> ax, ay, az;
        for (std::size_t i = 0; i < g.nx; ++i) ax.push_back(-9.3f + 0.061f * static_cast<float>(i));
        for (std::size_t j = 0; j < g.ny; ++j) ay.push_back(-1.7f + 0.43f * static_cast<float>(j));
        for (std::size_t k = 0; k < g.nz; ++k) az.push_back(-0.2f + 1.3f * static_cast<float>(k));
        const std::size_t nx = g.nx, ny = g.ny, nz = g.nz;
        SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny) + " x " + std::to_string(nz));
        Points positions(0);
        // The nesting sets the layout the grid is compared with: x runs fastest, then y, then z.
        for (float z : az) {
            for (float y : ay) {
                for (float x : ax) {
                    positions.x.push_back(x);
                    positions.y.push_back(y);
                    positions.z.push_back(z);
                    positions.angle.push_back(angle);
                    positions.width.push_back(width);
                }
            }
        }
        for (const LibrarySum& s : library_sums()) {
            SCOPED_TRACE(s.name + (s.filtered ? " filtered" : ""));
            std::vector<float> grid(nx * ny * nz);
            ASSERT_EQ(shadeops_fractal_grid(&s.params, ax.data(), nx, ay.data(), ny, az.data(), nz, angle,
                                            s.filtered ? &width : nullptr, grid.data()),
                      0);
            const std::vector<float> want = sum_arrays(s, positions, 0, grid.size());
            for (std::size_t e = 0; e < grid.size(); ++e) ASSERT_EQ(word(grid[e]), word(want[e])) << "sample " << e;
            for (const Cut& c : g.cuts) {
                // The tile gets pointers into the same axis arrays, so its coordinates have the
                // same bits as the whole grid's. Recomputing them from an origin and a step could
                // round differently.
                std::vector<float> tile(c.mx * c.my * c.mz);
                ASSERT_EQ(shadeops_fractal_grid(&s.params, ax.data() + c.x0, c.mx, ay.data() + c.y0, c.my,
                                                az.data() + c.z0, c.mz, angle, s.filtered ? &width : nullptr,
                                                tile.data()),
                          0);
                for (std::size_t k = 0; k < c.mz; ++k) {
                    for (std::size_t j = 0; j < c.my; ++j) {
                        for (std::size_t i = 0; i < c.mx; ++i) {
                            // Position of the tile's sample in the whole grid. For the cut
                            // starting at 3, 2, 1 in the 300 x 7 x 3 grid, the first sample is (1
                            // * 7 + 2) * 300 + 3 = 2703.
                            const std::size_t whole = ((c.z0 + k) * ny + c.y0 + j) * nx + c.x0 + i;
                            ASSERT_EQ(word(tile[(k * c.my + j) * c.mx + i]), word(grid[whole]))
                                << "tile at " << c.x0 << "," << c.y0 << "," << c.z0 << ", sample " << i << "," << j
                                << "," << k;
                        }
                    }
                }
            }
        }
    }
}

// The periodic sums against the plain loop over the periodic noise, and
// their repeat: bit for bit where the coordinates stay exact.
TEST(FractalLibrary, PeriodicSumsEqualThePlainLoopAndRepeat) {
    const Form& form = kForms[0];
    const Params k{5, 2, 0.5f, 1, 0.5f, std::nullopt};
    for (const FractalKind kind : {FractalKind::Fbm, FractalKind::Turbulence, FractalKind::Ridged}) {
        shadeops_fractal_params p = params_of(form, kind, k);
        // Octave k has period 4 * 2^k, and the lacunarity of 2 scales any shift by the same 2^k. A
        // shift by a multiple of 4 is therefore a multiple of the period in every octave.
        p.period[0] = p.period[1] = p.period[2] = 4;
        for (const float x : {0.25f, 1.5f, 3.875f}) {
            // The coordinates are small multiples of 1/8, so adding the shift and doubling stay
            // exact. With 0.3 in place of 0.25 the sum with 4 would round, and the repeat could
            // miss by a few bits.
            const Place place{{x, 2.125f, 0.5f}, 0};
            const Place moved{{x + 4, 2.125f + 8, 0.5f + 4}, 0};
            float got = 0, repeated = 0;
            ASSERT_EQ(shadeops_fractal(&p, &place.p[0], &place.p[1], &place.p[2], nullptr, nullptr, &got, 1), 0);
            ASSERT_EQ(shadeops_fractal(&p, &moved.p[0], &moved.p[1], &moved.p[2], nullptr, nullptr, &repeated, 1), 0);
            EXPECT_EQ(word(got), word(reference(form, kind, place, k, 4))) << name_of(kind) << " at " << x;
            EXPECT_EQ(word(repeated), word(got)) << name_of(kind) << " at " << x;
        }
    }
}

// Each bad descriptor or array refused with its status, whatever the count
// where it is a parameter, and nothing written.
TEST(FractalLibrary, RefusesBadArgumentsWithTheirStatusAndWritesNothing) {
    const shadeops_fractal_params good = shadeops_fractal_defaults(SHADEOPS_FBM, SHADEOPS_IMPROVEDNOISE);
    // Applies one change to a copy of the good descriptor, so the refusal can only come from that
    // change.
    const auto with = [&](auto change) {
        shadeops_fractal_params p = good;
        change(p);
        return p;
    };
    using P = shadeops_fractal_params&;
    struct Bad {
        const char* what;
        shadeops_fractal_params params;
        int status;
    };
    // Kind 5 is the first value past edges. The periods are either all 0, meaning none, or all at
    // least 1; setting only the first leaves a mixture, which is refused like a negative one.
    const Bad bad[] = {
        {"unknown kind", with([](P p) { p.kind = 5; }), SHADEOPS_UNKNOWN_FORM},
        {"unknown noise", with([](P p) { p.noise = -1; }), SHADEOPS_UNKNOWN_FORM},
        {"warp of cellularnoise", with([](P p) { p.kind = SHADEOPS_WARP, p.noise = SHADEOPS_CELLULARNOISE; }), SHADEOPS_UNKNOWN_FORM},
        {"warp of srdnoise", with([](P p) { p.kind = SHADEOPS_WARP, p.noise = SHADEOPS_SRDNOISE; }), SHADEOPS_UNKNOWN_FORM},
        {"edges of improvednoise", with([](P p) { p.kind = SHADEOPS_EDGES; }), SHADEOPS_UNKNOWN_FORM},
        {"turbulence of cellularnoise", with([](P p) { p.kind = SHADEOPS_TURBULENCE, p.noise = SHADEOPS_CELLULARNOISE; }), SHADEOPS_UNKNOWN_FORM},
        {"period of simplexnoise", with([](P p) { p.noise = SHADEOPS_SIMPLEXNOISE, p.period[0] = p.period[1] = p.period[2] = 4; }), SHADEOPS_UNKNOWN_FORM},
        {"period of warp", with([](P p) { p.kind = SHADEOPS_WARP, p.period[0] = p.period[1] = p.period[2] = 4; }), SHADEOPS_UNKNOWN_FORM},
        {"period below 1", with([](P p) { p.period[0] = p.period[1] = 4, p.period[2] = -1; }), SHADEOPS_BAD_PERIOD},
        {"periods of 0 and 4", with([](P p) { p.period[0] = 4; }), SHADEOPS_BAD_PERIOD},
        {"infinite lacunarity", with([](P p) { p.lacunarity = kInf; }), SHADEOPS_BAD_PARAMETER},
        {"NaN gain", with([](P p) { p.gain = kNaN; }), SHADEOPS_BAD_PARAMETER},
        {"period with lacunarity 1.9", with([](P p) { p.lacunarity = 1.9f, p.period[0] = p.period[1] = p.period[2] = 4; }), SHADEOPS_BAD_PARAMETER},
        {"period with lacunarity 1", with([](P p) { p.lacunarity = 1, p.period[0] = p.period[1] = p.period[2] = 4; }), SHADEOPS_BAD_PARAMETER},
        {"size short of amount", with([](P p) { p.size = offsetof(shadeops_fractal_params, amount); }), SHADEOPS_BAD_PARAMETER},
    };
    float x[3] = {0.3f, 1.2f, -4.1f}, out[3];
    const float sentinel = -1234.5f;
    for (const Bad& b : bad) {
        // The bad descriptor must be refused for a count of 0 too, so it has to be checked before
        // the early return for no elements.
        for (const std::size_t n : {std::size_t{0}, std::size_t{3}}) {
            std::fill_n(out, 3, sentinel);
            // The angle array is passed even where the noise has no use for it, so a missing angle
            // can't be what is refused.
            EXPECT_EQ(shadeops_fractal(&b.params, x, x, x, x, nullptr, out, n), b.status) << b.what << ", n " << n;
            EXPECT_EQ(shadeops_fractal_grid(&b.params, x, n, x, 1, x, 1, 0, nullptr, out), b.status) << b.what << ", n " << n;
            EXPECT_EQ(std::count(out, out + 3, sentinel), 3) << b.what << " wrote";
            EXPECT_STRNE(shadeops_status_string(b.status), "unknown status");
        }
    }
    const shadeops_fractal_params srd = with([](P p) { p.noise = SHADEOPS_SRDNOISE; });
    std::fill_n(out, 3, sentinel);
    EXPECT_EQ(shadeops_fractal(nullptr, x, x, x, nullptr, nullptr, out, 0), SHADEOPS_NULL_POINTER);
    EXPECT_EQ(shadeops_fractal_grid(nullptr, x, 0, x, 1, x, 1, 0, nullptr, out), SHADEOPS_NULL_POINTER);
    // The angle may be null for improvednoise but not for srdnoise, which reads it.
    EXPECT_EQ(shadeops_fractal(&srd, x, x, x, nullptr, nullptr, out, 3), SHADEOPS_NULL_POINTER) << "angle";
    EXPECT_EQ(shadeops_fractal(&good, x, nullptr, x, nullptr, nullptr, out, 3), SHADEOPS_NULL_POINTER);
    EXPECT_EQ(shadeops_fractal(&good, x, x, x, nullptr, nullptr, nullptr, 3), SHADEOPS_NULL_POINTER);
    EXPECT_EQ(shadeops_fractal_grid(&good, nullptr, 3, x, 1, x, 1, 0, nullptr, out), SHADEOPS_NULL_POINTER);
    // SIZE_MAX / 2 * 3 doesn't fit in a size_t. It has to be refused before any sample is read, as
    // x holds only three values.
    EXPECT_EQ(shadeops_fractal_grid(&good, x, SIZE_MAX / 2, x, 3, x, 1, 0, nullptr, out), SHADEOPS_COUNT_OVERFLOW);
    EXPECT_EQ(std::count(out, out + 3, sentinel), 3);
    // No elements: nothing read, any array null.
    EXPECT_EQ(shadeops_fractal(&srd, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, 0), 0);
    // One empty axis makes the whole grid empty, so the other two may be null although their
    // counts are 5.
    EXPECT_EQ(shadeops_fractal_grid(&good, nullptr, 0, nullptr, 5, nullptr, 5, 0, nullptr, nullptr), 0);
}

// A caller of an older, smaller descriptor: the fields it lacks read as 0,
// whatever lies beyond its size.
TEST(FractalLibrary, FieldsBeyondTheCallersSizeReadAsZero) {
    shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_RIDGED, SHADEOPS_IMPROVEDNOISE);
    const shadeops_fractal_params plain = p;
    p.period[0] = -7;
    p.period[1] = 3;
    // The size now ends just before the periods. Were they read, -7 would be refused as a bad
    // period; taken as 0 they mean no period, and the sum must equal that of the untouched copy.
    p.size = offsetof(shadeops_fractal_params, period);
    const float x = 0.37f, y = 1.9f, z = -2.2f;
    float got = 0, want = 0;
    ASSERT_EQ(shadeops_fractal(&p, &x, &y, &z, nullptr, nullptr, &got, 1), 0);
    ASSERT_EQ(shadeops_fractal(&plain, &x, &y, &z, nullptr, nullptr, &want, 1), 0);
    EXPECT_EQ(word(got), word(want));
}

TEST(FractalSwatch, CallPrintsTheSumOfTheHeadersFunction) {
    // The call of the example, and one of each family, filtered.
    struct Run {
        const Form& form;
        FractalKind kind;
        Params k;
        Place place;
        const char* function;
    };
    // The expected name gains "_filtered" exactly where a width is set. The last run has 0
    // octaves, where the command still succeeds and prints a sum of 0.
    const Run runs[] = {
        {kForms[0], FractalKind::Fbm, {4.5f, 2, 0.5f, 1, 0.5f, std::nullopt}, {{0.3f, 0.7f, 1.1f}, 0}, "improvednoise_fbm"},
        {kForms[1], FractalKind::Warp, {5, 1.9f, 0.5f, 1, 0.8f, 0.05f}, kPlaces[1], "simplexnoise_warp_filtered"},
        {kForms[2], FractalKind::Ridged, {5, 2, 0.5f, 0.9f, 0.5f, 0.05f}, kPlaces[2], "srdnoise_ridged_filtered"},
        {kForms[3], FractalKind::Fbm, {3.5f, 2, 0.5f, 1, 0.5f, 0.2f}, kPlaces[0], "cellularnoise_fbm_filtered"},
        {kForms[4], FractalKind::Edges, {3.5f, 2, 0.5f, 1, 0.5f, 0.2f}, kPlaces[0], "cellularnoise_edges_fbm_filtered"},
        {kForms[0], FractalKind::Turbulence, {0, 2, 0.5f, 1, 0.5f, std::nullopt}, kPlaces[0], "improvednoise_turbulence"},
    };
    for (const Run& r : runs) {
        // All values travel as text, so the command has to read back the same floats for its sum
        // to agree. The amount is passed for every kind, though only warp uses it.
        std::vector<std::string> args = {"call", plugin_path(r.form.plugin), r.form.call, "--fractal", name_of(r.kind),
                                         "--octaves", text_of(r.k.octaves), "--lacunarity", text_of(r.k.lacunarity),
                                         "--gain", text_of(r.k.gain), "--offset", text_of(r.k.offset),
                                         "--amount", text_of(r.k.amount)};
        if (r.k.width) args.insert(args.end(), {"--width", text_of(*r.k.width)});
        for (const float x : r.place.p) args.push_back(text_of(x));
        // The angle follows the point, as in the call's parameter list, and only srdnoise takes
        // it.
        if (r.form.read == Read::Signed) args.push_back(text_of(r.place.angle));
        SCOPED_TRACE(testing::PrintToString(args));
        const Outcome run = testing_support::swatch(args);
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, std::string(r.function) + ": " + text_of(reference(r.form, r.kind, r.place, r.k)) + "\n");
    }
}

// A periodic render repeats: the image of one tile, tiled 2 x 2, is the
// image of four, sample for sample.
TEST(FractalSwatch, PeriodicRenderTilesSeamlessly) {
    ScratchDir dir;
    // Size and engine are part of the file name, so each render keeps its own file.
    const auto render = [&](const std::string& size, const std::string& engine) {
        const std::string file = dir.file(size + engine + ".png");
        // At scale 0.0625, 64 pixels span 4 units, exactly one period, and 128 pixels span two.
        // Changing the scale, size or period alone would break the match.
        const Outcome run = testing_support::swatch(
            {"render", plugin_path("latticeops"), "float improvednoise(point)", "-o", file, "--size", size, "--scale",
             "0.0625", "--origin", "0,0", "--param", "z=0.5", "--depth", "16", "--range", "-1:1", "--fractal", "fbm",
             "--octaves", "5", "--period", "4", "--engine", engine});
        EXPECT_EQ(run.status, 0) << run.err;
        std::string error;
        const PngImage image = read_png(file, error);
        EXPECT_TRUE(error.empty()) << error;
        return image;
    };
    const PngImage tile = render("64x64", "plugins"), whole = render("128x128", "plugins");
    ASSERT_EQ(tile.width, 64);
    ASSERT_EQ(whole.width, 128);
    int differing = 0;
    for (int j = 0; j < 128; ++j) {
        // Differences are counted and checked once, so a wrong render gives one failure and not
        // thousands.
        for (int i = 0; i < 128; ++i) differing += whole.at(i, j, 0) != tile.at(i % 64, j % 64, 0);
    }
    EXPECT_EQ(differing, 0);
    // Through the library whatever the engine.
    EXPECT_EQ(render("64x64", "library").samples, tile.samples);
}

TEST(FractalSwatch, RefusesAPeriodItCannotComputeAndNonFiniteFactors) {
    const std::string improved = plugin_path("latticeops");
    struct Refusal {
        std::vector<std::string> args;
        const char* message;
    };
    const Refusal refusals[] = {
        {{"--fractal", "fbm", "--period", "4", "--lacunarity", "1.9"}, "--period needs a whole --lacunarity of at least 2, not 1.9"},
        {{"--fractal", "ridged", "--period", "4", "--lacunarity", "1"}, "--period needs a whole --lacunarity of at least 2, not 1"},
        {{"--fractal", "fbm", "--period", "0"}, "bad period '0': expected a whole number from 1 to 2147483647"},
        {{"--fractal", "warp", "--period", "4"}, "--period takes fbm, turbulence or ridged of float improvednoise(point), not --fractal warp of float improvednoise(point)"},
        {{"--fractal", "fbm", "--lacunarity", "inf"}, "--lacunarity must be finite, not inf"},
        {{"--fractal", "fbm", "--gain", "nan"}, "--gain must be finite, not nan"},
    };
    for (const Refusal& r : refusals) {
        for (const char* engine : {"plugins", "library"}) {
            std::vector<std::string> args = {"call", improved, "float improvednoise(point)", "0.5", "1", "2"};
            if (std::string(engine) == "library") {
                // The library engine is asked for through render, with an output path that can't
                // be written. The exact message expected below shows that the options are refused
                // before the file is opened.
                args = {"render", improved, "float improvednoise(point)", "-o", "/nonexistent/x.png", "--engine", engine};
            }
            args.insert(args.end(), r.args.begin(), r.args.end());
            SCOPED_TRACE(testing::PrintToString(args));
            const Outcome run = testing_support::swatch(args);
            // A status of 2 together with the full text of the error output: anything else printed
            // there would fail the test too.
            EXPECT_EQ(run.status, 2);
            EXPECT_EQ(run.err, std::string("swatch: ") + r.message + "\n");
        }
    }
    const Outcome simplex = testing_support::swatch({"call", plugin_path("trigridops"), "float simplexnoise(point)",
                                                     "--fractal", "fbm", "--period", "4", "0.5", "1", "2"});
    EXPECT_EQ(simplex.status, 2);
    EXPECT_EQ(simplex.err, "swatch: --period takes fbm, turbulence or ridged of float improvednoise(point), not "
                           "--fractal fbm of float simplexnoise(point)\n");
}

#ifdef SWATCH_WITH_OPENEXR
// Every pixel of a render is the sum at the pixel's point, the pixel step
// its filter width.
TEST(FractalSwatch, RenderWithThePixelWidthGivesTheSumAtEveryPixel) {
    ScratchDir dir;
    const std::string file = dir.file("ridged.exr");
    const Outcome run = testing_support::swatch({"render", plugin_path("swirlops"), "float srdnoise(point, float)", "-o", file,
                                "--size", "6x4", "--origin", "-1.5,2", "--scale", "0.125", "--param", "z=0.75",
                                "--param", "angle=0.5", "--fractal", "ridged", "--octaves", "5.5", "--lacunarity",
                                "1.9", "--width", "pixel"});
    ASSERT_EQ(run.status, 0) << run.err;
    // Gain and offset were not given, so this line also checks the tool's defaults. The width
    // shows as 0.125, the pixel step that "pixel" stands for.
    EXPECT_NE(run.out.find("srdnoise_ridged_filtered(octaves 5.5, lacunarity 1.9, gain 0.5, offset 1, width 0.125)"),
              std::string::npos)
        << run.out;
    Imf::InputFile in(file.c_str());
    std::vector<float> pixels(6 * 4);
    Imf::FrameBuffer frame;
    // The image's first channel is taken by whatever name the file gives it. The strides are one
    // float along a row and six floats from row to row, matching the 6 x 4 buffer.
    frame.insert(in.header().channels().begin().name(),
                 Imf::Slice(Imf::FLOAT, reinterpret_cast<char*>(pixels.data()), sizeof(float), 6 * sizeof(float)));
    in.setFrameBuffer(frame);
    in.readPixels(0, 3);
    // Must agree with the command line above and the defaults it leaves in place. The amount of
    // 0.5 has no effect on a ridged sum.
    const Params k{5.5f, 1.9f, 0.5f, 1, 0.5f, 0.125f};
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 6; ++i) {
            // A pixel's point is the origin plus whole steps, with no half pixel added: pixel 5,3
            // lies at -0.875, 2.375. These are multiples of 1/8 and exact in float, so the bits
            // can be compared.
            const Place place{{-1.5f + 0.125f * i, 2 + 0.125f * j, 0.75f}, 0.5f};
            EXPECT_EQ(word(pixels[j * 6 + i]), word(reference(kForms[2], FractalKind::Ridged, place, k))) << i << "," << j;
        }
    }
}
#endif

// The header's text: every function of the table with its parameters, in
// the plain form every shader compiler reads, and each mean with four
// significant digits.
std::string header_text() {
    // A file that can't be opened gives an empty string, not an error, which is why the first test
    // checks for that before searching.
    std::ifstream in(SHADEOPS_FRACTAL_HEADER);
    return std::string((std::istreambuf_iterator<char>(in)), {});
}

TEST(FractalHeader, DefinesEveryFunctionOfTheTableWithItsParameters) {
    const std::string text = header_text();
    ASSERT_FALSE(text.empty()) << SHADEOPS_FRACTAL_HEADER;
    const std::string plain = "point p; float octaves, lacunarity, gain";
    const std::pair<std::string, std::string> table[] = {
        {"improvednoise_fbm", plain},
        {"improvednoise_turbulence", plain},
        {"simplexnoise_fbm", plain},
        {"simplexnoise_turbulence", plain},
        {"improvednoise_ridged", plain + ", offset"},
        {"simplexnoise_ridged", plain + ", offset"},
        {"improvednoise_warp", "point p; float amount, octaves, lacunarity, gain"},
        {"simplexnoise_warp", "point p; float amount, octaves, lacunarity, gain"},
        {"srdnoise_fbm", "point p; float angle, octaves, lacunarity, gain"},
        {"srdnoise_turbulence", "point p; float angle, octaves, lacunarity, gain"},
        {"srdnoise_ridged", "point p; float angle, octaves, lacunarity, gain, offset"},
        {"cellularnoise_fbm", plain},
        {"cellularnoise_edges_fbm", plain},
    };
    for (const auto& [name, parameters] : table) {
        for (const std::string& form : {name, name + "_filtered"}) {
            const std::string wanted = parameters + (form == name ? "" : ", width");
            // The leading newline ties the match to the start of a line, and the bracket ends the
            // name. A search for improvednoise_fbm therefore doesn't stop at
            // improvednoise_fbm_filtered.
            const std::string opening = "\nfloat " + form + "(";
            const std::size_t at = text.find(opening);
            ASSERT_NE(at, std::string::npos) << form;
            const std::size_t start = at + opening.size();
            const std::size_t close = text.find(')', start);
            ASSERT_NE(close, std::string::npos) << form;
            // A brace on the next line makes it a definition; a prototype would have a semicolon
            // here.
            ASSERT_EQ(text.compare(close, 4, ")\n{\n"), 0) << form << " is not defined where it is declared";
            EXPECT_EQ(text.substr(start, close - start), wanted) << form;
            // Searching on from just past the first match finds a second definition of the same
            // name.
            EXPECT_EQ(text.find(opening, at + 1), std::string::npos) << form << " twice";
        }
    }
}

TEST(FractalHeader, DefinesEachMeanWithFourSignificantDigits) {
    const std::string text = header_text();
    for (const char* name : {"IMPROVEDNOISE_ABS_MEAN", "SIMPLEXNOISE_ABS_MEAN", "SRDNOISE_ABS_MEAN",
                             "CELLULARNOISE_F1_MEAN", "CELLULARNOISE_EDGES_MEAN"}) {
        // The space after the name keeps a longer macro that begins the same way from matching.
        const std::string opening = std::string("\n#define ") + name + " ";
        const std::size_t at = text.find(opening);
        ASSERT_NE(at, std::string::npos) << name;
        const std::size_t start = at + opening.size();
        const std::string value = text.substr(start, text.find('\n', start) - start);
        // The value runs to the end of its line, so a suffix, a sign, an exponent or a trailing
        // comment is refused here.
        ASSERT_EQ(value.find_first_not_of("0123456789."), std::string::npos) << name << " " << value;
        // The significant digits: the value without its point and leading zeros.
        std::string digits;
        for (char c : value) {
            // Zeros are dropped only until the first other digit and count from then on. A value
            // written 0.2050 would give 2050, four digits, while 0.205 would give three and fail.
            if (c != '.' && !(c == '0' && digits.empty())) digits += c;
        }
        EXPECT_EQ(digits.size(), 4u) << name << " " << value;
    }
}

}  // namespace
