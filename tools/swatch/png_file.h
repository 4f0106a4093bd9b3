// PNG output through libpng: grey or RGB, 8 or 16 bits a sample, no gamma or
// colour-space chunk, since the samples are data rather than a photograph.
#pragma once

#include <cstdio>
#include <string>

#include "quantize.h"
#include "render.h"

namespace swatch {

// Writes the image of 1 or 3 channels to the stream; false, with what went
// wrong in error, on failure.
bool write_png(std::FILE* stream, const Image& image, int depth, std::string& error);

}  // namespace swatch
