// A fractal descriptor read and checked: the sum the core computes, warp's
// displacement and the periods of a periodic sum.
#pragma once

#include "fractal/fractal_sum.h"
#include "shadeops/fractal.h"

namespace fractal_form {

struct Form {
    fractal::Kind kind;
    fractal::Sum sum;
    float amount;
    bool periodic;
    int period[3];
};

// The caller's descriptor, the fields beyond its size 0.
shadeops_fractal_params copy_of(const shadeops_fractal_params& params);

// The status of the caller's descriptor, and where it is 0 its form.
int read(const shadeops_fractal_params& caller, bool filtered, Form& form);

// The periods of octave k, period[a] * lacunarity^k in integers; an axis
// where that exceeds 2^31 - 1 takes 256, which wraps as the plain noise does
// (no cell reaches such a period). Returns false where every axis does, for
// the plain noise itself.
bool octave_periods(const Form& form, int k, int (&period)[3]);

}  // namespace fractal_form
