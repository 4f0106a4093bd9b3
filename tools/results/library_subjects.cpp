/*
 * Builds subjects that compute the same results in two ways over the same pinned inputs. The
 * reference of a row subject calls the plug-in's entry point element by element, while its library
 * form takes one array per input. Grid subjects are appended after the row subjects.
 */
#include "library_subjects.h"

#include <cstdint>

#include "host/error.h"
#include "pinned_results.h"
#include "row_forms.h"

namespace results {

const host::Plugin& plugin_named(const std::vector<host::Plugin>& plugins, const std::string& name) {
    for (const host::Plugin& p : plugins) {
        const std::string& path = p.path();
        // Without a slash, npos + 1 wraps to 0 and the whole path is compared.
        if (path.substr(path.find_last_of('/') + 1) == name + ".so") return p;
    }
    throw host::Error("the plug-in " + name + " is not among those given");
}

// Each step takes off the nearest single and passes on what is left: 1 + 2^-30 gives 1, 2^-30 and
// 0.
void put_double(double d, std::vector<float>& to) {
    const float high = static_cast<float>(d);
    const double rest = d - static_cast<double>(high);
    const float middle = static_cast<float>(rest);
    to.push_back(high);
    to.push_back(middle);
    to.push_back(static_cast<float>(rest - static_cast<double>(middle)));
}

void put_identifier(std::uint32_t id, std::vector<float>& to) {
    // A single holds every integer up to 2^24, so neither half is rounded: 0x12345678 gives 4660
    // and 22136.
    to.push_back(static_cast<float>(id >> 16));
    to.push_back(static_cast<float>(id & 0xffffu));
}

std::vector<LibrarySubject> library_subjects(const std::vector<host::Plugin>& plugins) {
    std::vector<LibrarySubject> subjects;
    std::uint64_t seed = 2200;
    for (const RowForm& form : row_forms()) {
        LibrarySubject s;
        s.name = "row " + form.plugin + " " + form.call;
        // Seeds follow the order of row_forms(), so inserting a form changes the inputs of those
        // after it.
        s.inputs = pinned_inputs(form.inputs, seed++);
        s.per = form.outputs.size();
        const host::Plugin& plugin = plugin_named(plugins, form.plugin);
        const auto inputs = s.inputs;
        const std::size_t per = s.per;
        // The plug-in is held by reference, so the caller's vector must outlive the subjects; the
        // form lives in a static table.
        s.reference = [&plugin, &form, inputs, per] {
            RowEntry entry(plugin, form);
            std::vector<float> out(inputs.size() * per);
            for (std::size_t i = 0; i < inputs.size(); ++i) entry.call(inputs[i].data(), &out[i * per]);
            return out;
        };
        s.library = [&form, inputs, per] {
            std::vector<std::vector<float>> axis(form.inputs);
            for (const auto& element : inputs) {
                for (int a = 0; a < form.inputs; ++a) axis[a].push_back(element[a]);
            }
            std::vector<const float*> in;
            for (const auto& a : axis) in.push_back(a.data());
            std::vector<float> out(inputs.size() * per);
            if (form.library(in.data(), out.data(), inputs.size()) != 0) throw host::Error("the library refused " + form.call);
            return out;
        };
        subjects.push_back(std::move(s));
    }
    for (LibrarySubject& s : grid_subjects(plugins)) subjects.push_back(std::move(s));
    return subjects;
}

}  // namespace results
