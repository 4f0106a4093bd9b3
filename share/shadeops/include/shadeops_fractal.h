/*
 * shadeops_fractal.h: fractal sums of the shadeops noises for shaders.
 *
 *     #include "shadeops_fractal.h"
 *     float clouds = improvednoise_fbm(P * 4, 6, 2, 0.5);
 *
 * Each function adds octaves of one noise: octave k is the noise at
 * p * lacunarity^k with the amplitude gain^k. octaves may be fractional: the
 * last octave counts with its fraction, so an animated octave count fades
 * detail in and out smoothly. At most 32 octaves are summed; octaves of 0,
 * below 0 or NaN give 0.
 *
 *   fbm         the signed noise summed: clouds, terrain heights
 *   turbulence  its magnitude summed: fire, marble veins
 *   ridged      (offset - |noise|)^2, each octave weighted by the one
 *               before it: mountain ridges, veins
 *   warp        fbm at p + amount * d, d the family's three-channel noise at
 *               p made signed: swirls
 *   cellularnoise_fbm, cellularnoise_edges_fbm
 *               F1, the distance to the nearest feature point, and F2 - F1,
 *               which falls to 0 on the borders between cells
 *
 * The _filtered forms take the filter width last, in the units of p; a
 * shader passes its own estimate, such as sqrt(area(Pshad)) for a noise over
 * Pshad. An octave fades, while its frequency times the width goes from 1/4
 * to 1/2, towards its mean: 0 for fbm and warp, the means below for the
 * others, so a distant surface keeps its brightness instead of sparkling.
 *
 * Ranges: A is the sum of the octaves' amplitudes, 1 + gain + gain^2 + ...
 * (1.875 for 4 octaves with gain 0.5), the last one times its fraction. The
 * signed noises lie within -1..1, so fbm and warp lie within -A..A,
 * turbulence within 0..A and ridged within 0..A * offset^2 (offset of 1/2 or
 * more); most values lie well inside, near 0 for fbm and near A times the
 * mean for the others.
 *
 * Every function runs in single precision, each operation in the order
 * written; swatch --fractal computes the same sums bit for bit.
 */
#ifndef SHADEOPS_FRACTAL_H
#define SHADEOPS_FRACTAL_H 1

/* The means the filtered forms fade octaves towards, measured through the
 * plug-ins over 2^30 points uniform in a cube 1024 units wide (the angle of
 * srdnoise uniform over a turn): the mean magnitude of each signed noise,
 * improvednoise and simplexnoise as 2 v - 1 of their remapped value, and the
 * means of F1 and of F2 - F1 of cellularnoise. */
#define IMPROVEDNOISE_ABS_MEAN 0.2062
#define SIMPLEXNOISE_ABS_MEAN 0.3530
#define SRDNOISE_ABS_MEAN 0.3094
#define CELLULARNOISE_F1_MEAN 1.000
#define CELLULARNOISE_EDGES_MEAN 0.3342

/*
 * The loop every function below runs. family: 0 improvednoise, 1
 * simplexnoise, 2 srdnoise (the angle turns with the octaves), 3
 * cellularnoise F1, 4 cellularnoise F2 - F1. shape: 0 the signed sum, 1 the
 * magnitudes, 2 ridged, 3 the cellular values. filtered 1 fades octaves by
 * the width; filtered 0 ignores it.
 */
float shadeops_fractal_sum(point p; float angle, family, shape, octaves, lacunarity, gain, offset, filtered,
                           width)
{
    point pos = p;
    float turn = angle;
    float lac = lacunarity;
    float gn = gain;
    float off = offset;
    float fw = width;
    float total = 0;
    float amp = 1;
    float weight = 1;
    float octave = 0;
    float count = 0;
    float fraction = 0;
    float cover = 1;
    float raw = 0;
    float nv = 0;
    float gap = 0;
    float hold = 0;
    float term = 0;
    float near1 = 0;
    float near2 = 0;
    float mean = 0;
    if (family == 0) mean = IMPROVEDNOISE_ABS_MEAN;
    else if (family == 1) mean = SIMPLEXNOISE_ABS_MEAN;
    else if (family == 2) mean = SRDNOISE_ABS_MEAN;
    else if (family == 3) mean = CELLULARNOISE_F1_MEAN;
    else mean = CELLULARNOISE_EDGES_MEAN;
    if (octaves > 0) {
        count = min(octaves, 32);
        while (octave < count) {
            fraction = min(count - octave, 1);
            /* All of the octave up to a quarter of its wavelength, none from
             * a half; a NaN width (false in both tests) filters nothing. */
            cover = 1;
            if (filtered == 1 && (fw >= 0 || fw < 0)) cover = clamp(2 - 4 * fw, 0, 1);
            if (cover > 0) {
                if (family == 0) {
                    raw = float improvednoise(pos);
                    nv = 2 * raw - 1;
                } else if (family == 1) {
                    raw = float simplexnoise(pos);
                    nv = 2 * raw - 1;
                } else if (family == 2) {
                    nv = float srdnoise(pos, turn);
                } else if (family == 3) {
                    nv = float cellularnoise(pos);
                } else {
                    cellularnoise(pos, near1, near2);
                    nv = near2 - near1;
                }
                if (shape == 1) {
                    term = fraction * amp * abs(nv);
                } else if (shape == 2) {
                    gap = off - abs(nv);
                    gap = gap * gap;
                    term = fraction * amp * weight * gap;
                } else {
                    term = fraction * amp * nv;
                }
                if (cover < 1) {
                    if (shape == 0) {
                        term = term * cover;
                    } else if (shape == 2) {
                        hold = off - mean;
                        hold = hold * hold;
                        term = term * cover + fraction * amp * weight * hold * (1 - cover);
                    } else {
                        term = term * cover + fraction * amp * mean * (1 - cover);
                    }
                }
                if (shape == 2) weight = clamp(gap, 0, 1);
            } else {
                if (shape == 0) {
                    term = 0;
                } else if (shape == 2) {
                    hold = off - mean;
                    hold = hold * hold;
                    term = fraction * amp * weight * hold;
                } else {
                    term = fraction * amp * mean;
                }
            }
            total = total + term;
            pos = pos * lac;
            turn = turn * lac;
            amp = amp * gn;
            fw = fw * lac;
            octave = octave + 1;
        }
    }
    return total;
}

/* improvednoise: classic gradient noise, signed as 2 v - 1. */

/* fbm of improvednoise: -A..A, mostly near 0. */
float improvednoise_fbm(point p; float octaves, lacunarity, gain)
{
    float result = shadeops_fractal_sum(p, 0, 0, 0, octaves, lacunarity, gain, 0, 0, 0);
    return result;
}

/* fbm of improvednoise, filtered: -A..A, towards 0 where the width hides detail. */
float improvednoise_fbm_filtered(point p; float octaves, lacunarity, gain, width)
{
    float result = shadeops_fractal_sum(p, 0, 0, 0, octaves, lacunarity, gain, 0, 1, width);
    return result;
}

/* Turbulence of improvednoise: 0..A, about IMPROVEDNOISE_ABS_MEAN * A on average. */
float improvednoise_turbulence(point p; float octaves, lacunarity, gain)
{
    float result = shadeops_fractal_sum(p, 0, 0, 1, octaves, lacunarity, gain, 0, 0, 0);
    return result;
}

/* Turbulence of improvednoise, filtered: 0..A. */
float improvednoise_turbulence_filtered(point p; float octaves, lacunarity, gain, width)
{
    float result = shadeops_fractal_sum(p, 0, 0, 1, octaves, lacunarity, gain, 0, 1, width);
    return result;
}

/* Ridged sum of improvednoise: 0..A * offset^2. */
float improvednoise_ridged(point p; float octaves, lacunarity, gain, offset)
{
    float result = shadeops_fractal_sum(p, 0, 0, 2, octaves, lacunarity, gain, offset, 0, 0);
    return result;
}

/* Ridged sum of improvednoise, filtered: 0..A * offset^2. */
float improvednoise_ridged_filtered(point p; float octaves, lacunarity, gain, offset, width)
{
    float result = shadeops_fractal_sum(p, 0, 0, 2, octaves, lacunarity, gain, offset, 1, width);
    return result;
}

/* fbm of improvednoise at p displaced by amount times its three signed
 * channels: -A..A. */
float improvednoise_warp(point p; float amount, octaves, lacunarity, gain)
{
    point here = p;
    vector drift = vector improvednoise(here);
    point there = here + amount * (2 * drift - 1);
    float result = improvednoise_fbm(there, octaves, lacunarity, gain);
    return result;
}

/* Warped fbm of improvednoise, filtered (the displacement is not): -A..A. */
float improvednoise_warp_filtered(point p; float amount, octaves, lacunarity, gain, width)
{
    point here = p;
    vector drift = vector improvednoise(here);
    point there = here + amount * (2 * drift - 1);
    float result = improvednoise_fbm_filtered(there, octaves, lacunarity, gain, width);
    return result;
}

/* simplexnoise: simplex noise, signed as 2 v - 1. */

/* fbm of simplexnoise: -A..A, mostly near 0. */
float simplexnoise_fbm(point p; float octaves, lacunarity, gain)
{
    float result = shadeops_fractal_sum(p, 0, 1, 0, octaves, lacunarity, gain, 0, 0, 0);
    return result;
}

/* fbm of simplexnoise, filtered: -A..A. */
float simplexnoise_fbm_filtered(point p; float octaves, lacunarity, gain, width)
{
    float result = shadeops_fractal_sum(p, 0, 1, 0, octaves, lacunarity, gain, 0, 1, width);
    return result;
}

/* Turbulence of simplexnoise: 0..A, about SIMPLEXNOISE_ABS_MEAN * A on average. */
float simplexnoise_turbulence(point p; float octaves, lacunarity, gain)
{
    float result = shadeops_fractal_sum(p, 0, 1, 1, octaves, lacunarity, gain, 0, 0, 0);
    return result;
}

/* Turbulence of simplexnoise, filtered: 0..A. */
float simplexnoise_turbulence_filtered(point p; float octaves, lacunarity, gain, width)
{
    float result = shadeops_fractal_sum(p, 0, 1, 1, octaves, lacunarity, gain, 0, 1, width);
    return result;
}

/* Ridged sum of simplexnoise: 0..A * offset^2. */
float simplexnoise_ridged(point p; float octaves, lacunarity, gain, offset)
{
    float result = shadeops_fractal_sum(p, 0, 1, 2, octaves, lacunarity, gain, offset, 0, 0);
    return result;
}

/* Ridged sum of simplexnoise, filtered: 0..A * offset^2. */
float simplexnoise_ridged_filtered(point p; float octaves, lacunarity, gain, offset, width)
{
    float result = shadeops_fractal_sum(p, 0, 1, 2, octaves, lacunarity, gain, offset, 1, width);
    return result;
}

/* fbm of simplexnoise at p displaced by amount times its three signed
 * channels: -A..A. */
float simplexnoise_warp(point p; float amount, octaves, lacunarity, gain)
{
    point here = p;
    vector drift = vector simplexnoise(here);
    point there = here + amount * (2 * drift - 1);
    float result = simplexnoise_fbm(there, octaves, lacunarity, gain);
    return result;
}

/* Warped fbm of simplexnoise, filtered (the displacement is not): -A..A. */
float simplexnoise_warp_filtered(point p; float amount, octaves, lacunarity, gain, width)
{
    point here = p;
    vector drift = vector simplexnoise(here);
    point there = here + amount * (2 * drift - 1);
    float result = simplexnoise_fbm_filtered(there, octaves, lacunarity, gain, width);
    return result;
}

/* srdnoise: 3-D rotating-gradient noise, signed; the angle, in radians,
 * turns the gradients of the first octave and grows with the frequency. */

/* fbm of srdnoise: -A..A, mostly near 0. */
float srdnoise_fbm(point p; float angle, octaves, lacunarity, gain)
{
    float result = shadeops_fractal_sum(p, angle, 2, 0, octaves, lacunarity, gain, 0, 0, 0);
    return result;
}

/* fbm of srdnoise, filtered: -A..A. */
float srdnoise_fbm_filtered(point p; float angle, octaves, lacunarity, gain, width)
{
    float result = shadeops_fractal_sum(p, angle, 2, 0, octaves, lacunarity, gain, 0, 1, width);
    return result;
}

/* Turbulence of srdnoise: 0..A, about SRDNOISE_ABS_MEAN * A on average. */
float srdnoise_turbulence(point p; float angle, octaves, lacunarity, gain)
{
    float result = shadeops_fractal_sum(p, angle, 2, 1, octaves, lacunarity, gain, 0, 0, 0);
    return result;
}

/* Turbulence of srdnoise, filtered: 0..A. */
float srdnoise_turbulence_filtered(point p; float angle, octaves, lacunarity, gain, width)
{
    float result = shadeops_fractal_sum(p, angle, 2, 1, octaves, lacunarity, gain, 0, 1, width);
    return result;
}

/* Ridged sum of srdnoise: 0..A * offset^2. */
float srdnoise_ridged(point p; float angle, octaves, lacunarity, gain, offset)
{
    float result = shadeops_fractal_sum(p, angle, 2, 2, octaves, lacunarity, gain, offset, 0, 0);
    return result;
}

/* Ridged sum of srdnoise, filtered: 0..A * offset^2. */
float srdnoise_ridged_filtered(point p; float angle, octaves, lacunarity, gain, offset, width)
{
    float result = shadeops_fractal_sum(p, angle, 2, 2, octaves, lacunarity, gain, offset, 1, width);
    return result;
}

/* cellularnoise: F1, and F2 - F1; both at least 0. */

/* fbm of F1: 0..about 2.8 A, about CELLULARNOISE_F1_MEAN * A on average. */
float cellularnoise_fbm(point p; float octaves, lacunarity, gain)
{
    float result = shadeops_fractal_sum(p, 0, 3, 3, octaves, lacunarity, gain, 0, 0, 0);
    return result;
}

/* fbm of F1, filtered: 0..about 2.8 A. */
float cellularnoise_fbm_filtered(point p; float octaves, lacunarity, gain, width)
{
    float result = shadeops_fractal_sum(p, 0, 3, 3, octaves, lacunarity, gain, 0, 1, width);
    return result;
}

/* fbm of F2 - F1, 0 on the cell borders of every octave: 0..about 2.5 A,
 * about CELLULARNOISE_EDGES_MEAN * A on average. */
float cellularnoise_edges_fbm(point p; float octaves, lacunarity, gain)
{
    float result = shadeops_fractal_sum(p, 0, 4, 3, octaves, lacunarity, gain, 0, 0, 0);
    return result;
}

/* fbm of F2 - F1, filtered: 0..about 2.5 A. */
float cellularnoise_edges_fbm_filtered(point p; float octaves, lacunarity, gain, width)
{
    float result = shadeops_fractal_sum(p, 0, 4, 3, octaves, lacunarity, gain, 0, 1, width);
    return result;
}

#endif
