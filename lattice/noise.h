// Classic gradient noise over one to four single-precision coordinates, and
// its periodic variants, which repeat with an integer period per axis.
#pragma once

namespace lattice {

float noise1(float x);
float noise2(float x, float y);
float noise3(float x, float y, float z);
float noise4(float x, float y, float z, float w);

// Each period is the tile size along its axis, in cells. Over non-negative
// cells the noise repeats every period; negative cells repeat among
// themselves. A period below 1 wraps every 256 cells, like the plain noise.
float pnoise1(float x, int px);
float pnoise2(float x, float y, int px, int py);
float pnoise3(float x, float y, float z, int px, int py, int pz);
float pnoise4(float x, float y, float z, float w, int px, int py, int pz, int pw);

}  // namespace lattice
