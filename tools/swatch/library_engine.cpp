/*
 * Evaluates noise a row of pixels at a time through the batch functions of shadeops. The
 * constructor accepts only a binding listed in kSupported; compute then chooses the batch function
 * by the entry point's name and fills outputs_, which output exposes by slot. library_rows drives
 * this: each call owns its engine and input arrays, claims row numbers from a shared atomic
 * counter and writes into its own stretch of the common result buffer.
 */
#include "library_engine.h"

#include <cstdint>
#include <map>
#include <utility>

#include "host/error.h"
#include "shadeops/shadeops.h"

namespace swatch {
namespace {

// The rows, by family and entry point.
struct Supported {
    const char* family;
    const char* entry;
    const char* call;
};
// compute reports no unknown name: its last branch treats whatever is left as a three-dimensional
// srdnoise. An entry added here therefore needs its own branch there.
constexpr Supported kSupported[] = {
    {"improvednoise", "f_inoiseP", "float improvednoise(point)"},
    {"simplexnoise", "f_snoiseP", "float simplexnoise(point)"},
    {"cellularnoise", "f_worleyP", "float cellularnoise(point)"},
    {"cellularnoise", "worleyP_F", "void cellularnoise(point, float)"},
    {"cellularnoise", "worleyP_FF", "void cellularnoise(point, float, float)"},
    {"cellularnoise", "worleyP_FFF", "void cellularnoise(point, float, float, float)"},
    {"srdnoise", "f_srdnoise2", "float srdnoise(float, float, float)"},
    {"srdnoise", "fD_srdnoise2", "float srdnoise(float, float, float, float, float)"},
    {"srdnoise", "f_srdnoise3", "float srdnoise(point, float)"},
    {"srdnoise", "fD_srdnoise3", "float srdnoise(point, float, float, float, float)"},
};

// The adaptors' remap of a noise value, in single precision.
float remap(float n) { return (n + 1) * 0.5f; }

bool is(const std::string& entry, const char* name) { return entry == name; }

}  // namespace

std::string LibraryEngine::rows() {
    std::string text;
    for (const Supported& s : kSupported) text += (text.empty() ? "" : ", ") + std::string(s.call);
    return text;
}

LibraryEngine::LibraryEngine(const Binding& binding) : entry_(binding.prototype().name) {
    bool known = false;
    // Family and entry point must both match, so an equal entry name in another family is refused.
    for (const Supported& s : kSupported) known = known || (binding.plugin().family() == s.family && is(entry_, s.entry));
    if (!known) {
        throw host::Error("the library engine cannot render " + binding.call_text() + "; it renders " + rows());
    }
    // Slots 0 to 5 cover the highest index compute writes, the last derivative in slot 5.
    outputs_.resize(6);
}

void LibraryEngine::compute(const Inputs& in, std::size_t n) {
    for (auto& o : outputs_) o.resize(n);
    // Taken after the resize, which may move the storage.
    float* result = outputs_[0].data();
    if (is(entry_, "f_inoiseP") || is(entry_, "f_snoiseP")) {
        const auto noise = is(entry_, "f_inoiseP") ? shadeops_noise3 : shadeops_snoise3;
        noise(in(1, 0), in(1, 1), in(1, 2), result, n);
        // The remap takes -1 to 0, 0 to 0.5 and 1 to 1. The srdnoise branches store their results
        // without it.
        for (std::size_t i = 0; i < n; ++i) result[i] = remap(result[i]);
    } else if (entry_.rfind("worley", 0) == 0 || is(entry_, "f_worleyP")) {
        // The entry points widen the point to doubles and narrow the
        // distances and the identifier to singles, rounding to nearest.
        for (int a = 0; a < 3; ++a) {
            position_[a].resize(n);
            const float* p = in(1, a);
            for (std::size_t i = 0; i < n; ++i) position_[a][i] = p[i];
        }
        f1_.resize(n);
        f2_.resize(n);
        id_.resize(n);
        shadeops_worley(position_[0].data(), position_[1].data(), position_[2].data(), f1_.data(), f2_.data(),
                        id_.data(), n);
        // f_worleyP returns f1 as its result, slot 0. The void rows write through their arguments:
        // the point is slot 1, so f1, f2 and id go to slots 2, 3 and 4. All three are filled even
        // when the row has fewer outputs.
        const int first = is(entry_, "f_worleyP") ? 0 : 2;
        for (std::size_t i = 0; i < n; ++i) {
            outputs_[first][i] = static_cast<float>(f1_[i]);
            if (first) {
                outputs_[3][i] = static_cast<float>(f2_[i]);
                outputs_[4][i] = static_cast<float>(id_[i]);
            }
        }
    } else if (is(entry_, "f_srdnoise2") || is(entry_, "fD_srdnoise2")) {
        const bool derivatives = is(entry_, "fD_srdnoise2");
        // Three single inputs occupy slots 1 to 3, so the two derivatives begin at slot 4.
        shadeops_srdnoise2(in(1, 0), in(2, 0), in(3, 0), result, derivatives ? outputs_[4].data() : nullptr,
                           derivatives ? outputs_[5].data() : nullptr, n);
    } else {
        const bool derivatives = is(entry_, "fD_srdnoise3");
        // Here the point is one slot with three components and the other input is slot 2, which
        // leaves slots 3 to 5 for the derivatives.
        shadeops_srdnoise3(in(1, 0), in(1, 1), in(1, 2), in(2, 0), result, derivatives ? outputs_[3].data() : nullptr,
                           derivatives ? outputs_[4].data() : nullptr, derivatives ? outputs_[5].data() : nullptr, n);
    }
}

const float* LibraryEngine::output(int slot) const { return outputs_[slot].data(); }

void library_rows(const Binding& binding, const LibraryRows& rows, std::atomic<int>& next,
                  std::atomic<int>& finished) {
    LibraryEngine engine(binding);
    std::map<std::pair<int, int>, std::vector<float>> values;
    // Later steps overwrite earlier ones: zeros first, then the fixed values, then x, and y anew
    // for each row.
    for (const Input& in : binding.inputs()) values[{in.slot, in.component}].assign(rows.width, 0.0f);
    for (const auto& [in, value] : rows.fixed) values[{in->slot, in->component}].assign(rows.width, value);
    if (rows.x) {
        std::vector<float>& x = values[{rows.x->slot, rows.x->component}];
        for (int i = 0; i < rows.width; ++i) x[i] = rows.x_at(i);
    }
    // at throws for a slot and component that nothing above has filled, where operator[] would
    // quietly add an empty array.
    const auto in = [&](int slot, int component) { return values.at({slot, component}).data(); };
    const std::size_t per_pixel = rows.singles.size();
    // Reading and raising next is one atomic step, so no two threads get the same row. Each thread
    // raises it once more as it stops, so next can end above height.
    for (int j; (j = next++) < rows.height;) {
        if (rows.y) values[{rows.y->slot, rows.y->component}].assign(rows.width, rows.y_at(j));
        engine.compute(in, rows.width);
        // Rows occupy separate ranges, so the writes need no lock. With width 4 and two singles,
        // row 3 starts at float 24.
        float* out = rows.values + std::size_t(j) * rows.width * per_pixel;
        for (int i = 0; i < rows.width; ++i) {
            for (const auto& single : rows.singles) *out++ = engine.output(single.first)[i];
        }
        // Raised after the row's values are stored: finished counts completed rows, next only
        // claimed ones.
        ++finished;
    }
}

}  // namespace swatch
