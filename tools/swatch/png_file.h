// PNG output through libpng: grey or RGB, 8 or 16 bits a sample, no gamma or
// colour-space chunk, since the samples are data rather than a photograph.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "render.h"

namespace swatch {

// A mapped value as a sample of maxval + 1 levels: round(v * maxval) for v
// in 0..1, 0 below (and for NaN), maxval above.
std::uint16_t quantize(float value, int maxval);

// Writes the image of 1 or 3 channels to the stream; false, with what went
// wrong in error, on failure.
bool write_png(std::FILE* stream, const Image& image, int depth, std::string& error);

}  // namespace swatch
