// The rotating-gradient noises against a second, plain implementation of the
// same arithmetic: its own gradient tables, one corner at a time, a branch
// for the falloff test, the three-dimensional walk as the six outcomes of a
// tree of tests, and the derivatives as running sums in corner order.
#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "lattice/lattice_cell.h"
#include "lattice/perm.h"
#include "rotating/rotating.h"
#include "support/compare.h"
#include "support/samples.h"

namespace {

using lattice::lattice_floor;
using lattice::perm;
using testing_support::same_bits;

namespace reference {

// About the square root of 2/3, so a row of three entries ±r has length sqrt(3 * 2/3) = sqrt(2),
// the same as a row such as {1, 0, 1}.
constexpr float r = 0.81649655f;

const float grad2[8][2] = {{-1, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}};

// Row n here and row n of grad3v are perpendicular and equally long, so cosine times one plus sine
// times the other turns the gradient in their plane without changing its length. Rows 11 and 14
// are equal here but have different partners, so they part as soon as the angle moves; reordering
// one table alone breaks the pairing.
const float grad3u[16][3] = {
    {1, 0, 1},  {0, 1, 1},   {-1, 0, 1},  {0, -1, 1},  {1, 0, -1}, {0, 1, -1}, {-1, 0, -1}, {0, -1, -1},
    {r, r, r},  {-r, r, -r}, {-r, -r, r}, {r, -r, -r}, {-r, r, r}, {r, -r, r}, {r, -r, -r}, {-r, r, -r},
};
const float grad3v[16][3] = {
    {-r, r, r}, {-r, -r, r}, {r, -r, r},  {r, r, r},    {-r, -r, -r}, {r, -r, -r}, {r, r, -r}, {-r, r, -r},
    {1, -1, 0}, {1, 1, 0},   {-1, 1, 0},  {-1, -1, 0},  {1, 0, 1},    {-1, 0, 1},  {0, 1, -1}, {0, -1, -1},
};

// The value and, when asked for, the partial derivatives.
struct Noise {
    float value;
    // In two dimensions d[2] stays 0.
    float d[3];
};

// A corner: its offset, lattice step and, once evaluated, its falloff
// powers and rotated gradient. A corner out of reach keeps every quantity
// 0, its offset included, and so adds nothing to any sum.
struct Corner {
    float d[3] = {0, 0, 0};
    int step[3] = {0, 0, 0};
    float t = 0, t2 = 0, t4 = 0;
    float g[3] = {0, 0, 0};
};

// The sine is taken in double and rounded to single once; a single-precision sine could differ in
// the last bit.
float sine(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle))); }
float cosine(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle))); }

Noise srdnoise2(float x, float y, float angle, bool derivatives) {
    const float sa = sine(angle), ca = cosine(angle);
    // The literal is a double, so the product is formed in double and rounded to single on
    // assignment. An f suffix on this or the later unsuffixed constants could change result bits.
    const float s = (x + y) * 0.366025403;
    const int i = lattice_floor(x + s), j = lattice_floor(y + s);
    // The sum of two cell numbers can pass the int range, for instance 2^31 - 1 twice, so it is
    // widened before the addition.
    const float u = static_cast<double>(static_cast<long long>(i) + j) * 0.211324865;
    const float X0 = i - u, Y0 = j - u;
    const float x0 = x - X0, y0 = y - Y0;
    int i1, j1;
    // A tie goes to the else branch and steps y first, unlike the three-dimensional walk, where
    // the earlier axis wins.
    if (x0 > y0) {
        i1 = 1, j1 = 0;
    } else {
        i1 = 0, j1 = 1;
    }
    Corner c[3];
    c[0].d[0] = x0, c[0].d[1] = y0;
    c[1].d[0] = x0 - i1 + 0.211324865, c[1].d[1] = y0 - j1 + 0.211324865;
    c[1].step[0] = i1, c[1].step[1] = j1;
    c[2].d[0] = x0 - 1 + 0.42264973, c[2].d[1] = y0 - 1 + 0.42264973;
    c[2].step[0] = 1, c[2].step[1] = 1;
    // The mask wraps negative cells too: -1 becomes 255. With a step of 1 the index into perm then
    // reaches 256 or more, so the steps are added after masking, without wrapping again.
    const int ii = i & 255, jj = j & 255;

    float q[3] = {0, 0, 0};
    for (int m = 0; m < 3; ++m) {
        Corner& k = c[m];
        const float t = 0.5f - k.d[0] * k.d[0] - k.d[1] * k.d[1];
        // A NaN makes this test false, so the corner is evaluated and the NaN reaches the value
        // instead of being dropped as out of reach.
        if (t < 0) {
            // Clearing the offset matters when it is infinite: the derivative loop still visits
            // this corner, and 0 times infinity would turn the sums into NaN.
            k = Corner{};
            continue;
        }
        const int hash = perm[ii + k.step[0] + perm[jj + k.step[1]]];
        const float* g = grad2[hash & 7];
        // A counter-clockwise turn: row 1, (1, 0), becomes (ca, sa).
        k.g[0] = ca * g[0] - sa * g[1];
        k.g[1] = sa * g[0] + ca * g[1];
        k.t = t;
        k.t2 = t * t;
        k.t4 = k.t2 * k.t2;
        const float dot = k.g[0] * k.d[0] + k.g[1] * k.d[1];
        q[m] = dot * k.t4;
    }
    Noise n{40.0f * ((q[0] + q[1]) + q[2]), {0, 0, 0}};
    if (!derivatives) return n;

    // Differentiating t^4 * (g·d) along an axis gives t^4 * g[a] - 8 * t^3 * (g·d) * d[a], the 8
    // being 4 from the power times 2 from the square. For a lone corner with d = (0.5, 0) and g =
    // (1, 0), t is 0.25, so the x derivative is (1/256 - 1/32) * 40 = -1.09375.
    for (int a = 0; a < 2; ++a) {
        float sum = 0;
        for (int m = 0; m < 3; ++m) {
            const Corner& k = c[m];
            const float t3 = k.t2 * k.t;
            const float kc = (k.g[0] * k.d[0] + k.g[1] * k.d[1]) * t3;
            // The first term is assigned, not added to 0, because 0 + -0 is +0 and the sign of a
            // zero would be lost.
            sum = m == 0 ? kc * k.d[a] : sum + kc * k.d[a];
        }
        sum = sum * -8.0f;
        sum = ((c[0].t4 * c[0].g[a] + c[1].t4 * c[1].g[a]) + c[2].t4 * c[2].g[a]) + sum;
        n.d[a] = sum * 40.0f;
    }
    return n;
}

Noise srdnoise3(float x, float y, float z, float angle, bool derivatives) {
    const float sa = sine(angle), ca = cosine(angle);
    const float s = ((x + y) + z) * 0.333333333;
    const int i = lattice_floor(x + s), j = lattice_floor(y + s), k = lattice_floor(z + s);
    const float u = static_cast<double>(static_cast<long long>(i) + j + k) * 0.166666667;
    const float X0 = i - u, Y0 = j - u, Z0 = k - u;
    const float x0 = x - X0, y0 = y - Y0, z0 = z - Z0;

    // The six outcomes of the tests, ties going to the earlier axis.
    int s1[3], s2[3];
    // The first three arguments are the second corner's step, the last three the third corner's.
    // The larger offset's axis is stepped first.
    const auto steps = [&](int a, int b, int e, int f, int g, int h) {
        s1[0] = a, s1[1] = b, s1[2] = e, s2[0] = f, s2[1] = g, s2[2] = h;
    };
    // Offsets (0.5, 0.1, 0.3) pass x0 >= y0, fail y0 >= z0 and pass x0 >= z0, giving (1, 0, 0)
    // then (1, 0, 1): x, z, and y last.
    if (x0 >= y0) {
        if (y0 >= z0) {
            steps(1, 0, 0, 1, 1, 0);
        } else if (x0 >= z0) {
            steps(1, 0, 0, 1, 0, 1);
        } else {
            steps(0, 0, 1, 1, 0, 1);
        }
    } else {
        if (y0 < z0) {
            steps(0, 0, 1, 0, 1, 1);
        } else if (x0 < z0) {
            steps(0, 1, 0, 0, 1, 1);
        } else {
            steps(0, 1, 0, 1, 1, 0);
        }
    }
    const float o[3] = {x0, y0, z0};
    Corner c[4];
    // Corner m has m axes stepped, and each step shifts the offsets back by 0.166666667, hence the
    // constants of one, two and three times that.
    for (int a = 0; a < 3; ++a) {
        c[0].d[a] = o[a];
        c[1].d[a] = o[a] - s1[a] + 0.166666667;
        c[1].step[a] = s1[a];
        c[2].d[a] = o[a] - s2[a] + 0.333333334;
        c[2].step[a] = s2[a];
        c[3].d[a] = o[a] - 1 + 0.500000001;
        c[3].step[a] = 1;
    }
    const int ii = i & 255, jj = j & 255, kk = k & 255;

    float q[4] = {0, 0, 0, 0};
    for (int m = 0; m < 4; ++m) {
        Corner& v = c[m];
        const float t = 0.6f - v.d[0] * v.d[0] - v.d[1] * v.d[1] - v.d[2] * v.d[2];
        if (t < 0) {
            v = Corner{};
            continue;
        }
        const int hash = perm[ii + v.step[0] + perm[jj + v.step[1] + perm[kk + v.step[2]]]];
        // Angle 0 gives the grad3u row, a quarter turn its grad3v partner.
        for (int a = 0; a < 3; ++a) v.g[a] = ca * grad3u[hash & 15][a] + sa * grad3v[hash & 15][a];
        v.t = t;
        v.t2 = t * t;
        v.t4 = v.t2 * v.t2;
        const float dot = (v.g[0] * v.d[0] + v.g[1] * v.d[1]) + v.g[2] * v.d[2];
        q[m] = dot * v.t4;
    }
    Noise n{28.0f * (((q[0] + q[1]) + q[2]) + q[3]), {0, 0, 0}};
    if (!derivatives) return n;

    for (int a = 0; a < 3; ++a) {
        float sum = 0;
        for (int m = 0; m < 4; ++m) {
            const Corner& v = c[m];
            const float t3 = v.t2 * v.t;
            const float kc = ((v.g[0] * v.d[0] + v.g[1] * v.d[1]) + v.g[2] * v.d[2]) * t3;
            sum = m == 0 ? kc * v.d[a] : sum + kc * v.d[a];
        }
        sum = sum * -8.0f;
        sum = (((c[0].t4 * c[0].g[a] + c[1].t4 * c[1].g[a]) + c[2].t4 * c[2].g[a]) + c[3].t4 * c[3].g[a]) + sum;
        n.d[a] = sum * 28.0f;
    }
    return n;
}

}  // namespace reference

// The noise as the project computes it, with and without derivatives.
reference::Noise project(const std::vector<float>& v, bool derivatives) {
    reference::Noise n{0, {0, 0, 0}};
    float* d[3] = {nullptr, nullptr, nullptr};
    // The output pointers are set all together or left null, and without them the derivatives in n
    // stay 0.
    if (derivatives) d[0] = &n.d[0], d[1] = &n.d[1], d[2] = &n.d[2];
    n.value = v.size() == 3 ? rotating::srdnoise2(v[0], v[1], v[2], d[0], d[1])
                            : rotating::srdnoise3(v[0], v[1], v[2], v[3], d[0], d[1], d[2]);
    return n;
}

// The last element of v is the angle, so three elements mean two dimensions and four mean three;
// other sizes are not handled.
reference::Noise plain(const std::vector<float>& v, bool derivatives) {
    return v.size() == 3 ? reference::srdnoise2(v[0], v[1], v[2], derivatives)
                         : reference::srdnoise3(v[0], v[1], v[2], v[3], derivatives);
}

// Nine significant digits bring a single back exactly.
std::string exact(float f) {
    std::ostringstream text;
    text << std::setprecision(9) << f;
    return text.str();
}

std::string where(const std::vector<float>& v) {
    std::string text = v.size() == 3 ? "srdnoise2(" : "srdnoise3(";
    for (size_t a = 0; a < v.size(); ++a) text += (a ? ", " : "") + exact(v[a]);
    return text + ")";
}

// Positions and angles of every kind, the special values among them: the
// same bits for the value, with and without derivatives, and for every
// derivative.
TEST(SrdnoiseReference, SameBitsAsThePlainImplementation) {
    const std::vector<float> specials = testing_support::special_values();
    testing_support::Samples samples(41);
    for (const int count : {3, 4}) {
        int mismatches = 0;
        for (int i = 0; i < 200000; ++i) {
            std::vector<float> v = samples.coordinates(count);
            // The slot may be the angle. These draws have even i, so the odd-i replacement of the
            // angle below never overwrites a special value.
            if (i % 64 == 0) v[samples.next_bits() % count] = specials[samples.next_bits() % specials.size()];
            // Angles mostly within a few turns, where the pattern is looked at.
            if (i % 2) v.back() = samples.uniform(-10.0f, 10.0f);
            const reference::Noise want = plain(v, true);
            const reference::Noise got = project(v, true);
            const reference::Noise alone = project(v, false);
            bool same = same_bits(got.value, want.value) && same_bits(alone.value, want.value);
            // count includes the angle, so there are count - 1 derivatives to compare.
            for (int a = 0; a < count - 1; ++a) same = same && same_bits(got.d[a], want.d[a]);
            // The increment runs on mismatches alone, so all of them are counted while the first
            // five are printed.
            if (!same && mismatches++ < 5) {
                std::string d_got, d_want;
                for (int a = 0; a < count - 1; ++a) {
                    d_got += " " + exact(got.d[a]);
                    d_want += " " + exact(want.d[a]);
                }
                ADD_FAILURE() << where(v) << ": value " << exact(got.value) << " (alone " << exact(alone.value)
                              << "), derivatives" << d_got << "; plain value " << exact(want.value) << ", derivatives"
                              << d_want;
            }
        }
        EXPECT_EQ(mismatches, 0) << (count == 3 ? "srdnoise2" : "srdnoise3");
    }
}

}  // namespace
