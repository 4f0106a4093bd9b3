// The statuses of the C functions: a null array that must be given is -1
// when there are elements; parameters are refused whatever the element
// count; an element count beyond size_t is -4; and whatever is refused,
// nothing is written. Every status has its sentence.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "shadeops/shadeops.h"

namespace {

// Drives the C interface with arguments it has to refuse, and compares both the status returned
// and the bytes of the output arrays. A table pairs each call with two expected statuses, one for
// when there are elements and one for when there are none, and one test runs the whole table over
// counts 0, 1 and 2. Output buffers start out filled with a fixed byte pattern, so any write shows
// up as a difference from a freshly built set. Separate tests cover element counts whose product
// overflows and the text belonging to each status.
constexpr std::size_t kHuge = SIZE_MAX / 2 + 1;  // two such axes overflow

// Arrays to call with: inputs of a few elements, outputs holding a pattern
// that no function writes.
struct Arrays {
    // Eight values are enough because table calls read at most two per axis; the overflow test
    // passes these same arrays with enormous counts and relies on the refusal coming before any
    // read.
    float in[8] = {0.5f, 1.5f, -2.25f, 3.0f, 0.125f, 7.5f, -0.75f, 2.0f};
    double din[8] = {0.5, 1.5, -2.25, 3.0, 0.125, 7.5, -0.75, 2.0};
    // The first dimension gives separate arrays for functions with several outputs. One row of 24
    // holds a three-axis grid of length 2 with 3 channels: 2 * 2 * 2 * 3 = 24.
    float out[4][24];
    double dout[2][8];
    std::uint32_t id[8];
    Arrays() { reset(); }
    // The members are true arrays, so each sizeof covers every row and not just a pointer. A new
    // output member has to be filled here and compared in untouched() as well, or writes to it go
    // unnoticed.
    void reset() {
        std::memset(out, 0x5a, sizeof out);
        std::memset(dout, 0x5a, sizeof dout);
        std::memset(id, 0x5a, sizeof id);
    }
    // Compares bytes, not numbers, against a newly constructed object, so a write counts whatever
    // value it left. The inputs are not part of the comparison.
    bool untouched() const {
        Arrays fresh;
        return std::memcmp(out, fresh.out, sizeof out) == 0 && std::memcmp(dout, fresh.dout, sizeof dout) == 0 &&
               std::memcmp(id, fresh.id, sizeof id) == 0;
    }
};

// A sum of that kind and noise with the periods and lacunarity given.
shadeops_fractal_params params_of(int kind, int noise, std::array<int, 3> period, float lacunarity) {
    // Starts from the library's defaults so that the fields not set here keep the values it gives
    // for this kind and noise. All three periods are overwritten: the {} passed by many cases
    // becomes {0, 0, 0}, which the table expects to mean no period, whereas {4, 0, 4} is a bad
    // period.
    shadeops_fractal_params p = shadeops_fractal_defaults(kind, noise);
    p.lacunarity = lacunarity;
    for (int a = 0; a < 3; ++a) p.period[a] = period[a];
    return p;
}
// One input array serves as all three coordinates, since only the status matters. The two null
// pointers are a fault only for the rotating noise: the other noises are expected to get past them
// to their own parameter errors even with elements.
int fractal_of(int kind, int noise, std::array<int, 3> period, Arrays& a, std::size_t n, float lacunarity = 2) {
    const shadeops_fractal_params p = params_of(kind, noise, period, lacunarity);
    return shadeops_fractal(&p, a.in, a.in, a.in, nullptr, nullptr, a.out[0], n);
}
// The grid counterpart of fractal_of: n is the length of each of the three axes, so n = 2 asks for
// 8 elements, and a length of 0 goes with the null array.
int fractal_grid_of(int kind, int noise, std::array<int, 3> period, Arrays& a, std::size_t n, float lacunarity = 2) {
    const shadeops_fractal_params p = params_of(kind, noise, period, lacunarity);
    return shadeops_fractal_grid(&p, a.in, n, a.in, n, a.in, n, 0, nullptr, a.out[0]);
}

struct Case {
    const char* name;
    // Where a call has both a null array and a bad parameter, the two statuses differ and so fix
    // the order of the checks. For pnoise4 with a null y and period 0, n = 1 gives the null
    // status, while n = 0 excuses the null and leaves the bad period to be reported.
    int with_elements, without;  // without elements a null pointer is no fault
    std::function<int(Arrays&, std::size_t n)> call;
};

std::vector<Case> cases() {
    using A = Arrays;
    using N = std::size_t;
    // A typed null that stands out in the argument lists. Lambdas using it capture by value
    // because they are returned inside the table and outlive this function's locals.
    const float* const no = nullptr;
    return {
        // Position arrays: a period below 1, before or after a null array.
        {"pnoise1 period 0", SHADEOPS_BAD_PERIOD, SHADEOPS_BAD_PERIOD,
         [](A& a, N n) { return shadeops_pnoise1(a.in, 0, a.out[0], n); }},
        {"pnoise3 period -5", SHADEOPS_BAD_PERIOD, SHADEOPS_BAD_PERIOD,
         [](A& a, N n) { return shadeops_pnoise3(a.in, a.in, a.in, 4, -5, 4, a.out[0], n); }},
        {"pnoise4 null and period 0", SHADEOPS_NULL_POINTER, SHADEOPS_BAD_PERIOD,
         [=](A& a, N n) { return shadeops_pnoise4(a.in, no, a.in, a.in, 0, 1, 1, 1, a.out[0], n); }},
        // Grids: n is every axis's length.
        {"noise3_grid null z", SHADEOPS_NULL_POINTER, SHADEOPS_OK,
         [=](A& a, N n) { return shadeops_noise3_grid(a.in, n, a.in, n, no, n, a.out[0]); }},
        {"pnoise2_grid period 0", SHADEOPS_BAD_PERIOD, SHADEOPS_BAD_PERIOD,
         [](A& a, N n) { return shadeops_pnoise2_grid(a.in, n, a.in, n, 0, 3, a.out[0]); }},
        {"pnoise4_grid null out and period 0", SHADEOPS_NULL_POINTER, SHADEOPS_BAD_PERIOD,
         [](A& a, N n) { return shadeops_pnoise4_grid(a.in, n, a.in, n, a.in, n, a.in, n, 2, 2, 2, 0, nullptr); }},
        {"srdnoise3_grid some derivatives", SHADEOPS_NULL_POINTER, SHADEOPS_OK,
         [](A& a, N n) {
             // Two of the three derivative arrays are given and one is null, which is to be
             // refused like any other missing array.
             return shadeops_srdnoise3_grid(a.in, n, a.in, n, a.in, n, 1.0f, a.out[0], a.out[1], nullptr, a.out[2]);
         }},
        {"worley_grid null f1", SHADEOPS_NULL_POINTER, SHADEOPS_OK,
         [](A& a, N n) {
             // The other two outputs are present, so the null status can only come from the
             // missing first one.
             return shadeops_worley_grid(a.din, n, a.din, n, a.din, n, nullptr, a.dout[1], a.id);
         }},
        // The rows' forms.
        {"improvednoise1 null x", SHADEOPS_NULL_POINTER, SHADEOPS_OK,
         [](A& a, N n) { return shadeops_improvednoise1(nullptr, 1, a.out[0], n); }},
        {"improvednoise2 channels 2", SHADEOPS_UNKNOWN_FORM, SHADEOPS_UNKNOWN_FORM,
         [](A& a, N n) { return shadeops_improvednoise2(a.in, a.in, 2, a.out[0], n); }},
        {"improvednoise4 channels 0", SHADEOPS_UNKNOWN_FORM, SHADEOPS_UNKNOWN_FORM,
         [](A& a, N n) { return shadeops_improvednoise4(a.in, a.in, a.in, a.in, 0, a.out[0], n); }},
        {"simplexnoise3 channels -3", SHADEOPS_UNKNOWN_FORM, SHADEOPS_UNKNOWN_FORM,
         [](A& a, N n) { return shadeops_simplexnoise3(a.in, a.in, a.in, -3, a.out[0], n); }},
        {"simplexnoise1 null out and channels 2", SHADEOPS_NULL_POINTER, SHADEOPS_UNKNOWN_FORM,
         [](A& a, N n) { return shadeops_simplexnoise1(a.in, 2, nullptr, n); }},
        {"cellularnoise null z", SHADEOPS_NULL_POINTER, SHADEOPS_OK,
         [=](A& a, N n) { return shadeops_cellularnoise(a.in, a.in, no, a.out[0], a.out[1], a.out[2], n); }},
        {"improvednoise3_grid channels 4", SHADEOPS_UNKNOWN_FORM, SHADEOPS_UNKNOWN_FORM,
         [](A& a, N n) { return shadeops_improvednoise3_grid(a.in, n, a.in, n, a.in, n, 4, a.out[0]); }},
        {"simplexnoise2_grid null y and channels 4", SHADEOPS_NULL_POINTER, SHADEOPS_UNKNOWN_FORM,
         [=](A& a, N n) { return shadeops_simplexnoise2_grid(a.in, n, no, n, 4, a.out[0]); }},
        {"simplexnoise4_grid null w", SHADEOPS_NULL_POINTER, SHADEOPS_OK,
         [=](A& a, N n) { return shadeops_simplexnoise4_grid(a.in, n, a.in, n, a.in, n, no, n, 3, a.out[0]); }},
        {"cellularnoise_grid null f1", SHADEOPS_NULL_POINTER, SHADEOPS_OK,
         [](A& a, N n) { return shadeops_cellularnoise_grid(a.in, n, a.in, n, a.in, n, nullptr, a.out[1], nullptr); }},
        // The fractal sums: the descriptor is an array that must be given.
        {"fractal null descriptor", SHADEOPS_NULL_POINTER, SHADEOPS_NULL_POINTER,
         [](A& a, N n) { return shadeops_fractal(nullptr, a.in, a.in, a.in, nullptr, nullptr, a.out[0], n); }},
        {"fractal_grid null descriptor", SHADEOPS_NULL_POINTER, SHADEOPS_NULL_POINTER,
         [](A& a, N n) { return shadeops_fractal_grid(nullptr, a.in, n, a.in, n, a.in, n, 0, nullptr, a.out[0]); }},
        {"fractal of srdnoise without angles", SHADEOPS_NULL_POINTER, SHADEOPS_OK,
         [](A& a, N n) { return fractal_of(SHADEOPS_FBM, SHADEOPS_SRDNOISE, {}, a, n); }},
        {"fractal warp of cellularnoise", SHADEOPS_UNKNOWN_FORM, SHADEOPS_UNKNOWN_FORM,
         [](A& a, N n) { return fractal_of(SHADEOPS_WARP, SHADEOPS_CELLULARNOISE, {}, a, n); }},
        {"fractal kind 5", SHADEOPS_UNKNOWN_FORM, SHADEOPS_UNKNOWN_FORM,
         [](A& a, N n) { return fractal_of(5, SHADEOPS_IMPROVEDNOISE, {}, a, n); }},
        {"fractal noise -1", SHADEOPS_UNKNOWN_FORM, SHADEOPS_UNKNOWN_FORM,
         [](A& a, N n) { return fractal_of(SHADEOPS_FBM, -1, {}, a, n); }},
        {"fractal_grid periodic simplexnoise", SHADEOPS_UNKNOWN_FORM, SHADEOPS_UNKNOWN_FORM,
         [](A& a, N n) { return fractal_grid_of(SHADEOPS_FBM, SHADEOPS_SIMPLEXNOISE, {4, 4, 4}, a, n); }},
        {"fractal_grid a period of 0", SHADEOPS_BAD_PERIOD, SHADEOPS_BAD_PERIOD,
         [](A& a, N n) { return fractal_grid_of(SHADEOPS_RIDGED, SHADEOPS_IMPROVEDNOISE, {4, 0, 4}, a, n); }},
        {"fractal a NaN lacunarity", SHADEOPS_BAD_PARAMETER, SHADEOPS_BAD_PARAMETER,
         [](A& a, N n) { return fractal_of(SHADEOPS_FBM, SHADEOPS_SIMPLEXNOISE, {}, a, n, NAN); }},
        {"fractal_grid periodic lacunarity 2.5", SHADEOPS_BAD_PARAMETER, SHADEOPS_BAD_PARAMETER,
         [](A& a, N n) { return fractal_grid_of(SHADEOPS_FBM, SHADEOPS_IMPROVEDNOISE, {2, 2, 2}, a, n, 2.5f); }},
        {"fractal null out and kind 9", SHADEOPS_NULL_POINTER, SHADEOPS_UNKNOWN_FORM,
         [](A& a, N n) {
             // Built directly because fractal_of always supplies an output array, and this case
             // needs it null together with an unaccepted kind.
             shadeops_fractal_params p = shadeops_fractal_defaults(9, SHADEOPS_IMPROVEDNOISE);
             return shadeops_fractal(&p, a.in, a.in, a.in, nullptr, nullptr, nullptr, n);
         }},
    };
}

TEST(Statuses, NullFirstThenParametersWhateverTheCountAndNothingWritten) {
    for (const Case& c : cases()) {
        for (std::size_t n : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
            // A new set for each call, so a stray write is blamed on the call that made it.
            Arrays a;
            const int want = n == 0 ? c.without : c.with_elements;
            EXPECT_EQ(c.call(a, n), want) << c.name << ", n " << n;
            // Only an accepted call with elements may write. No row expects that at present, so
            // the check runs for every case; the condition matters once such a row is added.
            if (want != SHADEOPS_OK || n == 0) {
                EXPECT_TRUE(a.untouched()) << c.name << ", n " << n;
            }
        }
    }
}

// Counts beyond size_t are refused before anything is read: the arrays
// given are far too short for the counts.
TEST(Statuses, CountsBeyondSizeT) {
    Arrays a;
    const float* x = a.in;
    float* o = a.out[0];
    // Several products would wrap to small, plausible counts if multiplied unchecked. Three
    // channels times SIZE_MAX / 3 + 1 comes to SIZE_MAX + 3, which wraps to 2; kHuge times 2 wraps
    // to 0, as does 65536 to the fourth power with a 64-bit size_t.
    const std::function<int()> calls[] = {
        [&] { return shadeops_improvednoise1(x, 3, o, SIZE_MAX / 3 + 1); },
        [&] { return shadeops_simplexnoise4(x, x, x, x, 3, o, SIZE_MAX); },
        [&] { return shadeops_improvednoise2_grid(x, kHuge, x, 2, 1, o); },
        [&] { return shadeops_simplexnoise3_grid(x, SIZE_MAX / 3 + 1, x, 1, x, 1, 3, o); },
        [&] { return shadeops_improvednoise4_grid(x, kHuge, x, 1, x, 1, x, 2, 2, o); },
        [&] { return shadeops_cellularnoise_grid(x, kHuge, x, kHuge, x, 1, o, nullptr, nullptr); },
        [&] { return shadeops_noise4_grid(x, 65536, x, 65536, x, 65536, x, 65536, o); },
    };
    for (std::size_t k = 0; k < std::size(calls); ++k) {
        EXPECT_EQ(calls[k](), SHADEOPS_COUNT_OVERFLOW) << "call " << k;
        // The arrays are shared by all the calls and never reset, so after one stray write the
        // later checks fail too; the first failing call is the one to look at.
        EXPECT_TRUE(a.untouched()) << "call " << k;
    }
    // An empty axis makes any other axis's length harmless; a null array
    // still comes first where there are elements.
    EXPECT_EQ(shadeops_improvednoise3_grid(x, kHuge, x, 0, x, kHuge, 3, o), SHADEOPS_OK);
    // These lengths overflow as well, kHuge * kHuge * 1, so the expected status also settles that
    // a null array is reported ahead of an overflowing count.
    EXPECT_EQ(shadeops_cellularnoise_grid(x, kHuge, nullptr, kHuge, x, 1, o, nullptr, nullptr), SHADEOPS_NULL_POINTER);
    EXPECT_TRUE(a.untouched());
}

TEST(Statuses, EveryCodeHasItsOwnSentenceAndUnknownCodesOneMore) {
    // A status added to the interface has to be added here too, or its sentence goes unchecked.
    const int codes[] = {SHADEOPS_OK,          SHADEOPS_NULL_POINTER,    SHADEOPS_BAD_PERIOD,
                         SHADEOPS_UNKNOWN_FORM, SHADEOPS_COUNT_OVERFLOW, SHADEOPS_BAD_PARAMETER,
                         SHADEOPS_LENGTH_MISMATCH};
    std::set<std::string> sentences;
    for (int code : codes) {
        const char* text = shadeops_status_string(code);
        ASSERT_NE(text, nullptr) << code;
        // Both sides are char pointers, so this compares addresses and not text.
        EXPECT_EQ(text, shadeops_status_string(code)) << "static: the same string each time";
        EXPECT_GT(std::strlen(text), 1u) << code;
        sentences.insert(text);
    }
    EXPECT_STREQ(shadeops_status_string(0), "ok");
    // The set drops duplicates, so two codes sharing a sentence would leave it smaller than the
    // list.
    EXPECT_EQ(sentences.size(), std::size(codes));
    // Copied into a std::string, which makes the comparisons below go by text, unlike the pointer
    // comparison above.
    const std::string unknown = shadeops_status_string(-7);
    EXPECT_EQ(sentences.count(unknown), 0u);
    // Covers both sides of the known range and its extremes. INT_MIN matters because its negation
    // does not fit in an int, so a lookup by negated code has to test the range first.
    for (int code : {1, -8, 42, INT_MIN, INT_MAX}) EXPECT_EQ(shadeops_status_string(code), unknown) << code;
}

}  // namespace
