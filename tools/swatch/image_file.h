// Image files by their extension, in any case: ".png" always, ".exr" where
// the tool was built with OpenEXR; "-" is a PNG on standard output.
#pragma once

#include <optional>
#include <string>

#include "atomic_file.h"
#include "render.h"

namespace swatch {

enum class ImageFormat { Png, Exr };

// The format a path names; throws host::Error for any other name, and for a
// .exr where the tool was built without OpenEXR.
ImageFormat image_format(const std::string& path);

class ImageFile {
public:
    // Opens the temporary file at once, so that a bad extension or an
    // unwritable path fails before any rendering; throws host::Error. "-" is
    // standard output, refused when that is a terminal.
    explicit ImageFile(const std::string& path);

    ImageFormat format() const { return format_; }
    bool to_stdout() const { return !file_; }
    // Writes the image (PNG samples of depth bits; float channels named by
    // image.names in a .exr) and puts it in place.
    void write(const Image& image, int depth);

private:
    ImageFormat format_;
    std::optional<AtomicFile> file_;
};

}  // namespace swatch
