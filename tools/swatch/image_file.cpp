#include "image_file.h"

#include "host/error.h"
#include "png_file.h"
#ifdef SWATCH_WITH_OPENEXR
#include "exr_file.h"
#endif

namespace swatch {
namespace {

bool ends_with(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

ImageFormat format_of(const std::string& path) {
    if (ends_with(path, ".png")) return ImageFormat::Png;
    if (ends_with(path, ".exr")) {
#ifdef SWATCH_WITH_OPENEXR
        return ImageFormat::Exr;
#else
        throw host::Error("cannot write '" + path + "': this swatch was built without OpenEXR; write a .png");
#endif
    }
    throw host::Error("cannot write '" + path + "': unknown image format, expected a .png or .exr name");
}

}  // namespace

ImageFile::ImageFile(const std::string& path) : format_(format_of(path)), file_(path) {}

void ImageFile::write(const Image& image, int depth) {
#ifdef SWATCH_WITH_OPENEXR
    if (format_ == ImageFormat::Exr) {
        write_exr(file_, image);
        file_.commit();
        return;
    }
#endif
    write_png(file_, image, depth);
    file_.commit();
}

}  // namespace swatch
