/*
 * Builds a table that pairs the text of each noise row with the inputs it reads, the slots it
 * writes and a library call that computes the same singles over arrays. The add functions fill the
 * table family by family. RowEntry takes one form, finds the matching row in a plug-in and calls
 * it for a single element, then uses the form's outputs to pick results from the frame in the
 * order the library call writes them.
 */
#include "row_forms.h"

#include "host/error.h"
#include "host/prototype.h"
#include "shadeops/shadeops.h"

namespace results {
namespace {

using In = const float* const*;

// Adds 16 forms, one for each result type and dimension. A point counts as three inputs, so dim 3
// takes "(point)" and dim 4 "(point, float)".
void add_channel_rows(std::vector<RowForm>& forms, const std::string& plugin, const std::string& family,
                      int (*rows)(int dim, In c, int channels, float* out, std::size_t n)) {
    static const char* const arguments[] = {"(float)", "(float, float)", "(point)", "(point, float)"};
    for (const char* result : {"float", "vector", "point", "color"}) {
        for (int dim = 1; dim <= 4; ++dim) {
            const int channels = std::string(result) == "float" ? 1 : 3;
            RowForm f;
            f.plugin = plugin;
            f.call = std::string(result) + " " + family + arguments[dim - 1];
            f.inputs = dim;
            for (int k = 0; k < channels; ++k) f.outputs.push_back({0, k});
            f.library = [=](In in, float* out, std::size_t n) { return rows(dim, in, channels, out, n); };
            forms.push_back(std::move(f));
        }
    }
}

// Taking the four functions as template arguments gives each family a plain function with one
// signature, which add_channel_rows can take as a pointer.
template <int (*F1)(const float*, int, float*, size_t), int (*F2)(const float*, const float*, int, float*, size_t),
          int (*F3)(const float*, const float*, const float*, int, float*, size_t),
          int (*F4)(const float*, const float*, const float*, const float*, int, float*, size_t)>
int channel_rows(int dim, In c, int channels, float* out, std::size_t n) {
    switch (dim) {
        case 1: return F1(c[0], channels, out, n);
        case 2: return F2(c[0], c[1], channels, out, n);
        case 3: return F3(c[0], c[1], c[2], channels, out, n);
        default: return F4(c[0], c[1], c[2], c[3], channels, out, n);
    }
}

// Separate output arrays, each element's singles then put together; with
// one output the library writes out itself.
int gathered(std::size_t count, float* out, std::size_t n, const std::function<int(float* const*)>& call) {
    if (count == 1) {
        float* const one[] = {out};
        return call(one);
    }
    // Two outputs over three elements arrive as a0 a1 a2 and b0 b1 b2 and leave as a0 b0 a1 b1 a2
    // b2.
    std::vector<std::vector<float>> arrays(count, std::vector<float>(n));
    std::vector<float*> pointers;
    for (auto& a : arrays) pointers.push_back(a.data());
    // The copy below runs whatever the status, so the caller must check it before using out.
    const int status = call(pointers.data());
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t k = 0; k < count; ++k) out[i * count + k] = arrays[k][i];
    }
    return status;
}

// F1 as the result, or the first 1 to 3 of F1, F2 and the identifier in the
// argument slots after the position (two floats, z = 0, or a point).
void add_cellular_rows(std::vector<RowForm>& forms) {
    for (bool point : {false, true}) {
        for (int results = 0; results <= 3; ++results) {
            RowForm f;
            f.plugin = "featureops";
            f.inputs = point ? 3 : 2;
            f.call = std::string(results ? "void" : "float") + " cellularnoise" + (point ? "(point" : "(float, float");
            for (int k = 0; k < results; ++k) f.call += ", float";
            f.call += ")";
            if (results == 0) f.outputs.push_back({0, 0});
            // The position fills slot 1 as a point, or slots 1 and 2 as two floats, so these
            // outputs start at slot 2 or 3.
            for (int k = 0; k < results; ++k) f.outputs.push_back({(point ? 2 : 3) + k, 0});
            const std::size_t count = f.outputs.size();
            f.library = [=](In in, float* out, std::size_t n) {
                // The two-float rows need n readable zeros for z; they live until gathered
                // returns.
                const std::vector<float> zeros(point ? 0 : n, 0.0f);
                const float* z = point ? in[2] : zeros.data();
                return gathered(count, out, n, [&](float* const* o) {
                    // o holds only count pointers, so o[1] and o[2] are read only when they exist;
                    // null stands for an output not asked for.
                    return shadeops_cellularnoise(in[0], in[1], z, o[0], count > 1 ? o[1] : nullptr,
                                                  count > 2 ? o[2] : nullptr, n);
                });
            };
            forms.push_back(std::move(f));
        }
    }
}

// (x, y, angle) or (point, angle), with the derivatives in the argument
// slots after the angle.
void add_rotating_rows(std::vector<RowForm>& forms) {
    for (int dim : {2, 3}) {
        for (bool derivatives : {false, true}) {
            RowForm f;
            f.plugin = "swirlops";
            f.inputs = dim + 1;
            f.call = dim == 2 ? "float srdnoise(float, float, float" : "float srdnoise(point, float";
            if (derivatives) f.call += dim == 2 ? ", float, float" : ", float, float, float";
            f.call += ")";
            f.outputs.push_back({0, 0});
            // x, y and the angle take slots 1 to 3, a point and the angle slots 1 and 2, so
            // derivatives start at slot 4 or 3.
            for (int a = 0; derivatives && a < dim; ++a) f.outputs.push_back({(dim == 2 ? 4 : 3) + a, 0});
            const std::size_t count = f.outputs.size();
            f.library = [=](In in, float* out, std::size_t n) {
                return gathered(count, out, n, [&](float* const* o) {
                    // Without derivatives o has a single entry, so o[k] must not be read.
                    const auto d = [&](int k) { return derivatives ? o[k] : nullptr; };
                    return dim == 2 ? shadeops_srdnoise2(in[0], in[1], in[2], o[0], d(1), d(2), n)
                                    : shadeops_srdnoise3(in[0], in[1], in[2], in[3], o[0], d(1), d(2), d(3), n);
                });
            };
            forms.push_back(std::move(f));
        }
    }
}

}  // namespace

// Gives 16 + 16 + 8 + 4 forms. Their order sets the seeds in library_subjects, so a new form
// belongs at the end if existing inputs are to stay the same.
static std::vector<RowForm> all_forms() {
    std::vector<RowForm> forms;
    add_channel_rows(forms, "latticeops", "improvednoise",
                     channel_rows<shadeops_improvednoise1, shadeops_improvednoise2, shadeops_improvednoise3,
                                  shadeops_improvednoise4>);
    add_channel_rows(forms, "trigridops", "simplexnoise",
                     channel_rows<shadeops_simplexnoise1, shadeops_simplexnoise2, shadeops_simplexnoise3,
                                  shadeops_simplexnoise4>);
    add_cellular_rows(forms);
    add_rotating_rows(forms);
    return forms;
}

const std::vector<RowForm>& row_forms() {
    static const std::vector<RowForm> forms = all_forms();
    return forms;
}

const RowForm& row_form(const std::string& call) {
    for (const RowForm& f : row_forms()) {
        if (f.call == call) return f;
    }
    throw host::Error("no row form for " + call);
}

// The form is kept by reference and must outlive this object.
RowEntry::RowEntry(const host::Plugin& plugin, const RowForm& form) : form_(form) {
    const host::Row& row = plugin.match(host::parse_prototype(form.call));
    if (!row.prototype || !row.entry) throw host::Error(plugin.path() + " lacks the row " + form.call);
    entry_ = row.entry;
    frame_ = std::make_unique<host::Frame>(*row.prototype);
}

void RowEntry::call(const float* arguments, float* outputs) {
    host::Frame& frame = *frame_;
    int next = 0;
    for (int s = 1; s < frame.slot_count(); ++s) {
        for (int k = 0; k < frame.width(s); ++k) {
            // Slots past the inputs are the ones the row writes, and they get the guard afresh on
            // each call. For "void cellularnoise(point, float, float)" slot 1 takes the three
            // arguments and slots 2 and 3 the guard.
            frame.slot(s)[k] = next < form_.inputs ? arguments[next++] : __builtin_bit_cast(float, host::Frame::kGuard);
        }
    }
    frame.call(entry_);
    for (const auto& [slot, component] : form_.outputs) *outputs++ = frame.slot(slot)[component];
}

}  // namespace results
