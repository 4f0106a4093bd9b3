/*
 * Draws the shared inputs once, on the first call of values(); later calls return a pointer to the
 * same storage.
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

}  // namespace bench
