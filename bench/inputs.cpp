/*
 * Makes the random inputs the benchmarks share, all from [-100, 100). Each set is built on the
 * first call and kept until the process ends, so the pointers handed out stay valid between
 * benchmarks.
 */
#include "inputs.h"

#include <vector>

#include "support/samples.h"

namespace bench {

const float* values() {
    static const std::vector<float> all = [] {
        testing_support::Samples samples(8);
        std::vector<float> v(kInputCount * kValuesPerInput);
        for (float& x : v) x = samples.uniform(-100.0f, 100.0f);
        return v;
    }();
    return all.data();
}

const Points& random_points() {
    static const Points all = [] {
        testing_support::Samples samples(18);
        Points p;
        for (auto& a : p.axis) {
            a.resize(kPointCount);
            for (float& v : a) v = samples.uniform(-100.0f, 100.0f);
        }
        return p;
    }();
    return all;
}

}  // namespace bench
