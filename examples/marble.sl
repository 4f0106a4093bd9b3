/*
 * shadeops_marble: veined marble from the fractal sums of shadeops_fractal.h.
 * The veins are a sine wave across x whose phase filtered turbulence pushes
 * about. The turbulence takes the size of the shading sample as its filter
 * width, so where the surface is far away or seen edge-on its finest octaves
 * fade to their mean instead of sparkling.
 *
 * The header lies in share/shadeops/include, of an installed tree and of
 * the source tree: put that folder on the shader compiler's include path,
 * for example  shader -I../include marble.sl  in an installed tree.
 *
 *   frequency   scales shader space before the noise sees it
 *   stripes     veins per unit along x
 *   swirl       how far the turbulence pushes the veins about
 *   octaves     octaves of turbulence, fractional ones too
 *   base_tint   the stone's colour
 *   vein_tint   the veins' colour
 */
#include "shadeops_fractal.h"

surface shadeops_marble(float frequency = 2; float stripes = 1.5; float swirl = 6; float octaves = 6;
                        color base_tint = color(0.92, 0.9, 0.85); color vein_tint = color(0.22, 0.24, 0.3))
{
    point Pm = transform("shader", P) * frequency;
    float fw = sqrt(area(Pm));
    float turb = improvednoise_turbulence_filtered(Pm, octaves, 2, 0.5, fw);
    float wave = 0.5 + 0.5 * sin(2 * PI * stripes * xcomp(Pm) + swirl * turb);
    float vein = smoothstep(0.75, 1, wave);
    color shown = mix(base_tint, vein_tint, vein);
    Oi = Os;
    Ci = Os * shown;
}
