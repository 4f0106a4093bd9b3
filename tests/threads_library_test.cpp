// The library called from many threads at once, for ThreadSanitizer (the tsan
// preset) as much as for the results. CTest runs each test in a process of
// its own, so in each ThreadsFirstCall test the 16 threads make the
// process's first call of the library together: they race Highway's choice
// of vector path and the cellular search's choice of its code.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <thread>
#include <vector>

#include "shadeops/shadeops.h"

namespace {

// The name of the ThreadsFirstCall test spells this number out, so the two change together.
constexpr int kThreads = 16;
// Whole vector groups and a remainder.
constexpr std::size_t kCount = 1031;

// One array per coordinate, as the batch functions take them. The doubles are for shadeops_worley
// and its grid form, whose positions are double.
struct Inputs {
    std::vector<float> x, y, z, w, angle, width;
    std::vector<double> cx, cy, cz;
};

// Made without the library: whole numbers over a power of two.
const Inputs& inputs() {
    // Built once, on first use. Both tests call inputs() before they start their threads, so the
    // threads do nothing but read it and need no lock.
    static const Inputs in = [] {
        Inputs in;
        std::vector<float>* axes[] = {&in.x, &in.y, &in.z, &in.w, &in.angle};
        // A different multiplier for each axis, so that the axes do not repeat one another. The
        // largest product, 1030 * 179424673, is about 1.8e11, so long has to be 64 bits wide.
        const long steps[] = {7919, 104729, 1299709, 15485863, 179424673};
        for (int a = 0; a < 5; ++a) {
            for (std::size_t i = 0; i < kCount; ++i) {
                // The remainder lies in 0 to 20010, so values run from -10005/128 to 10005/128,
                // about -78.2 to 78.2, and each is exact in float. For x at i = 1: (7919 - 10005)
                // / 128 = -16.296875.
                axes[a]->push_back(static_cast<float>(static_cast<long>(i) * steps[a] % 20011 - 10005) / 128.0f);
            }
        }
        // Widths cycle through 1/256 to 17/256 and are never zero.
        for (std::size_t i = 0; i < kCount; ++i) in.width.push_back(static_cast<float>(i % 17 + 1) / 256.0f);
        // Widening float to double is exact, so worley sees the same positions as the float
        // functions.
        in.cx.assign(in.x.begin(), in.x.end());
        in.cy.assign(in.y.begin(), in.y.end());
        in.cz.assign(in.z.begin(), in.z.end());
        return in;
    }();
    return in;
}

// The axes of the grids, the first elements of the inputs: at most kCount
// elements in all.
constexpr std::size_t nx = 21, ny = 7, nz = 3, nw = 2;

// Room for three interleaved channels.
struct Outputs {
    // The vectors start as zeros, and what a function does not write stays zero in every copy. So
    // whole buffers can be compared without knowing how much of them each function fills; the
    // largest grid, 21 * 7 * 3 * 2, fills 882 elements.
    std::vector<float> v[4] = {std::vector<float>(3 * kCount), std::vector<float>(3 * kCount),
                               std::vector<float>(3 * kCount), std::vector<float>(3 * kCount)};
    std::vector<double> d[2] = {std::vector<double>(kCount), std::vector<double>(kCount)};
    std::vector<std::uint32_t> id = std::vector<std::uint32_t>(kCount);
    int status = -100;
};

// Compares bytes and not values: a NaN equals the same NaN, and 0 differs from -0. That is
// stricter than ==, and fits element types without padding.
template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// Every buffer counts, even those the function has no use for, so a write into one of them by some
// threads would show as well.
bool same(const Outputs& a, const Outputs& b) {
    for (int k = 0; k < 4; ++k) {
        if (!same_bits(a.v[k], b.v[k])) return false;
    }
    return same_bits(a.d[0], b.d[0]) && same_bits(a.d[1], b.d[1]) && same_bits(a.id, b.id) && a.status == b.status;
}

// A plain function pointer is enough because the lambdas in the table capture nothing: the sizes
// they use are constants at namespace scope.
struct Function {
    const char* name;
    int (*call)(const Inputs&, Outputs&);
};
// Makes gtest print the name where it would otherwise print the bytes of two pointers.
void PrintTo(const Function& f, std::ostream* os) { *os << f.name; }

// A short name for the table below, where nearly every entry that is not a grid ends with it.
constexpr std::size_t n = kCount;

// Every batch function of the library, with every output it has: the
// position-array forms, the grid forms, the rows' forms and the fractal sums
// over every noise.
const Function kFunctions[] = {
    {"noise1", [](const Inputs& i, Outputs& o) { return shadeops_noise1(i.x.data(), o.v[0].data(), n); }},
    {"noise2", [](const Inputs& i, Outputs& o) { return shadeops_noise2(i.x.data(), i.y.data(), o.v[0].data(), n); }},
    {"noise3",
     [](const Inputs& i, Outputs& o) { return shadeops_noise3(i.x.data(), i.y.data(), i.z.data(), o.v[0].data(), n); }},
    {"noise4",
     [](const Inputs& i, Outputs& o) {
         return shadeops_noise4(i.x.data(), i.y.data(), i.z.data(), i.w.data(), o.v[0].data(), n);
     }},
    {"pnoise1", [](const Inputs& i, Outputs& o) { return shadeops_pnoise1(i.x.data(), 5, o.v[0].data(), n); }},
    {"pnoise2",
     [](const Inputs& i, Outputs& o) { return shadeops_pnoise2(i.x.data(), i.y.data(), 5, 7, o.v[0].data(), n); }},
    {"pnoise3",
     [](const Inputs& i, Outputs& o) {
         // The periods follow the order of the axes: 5 for x, 7 for y, 3 for z.
         return shadeops_pnoise3(i.x.data(), i.y.data(), i.z.data(), 5, 7, 3, o.v[0].data(), n);
     }},
    {"pnoise4",
     [](const Inputs& i, Outputs& o) {
         return shadeops_pnoise4(i.x.data(), i.y.data(), i.z.data(), i.w.data(), 5, 7, 3, 4, o.v[0].data(), n);
     }},
    {"snoise1", [](const Inputs& i, Outputs& o) { return shadeops_snoise1(i.x.data(), o.v[0].data(), n); }},
    {"snoise2", [](const Inputs& i, Outputs& o) { return shadeops_snoise2(i.x.data(), i.y.data(), o.v[0].data(), n); }},
    {"snoise3",
     [](const Inputs& i, Outputs& o) { return shadeops_snoise3(i.x.data(), i.y.data(), i.z.data(), o.v[0].data(), n); }},
    {"snoise4",
     [](const Inputs& i, Outputs& o) {
         return shadeops_snoise4(i.x.data(), i.y.data(), i.z.data(), i.w.data(), o.v[0].data(), n);
     }},
    {"worley",
     [](const Inputs& i, Outputs& o) {
         // The one function family here with double outputs and integer ids, for which Outputs has
         // d and id.
         return shadeops_worley(i.cx.data(), i.cy.data(), i.cz.data(), o.d[0].data(), o.d[1].data(), o.id.data(), n);
     }},
    {"srdnoise2",
     [](const Inputs& i, Outputs& o) {
         // One angle per point here; the grid form further down takes a single angle for the whole
         // grid.
         return shadeops_srdnoise2(i.x.data(), i.y.data(), i.angle.data(), o.v[0].data(), o.v[1].data(), o.v[2].data(),
                                   n);
     }},
    {"srdnoise3",
     [](const Inputs& i, Outputs& o) {
         return shadeops_srdnoise3(i.x.data(), i.y.data(), i.z.data(), i.angle.data(), o.v[0].data(), o.v[1].data(),
                                   o.v[2].data(), o.v[3].data(), n);
     }},

    {"noise2_grid",
     [](const Inputs& i, Outputs& o) { return shadeops_noise2_grid(i.x.data(), nx, i.y.data(), ny, o.v[0].data()); }},
    {"noise3_grid",
     [](const Inputs& i, Outputs& o) {
         // A grid takes the lengths of its axes and no total count; it gives 21 * 7 * 3 = 441
         // results.
         return shadeops_noise3_grid(i.x.data(), nx, i.y.data(), ny, i.z.data(), nz, o.v[0].data());
     }},
    {"noise4_grid",
     [](const Inputs& i, Outputs& o) {
         // The largest of the grids, 882 results, still within the kCount elements that the other
         // buffers are sized for.
         return shadeops_noise4_grid(i.x.data(), nx, i.y.data(), ny, i.z.data(), nz, i.w.data(), nw, o.v[0].data());
     }},
    {"pnoise2_grid",
     [](const Inputs& i, Outputs& o) {
         return shadeops_pnoise2_grid(i.x.data(), nx, i.y.data(), ny, 5, 7, o.v[0].data());
     }},
    {"pnoise3_grid",
     [](const Inputs& i, Outputs& o) {
         return shadeops_pnoise3_grid(i.x.data(), nx, i.y.data(), ny, i.z.data(), nz, 5, 7, 3, o.v[0].data());
     }},
    {"pnoise4_grid",
     [](const Inputs& i, Outputs& o) {
         return shadeops_pnoise4_grid(i.x.data(), nx, i.y.data(), ny, i.z.data(), nz, i.w.data(), nw, 5, 7, 3, 4,
                                      o.v[0].data());
     }},
    {"snoise2_grid",
     [](const Inputs& i, Outputs& o) { return shadeops_snoise2_grid(i.x.data(), nx, i.y.data(), ny, o.v[0].data()); }},
    {"snoise3_grid",
     [](const Inputs& i, Outputs& o) {
         return shadeops_snoise3_grid(i.x.data(), nx, i.y.data(), ny, i.z.data(), nz, o.v[0].data());
     }},
    {"snoise4_grid",
     [](const Inputs& i, Outputs& o) {
         return shadeops_snoise4_grid(i.x.data(), nx, i.y.data(), ny, i.z.data(), nz, i.w.data(), nw, o.v[0].data());
     }},
    {"worley_grid",
     [](const Inputs& i, Outputs& o) {
         return shadeops_worley_grid(i.cx.data(), nx, i.cy.data(), ny, i.cz.data(), nz, o.d[0].data(), o.d[1].data(),
                                     o.id.data());
     }},
    {"srdnoise2_grid",
     [](const Inputs& i, Outputs& o) {
         // i.angle[0] is passed by value, -78.1640625 for all points of the grid.
         return shadeops_srdnoise2_grid(i.x.data(), nx, i.y.data(), ny, i.angle[0], o.v[0].data(), o.v[1].data(),
                                        o.v[2].data());
     }},
    {"srdnoise3_grid",
     [](const Inputs& i, Outputs& o) {
         return shadeops_srdnoise3_grid(i.x.data(), nx, i.y.data(), ny, i.z.data(), nz, i.angle[0], o.v[0].data(),
                                        o.v[1].data(), o.v[2].data(), o.v[3].data());
     }},

    // The rows' forms: three channels of the classic noise, one of simplex.
    {"improvednoise1",
     [](const Inputs& i, Outputs& o) { return shadeops_improvednoise1(i.x.data(), 3, o.v[0].data(), n); }},
    {"improvednoise2",
     [](const Inputs& i, Outputs& o) { return shadeops_improvednoise2(i.x.data(), i.y.data(), 3, o.v[0].data(), n); }},
    {"improvednoise3",
     [](const Inputs& i, Outputs& o) {
         // Three channels for each of n points fill all 3 * kCount floats of the buffer exactly,
         // so more channels would need larger Outputs.
         return shadeops_improvednoise3(i.x.data(), i.y.data(), i.z.data(), 3, o.v[0].data(), n);
     }},
    {"improvednoise4",
     [](const Inputs& i, Outputs& o) {
         return shadeops_improvednoise4(i.x.data(), i.y.data(), i.z.data(), i.w.data(), 3, o.v[0].data(), n);
     }},
    {"simplexnoise1",
     [](const Inputs& i, Outputs& o) { return shadeops_simplexnoise1(i.x.data(), 1, o.v[0].data(), n); }},
    {"simplexnoise2",
     [](const Inputs& i, Outputs& o) { return shadeops_simplexnoise2(i.x.data(), i.y.data(), 1, o.v[0].data(), n); }},
    {"simplexnoise3",
     [](const Inputs& i, Outputs& o) {
         return shadeops_simplexnoise3(i.x.data(), i.y.data(), i.z.data(), 1, o.v[0].data(), n);
     }},
    {"simplexnoise4",
     [](const Inputs& i, Outputs& o) {
         return shadeops_simplexnoise4(i.x.data(), i.y.data(), i.z.data(), i.w.data(), 1, o.v[0].data(), n);
     }},
    {"cellularnoise",
     [](const Inputs& i, Outputs& o) {
         // All three outputs are float arrays, so this uses v where worley uses d and id.
         return shadeops_cellularnoise(i.x.data(), i.y.data(), i.z.data(), o.v[0].data(), o.v[1].data(),
                                       o.v[2].data(), n);
     }},

    // The fractal sums over each noise, filtered or not, one periodic.
    {"fractal_improvednoise_fbm_periodic",
     [](const Inputs& i, Outputs& o) {
         // Not const like the other parameter sets, since the periods are set after the defaults.
         // p is local to the call, so threads share no parameters.
         shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_FBM, SHADEOPS_IMPROVEDNOISE);
         p.period[0] = 3, p.period[1] = 4, p.period[2] = 5;
         // The two null pointers are in the places where other entries pass angles and filter
         // widths.
         return shadeops_fractal(&p, i.x.data(), i.y.data(), i.z.data(), nullptr, nullptr, o.v[0].data(), n);
     }},
    {"fractal_simplexnoise_ridged",
     [](const Inputs& i, Outputs& o) {
         const shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_RIDGED, SHADEOPS_SIMPLEXNOISE);
         // Filtered: the widths are given per point, while the angles stay null because this noise
         // takes none.
         return shadeops_fractal(&p, i.x.data(), i.y.data(), i.z.data(), nullptr, i.width.data(), o.v[0].data(), n);
     }},
    {"fractal_srdnoise_turbulence",
     [](const Inputs& i, Outputs& o) {
         const shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_TURBULENCE, SHADEOPS_SRDNOISE);
         // The entry that passes both arrays, as srdnoise is the noise with an angle.
         return shadeops_fractal(&p, i.x.data(), i.y.data(), i.z.data(), i.angle.data(), i.width.data(),
                                 o.v[0].data(), n);
     }},
    {"fractal_cellularnoise_edges",
     [](const Inputs& i, Outputs& o) {
         const shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_EDGES, SHADEOPS_CELLULARNOISE);
         return shadeops_fractal(&p, i.x.data(), i.y.data(), i.z.data(), nullptr, nullptr, o.v[0].data(), n);
     }},
    {"fractal_grid_improvednoise_warp",
     [](const Inputs& i, Outputs& o) {
         const shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_WARP, SHADEOPS_IMPROVEDNOISE);
         // The grid form takes the angle by value, 0 here, and the width by pointer; the entry
         // after this one passes null for it.
         return shadeops_fractal_grid(&p, i.x.data(), nx, i.y.data(), ny, i.z.data(), nz, 0.0f, &i.width[0],
                                      o.v[0].data());
     }},
    {"fractal_grid_cellularnoise_fbm",
     [](const Inputs& i, Outputs& o) {
         const shadeops_fractal_params p = shadeops_fractal_defaults(SHADEOPS_FBM, SHADEOPS_CELLULARNOISE);
         return shadeops_fractal_grid(&p, i.x.data(), nx, i.y.data(), ny, i.z.data(), nz, 0.0f, nullptr,
                                      o.v[0].data());
     }},

    // The rows' grid forms.
    {"improvednoise3_grid",
     [](const Inputs& i, Outputs& o) {
         // 441 grid points with three channels each give 1323 floats.
         return shadeops_improvednoise3_grid(i.x.data(), nx, i.y.data(), ny, i.z.data(), nz, 3, o.v[0].data());
     }},
    {"simplexnoise4_grid",
     [](const Inputs& i, Outputs& o) {
         return shadeops_simplexnoise4_grid(i.x.data(), nx, i.y.data(), ny, i.z.data(), nz, i.w.data(), nw, 1,
                                            o.v[0].data());
     }},
    {"cellularnoise_grid",
     [](const Inputs& i, Outputs& o) {
         return shadeops_cellularnoise_grid(i.x.data(), nx, i.y.data(), ny, i.z.data(), nz, o.v[0].data(),
                                            o.v[1].data(), o.v[2].data());
     }},
};

// Starts kThreads threads that each run body(t) once all of them are running.
void at_once(const std::function<void(int)>& body) {
    // A starting gate: each thread counts itself off and then waits for zero, so no body begins
    // while a thread is still being created. Without it the first threads could be done before the
    // last exist, and nothing would race.
    std::atomic<int> not_started{kThreads};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it. The rest is captured by reference
        // and lives until the joins below.
        threads.emplace_back([&, t] {
            not_started.fetch_sub(1);
            while (not_started.load() > 0) std::this_thread::yield();
            // An exception that left body would end the whole process, since nothing in the thread
            // catches it.
            body(t);
        });
    }
    // Joining before the return keeps the captured locals alive and makes what the threads wrote
    // visible to the caller without further locking.
    for (std::thread& thread : threads) thread.join();
}

class ThreadsFirstCall : public testing::TestWithParam<Function> {};

// The threads must run before the single call that serves as the measure. The other way round, the
// main thread would make the first call and the race this test is for would be over.
TEST_P(ThreadsFirstCall, SixteenThreadsGetTheResultOfOneCall) {
    const Function f = GetParam();
    const Inputs& in = inputs();
    // Sized before the threads start, so that each writes to its own element and the vector never
    // grows meanwhile.
    std::vector<Outputs> got(kThreads);
    at_once([&](int t) { got[t].status = f.call(in, got[t]); });
    Outputs alone;
    alone.status = f.call(in, alone);
    // same also compares the status, so once this one is OK, every thread's call has to be OK too.
    ASSERT_EQ(alone.status, SHADEOPS_OK);
    for (int t = 0; t < kThreads; ++t) EXPECT_TRUE(same(got[t], alone)) << "thread " << t;
}

// The prefix is empty and each test is named after its function, so names in kFunctions must be
// unique and use letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(, ThreadsFirstCall, testing::ValuesIn(kFunctions),
                         [](const testing::TestParamInfo<Function>& info) { return std::string(info.param.name); });

// Each thread calls every function in its own order, so that different
// functions run at once, twice over.
TEST(Threads, EveryFunctionAtOnceOnSharedInputsGetsTheResultsOfOneThread) {
    const Inputs& in = inputs();
    constexpr std::size_t kFunctionCount = std::size(kFunctions);
    std::vector<Outputs> expected(kFunctionCount);
    // The expected results come first, from one thread, so the first call of the library is over
    // before the threads start; that race is left to ThreadsFirstCall.
    for (std::size_t f = 0; f < kFunctionCount; ++f) expected[f].status = kFunctions[f].call(in, expected[f]);
    // A full set of outputs per thread: the threads share the inputs and the function table, never
    // an output buffer.
    std::vector<std::vector<Outputs>> got(kThreads, std::vector<Outputs>(kFunctionCount));
    // Each thread counts in its own element, and the counts are read after the join, so they need
    // not be atomic.
    std::vector<int> mismatches(kThreads, 0);
    at_once([&](int t) {
        // Thread t begins at function t and wraps round: thread 3 runs 3, 4 and so on to the last,
        // then 0, 1, 2, and the same again. The table has more entries than there are threads, so
        // no two begin at the same function.
        for (std::size_t k = 0; k < 2 * kFunctionCount; ++k) {
            const std::size_t f = (static_cast<std::size_t>(t) + k) % kFunctionCount;
            Outputs& out = got[t][f];
            out.status = kFunctions[f].call(in, out);
            // Compared right after the call, because the second round overwrites the buffers of
            // the first and a check after the join would see the second alone.
            if (!same(out, expected[f])) ++mismatches[t];
        }
    });
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(mismatches[t], 0) << "thread " << t;
}

}  // namespace
