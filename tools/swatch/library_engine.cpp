/*
 * Computes noise through libshadeops grid functions, one row of pixels per call. The LibraryEngine
 * constructor settles the coordinate count and the written slots, and throws for a call that
 * compute has no branch for. compute then fills one buffer per slot, which output and stride let a
 * caller walk. library_rows ties this together: it takes row numbers from a shared counter,
 * computes each row and copies the wanted singles into that row's own stretch of the output, so
 * calls sharing the counter never work on the same row.
 */
#include "library_engine.h"

#include "host/error.h"
#include "shadeops/shadeops.h"

namespace swatch {
namespace {

bool is_channel_family(const std::string& family) { return family == "improvednoise" || family == "simplexnoise"; }

// The grid form of a channel family at coordinates of which the first, x,
// holds n values and the others one each; 1-D is the array form.
int channel_grid(bool improved, int dim, const float* x, std::size_t n, const float* c, int channels, float* out) {
    // c is indexed by coordinate number; c[0] goes unread because x supplies the first axis.
    if (dim == 1) return (improved ? shadeops_improvednoise1 : shadeops_simplexnoise1)(x, channels, out, n);
    if (dim == 2) return (improved ? shadeops_improvednoise2_grid : shadeops_simplexnoise2_grid)(x, n, &c[1], 1,
                                                                                               channels, out);
    if (dim == 3) {
        return (improved ? shadeops_improvednoise3_grid : shadeops_simplexnoise3_grid)(x, n, &c[1], 1, &c[2], 1,
                                                                                     channels, out);
    }
    return (improved ? shadeops_improvednoise4_grid : shadeops_simplexnoise4_grid)(x, n, &c[1], 1, &c[2], 1, &c[3], 1,
                                                                                 channels, out);
}

// Turns a failed status into an exception. In library_rows it leaves the loop before that row is
// counted as finished.
void check(int status) {
    if (status != SHADEOPS_OK) throw host::Error(std::string("libshadeops: ") + shadeops_status_string(status));
}

}  // namespace

std::string LibraryEngine::rows() {
    return "every row of improvednoise, simplexnoise, cellularnoise and srdnoise";
}

LibraryEngine::LibraryEngine(const Binding& binding) : family_(binding.plugin().family()) {
    const host::Prototype& p = binding.prototype();
    const int inputs = static_cast<int>(binding.inputs().size());
    // Three inputs of which one is trailing leave 2 coordinates.
    coordinates_ = inputs - static_cast<int>(binding.profile().trailing_inputs.size());
    channels_ = host::type_width(p.result);
    for (int s : binding.outputs()) {
        if (s != 0) written_.push_back(s);
    }
    // These conditions mirror the branches of compute, so widen both together. The channel
    // families have no way to fill written arguments, and srdnoise needs exactly one trailing
    // input, which compute reads as value(coordinates_).
    const bool known = (is_channel_family(family_) && coordinates_ >= 1 && coordinates_ <= 4 && written_.empty()) ||
                       (family_ == "cellularnoise" && (coordinates_ == 2 || coordinates_ == 3)) ||
                       (family_ == "srdnoise" && (coordinates_ == 2 || coordinates_ == 3) && inputs == coordinates_ + 1);
    if (!known) {
        throw host::Error("the library engine cannot render " + binding.call_text() + "; it renders " + rows());
    }
    outputs_.resize(p.arguments.size() + 1);
}

void LibraryEngine::compute(const float* x, std::size_t n, const std::function<float(int)>& value) {
    // Coordinates the call lacks stay 0, so cellularnoise with two coordinates runs through the
    // three-axis grid at z = 0.
    float c[4] = {};
    for (int a = 1; a < coordinates_; ++a) c[a] = value(a);
    for (std::size_t s = 0; s < outputs_.size(); ++s) outputs_[s].resize(n * static_cast<std::size_t>(stride(int(s))));
    // k counts written slots, not slot numbers: with written_ holding 2 and 3, slot(0) is the
    // buffer of slot 2, and slot(2) is null because nothing third is written.
    const auto slot = [&](std::size_t k) { return k < written_.size() ? outputs_[written_[k]].data() : nullptr; };
    int status;
    if (is_channel_family(family_)) {
        status = channel_grid(family_ == "improvednoise", coordinates_, x, n, c, channels_, outputs_[0].data());
    } else if (family_ == "cellularnoise") {
        // F1 is the result, or F1, F2 and the identifier the written slots.
        float* f1 = written_.empty() ? outputs_[0].data() : slot(0);
        status = shadeops_cellularnoise_grid(x, n, &c[1], 1, &c[2], 1, f1, slot(1), slot(2));
    } else if (coordinates_ == 2) {
        status = shadeops_srdnoise2_grid(x, n, &c[1], 1, value(2), outputs_[0].data(), slot(0), slot(1));
    } else {
        status = shadeops_srdnoise3_grid(x, n, &c[1], 1, &c[2], 1, value(3), outputs_[0].data(), slot(0), slot(1),
                                         slot(2));
    }
    check(status);
}

// The pointer holds until the next compute, which may resize the buffer and overwrites its values.
const float* LibraryEngine::output(int slot, int component) const { return outputs_[slot].data() + component; }

int LibraryEngine::stride(int slot) const { return slot == 0 ? channels_ : 1; }

void library_rows(const Binding& binding, const LibraryRows& rows, std::atomic<int>& next,
                  std::atomic<int>& finished) {
    // compute writes into the engine's own buffers, so each call of library_rows needs an engine
    // to itself.
    LibraryEngine engine(binding);
    const std::vector<Input>& inputs = binding.inputs();
    std::vector<float> values(inputs.size(), 0.0f);
    // Works by pointer distance, so the inputs named in rows must point into this same binding's
    // list.
    const auto index_of = [&](const Input* in) { return static_cast<std::size_t>(in - inputs.data()); };
    for (const auto& [in, value] : rows.fixed) values[index_of(in)] = value;
    std::vector<float> x(rows.width);
    for (int i = 0; i < rows.width; ++i) x[i] = rows.x_at(i);
    const auto value_of = [&](const char* name) {
        const Input* in = binding.input(name);
        return in ? values[index_of(in)] : 0.0f;
    };
    const std::size_t per_pixel = rows.fractal ? 1 : rows.singles.size();
    // The atomic increment hands each row number to one caller. The counter ends above height,
    // since each caller takes one number too many before it stops.
    for (int j; (j = next++) < rows.height;) {
        if (rows.y) values[index_of(rows.y)] = rows.y_at(j);
        // Widened before multiplying so that large images don't overflow int. With width 100 and 2
        // singles, row 3 starts at 600.
        float* out = rows.values + std::size_t(j) * rows.width * per_pixel;
        if (rows.fractal) {
            const float y = value_of("y"), z = value_of("z");
            const float* width = rows.fractal->width ? &*rows.fractal->width : nullptr;
            check(shadeops_fractal_grid(&rows.fractal->params, x.data(), x.size(), &y, 1, &z, 1, value_of("angle"),
                                        width, out));
        } else {
            engine.compute(x.data(), x.size(), [&](int k) { return values[k]; });
            // Interleaves the slots pixel by pixel. In a result of stride 3, component 1 of pixel
            // 2 is float 2 * 3 + 1 = 7 of the buffer.
            for (int i = 0; i < rows.width; ++i) {
                for (const auto& [slot, component] : rows.singles) {
                    *out++ = engine.output(slot, component)[i * engine.stride(slot)];
                }
            }
        }
        ++finished;
    }
}

}  // namespace swatch
