/*
 * Turns a caller's fractal descriptor into a checked Form and works out the periods of a periodic
 * sum's octaves. read checks its own copy and writes the form as it goes, so after a nonzero
 * status the form may be partly filled. octave_periods relies on the whole lacunarity that read
 * demands of periodic forms.
 */
#include "fractal_form.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "status.h"

namespace fractal_form {

shadeops_fractal_params copy_of(const shadeops_fractal_params& params) {
    shadeops_fractal_params copy{};
    // The smaller size bounds the copy: a shorter descriptor leaves zeros in the missing tail, a
    // longer one is cut at this struct's end.
    std::memcpy(&copy, &params, std::min(params.size, sizeof copy));
    return copy;
}

// The checks in their order: the descriptor's size, the pair, a period on a
// sum that takes none, the periods, the lacunarity and gain.
int read(const shadeops_fractal_params& caller, bool filtered, Form& form) {
    if (caller.size < offsetof(shadeops_fractal_params, amount) + sizeof caller.amount) return SHADEOPS_BAD_PARAMETER;
    const shadeops_fractal_params p = copy_of(caller);
    if (p.kind < SHADEOPS_FBM || p.kind > SHADEOPS_EDGES || p.noise < SHADEOPS_IMPROVEDNOISE ||
        p.noise > SHADEOPS_CELLULARNOISE) {
        return SHADEOPS_UNKNOWN_FORM;
    }
    form.kind = static_cast<fractal::Kind>(p.kind);
    if (!fractal::form_of(form.kind, static_cast<fractal::Noise>(p.noise), form.sum.form)) return SHADEOPS_UNKNOWN_FORM;
    form.periodic = p.period[0] != 0 || p.period[1] != 0 || p.period[2] != 0;
    if (form.periodic) {
        if (p.noise != SHADEOPS_IMPROVEDNOISE || p.kind == SHADEOPS_WARP) return SHADEOPS_UNKNOWN_FORM;
        if (const int s = status::periods({p.period[0], p.period[1], p.period[2]})) return s;
    }
    if (!std::isfinite(p.lacunarity) || !std::isfinite(p.gain)) return SHADEOPS_BAD_PARAMETER;
    // A fraction would break the integer periods: 3 * 2.5 is 7.5.
    if (form.periodic && !(p.lacunarity >= 2 && p.lacunarity == std::floor(p.lacunarity))) {
        return SHADEOPS_BAD_PARAMETER;
    }
    form.sum.octaves = p.octaves;
    form.sum.lacunarity = p.lacunarity;
    form.sum.gain = p.gain;
    form.sum.offset = p.offset;
    form.sum.filtered = filtered;
    form.amount = p.amount;
    std::copy(p.period, p.period + 3, form.period);
    return SHADEOPS_OK;
}

bool octave_periods(const Form& form, int k, int (&period)[3]) {
    // A lacunarity of 2^31 or more passes the largest period at once.
    const auto lacunarity = static_cast<std::int64_t>(std::min(double(form.sum.lacunarity), 0x1p31));
    bool any = false;
    for (int a = 0; a < 3; ++a) {
        std::int64_t p = form.period[a];
        // Stopping once p passes INT_MAX keeps the product below 2^62: period 1000 with lacunarity
        // 1024 gives 1024000, 1048576000, then a value over the limit, so at k = 3 the axis takes
        // 256.
        for (int i = 0; i < k && p <= INT_MAX; ++i) p *= lacunarity;
        any = any || p <= INT_MAX;
        period[a] = p <= INT_MAX ? static_cast<int>(p) : 256;
    }
    return any;
}

}  // namespace fractal_form
