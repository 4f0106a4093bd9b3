// OpenEXR output, for baking: one 32-bit float channel per channel of the
// image, named by image.names. Built only where OpenEXR is found.
#pragma once

#include "atomic_file.h"
#include "render.h"

namespace swatch {

// Throws host::Error on failure.
void write_exr(AtomicFile& file, const Image& image);

}  // namespace swatch
