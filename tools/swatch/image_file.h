// Image files by their extension: ".png" always, ".exr" where the tool was
// built with OpenEXR.
#pragma once

#include <string>

#include "atomic_file.h"
#include "render.h"

namespace swatch {

enum class ImageFormat { Png, Exr };

class ImageFile {
public:
    // Opens the temporary file at once, so that a bad extension or an
    // unwritable path fails before any rendering; throws host::Error.
    explicit ImageFile(const std::string& path);

    ImageFormat format() const { return format_; }
    // Writes the image (PNG samples of depth bits) and puts it in place.
    void write(const Image& image, int depth);

private:
    ImageFormat format_;
    AtomicFile file_;
};

}  // namespace swatch
