// The 44 rows of the four noise plug-ins beside the library calls that
// compute them over arrays: a row's entry point called for one element, and
// the library's form for many.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/frame.h"
#include "host/plugin.h"

namespace results {

struct RowForm {
    std::string plugin;  // "latticeops"
    std::string call;    // "color improvednoise(point)"
    int inputs = 0;      // the argument singles read, in slot order
    // The singles the entry point writes, as (slot, component), in the order
    // the library form gives them.
    std::vector<std::pair<int, int>> outputs;
    // The library form for n elements: in[a] the n values of input single a,
    // out the n * outputs.size() singles, each element's together. With one
    // output, out may be in[0].
    std::function<int(const float* const* in, float* out, std::size_t n)> library;
};

// Built once; the references stay valid.
const std::vector<RowForm>& row_forms();
// The form of the row with this call text; throws host::Error for none.
const RowForm& row_form(const std::string& call);

// A row's entry point called for one element at a time, through the
// plug-in's table as a renderer calls it.
class RowEntry {
public:
    // Throws host::Error when the plug-in lacks the row.
    RowEntry(const host::Plugin& plugin, const RowForm& form);
    // Writes the form's outputs for the arguments, form.inputs singles.
    void call(const float* arguments, float* outputs);

private:
    const RowForm& form_;
    shadeop_fn entry_;
    std::unique_ptr<host::Frame> frame_;
};

}  // namespace results
