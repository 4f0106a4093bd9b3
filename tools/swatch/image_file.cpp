/*
 * Picks an output format from the end of the path and sends one image either to standard output or
 * to an atomic file. The constructor settles the format and opens the destination, so write has
 * only to encode and, for a file, commit. An empty file_ is the sole mark of standard output,
 * which is why write tests it and not the path.
 */
#include "image_file.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>

#include "host/error.h"
#include "png_file.h"
#ifdef SWATCH_WITH_OPENEXR
#include "exr_file.h"
#endif

namespace swatch {
namespace {

constexpr const char kStdout[] = "-";

bool ends_with_any_case(const std::string& s, const std::string& suffix) {
    if (s.size() < suffix.size()) return false;
    for (size_t i = 0; i < suffix.size(); ++i) {
        const char c = s[s.size() - suffix.size() + i];
        // Only the character from s is folded, so the suffix must be passed in lower case.
        if (std::tolower(static_cast<unsigned char>(c)) != suffix[i]) return false;
    }
    return true;
}

}  // namespace

ImageFormat image_format(const std::string& path) {
    if (path == kStdout || ends_with_any_case(path, ".png")) return ImageFormat::Png;
    if (ends_with_any_case(path, ".exr")) {
#ifdef SWATCH_WITH_OPENEXR
        return ImageFormat::Exr;
#else
        throw host::Error("cannot write '" + path + "': this swatch was built without OpenEXR; write a .png");
#endif
    }
    throw host::Error("cannot write '" + path +
                      "': unknown image format, expected a .png or .exr name, or - for a PNG on standard output");
}

ImageFile::ImageFile(const std::string& path) : format_(image_format(path)) {
    if (path != kStdout) {
        file_.emplace(path);
    } else if (isatty(STDOUT_FILENO)) {
        throw host::Error("will not write a PNG to a terminal: redirect standard output, or name a file after -o");
    }
}

void ImageFile::write(const Image& image, int depth) {
#ifdef SWATCH_WITH_OPENEXR
    if (format_ == ImageFormat::Exr) {
        // file_ holds a value here: "-" maps to Png, so Exr comes only from a path for which the
        // constructor filled it.
        write_exr(*file_, image);
        file_->commit();
        return;
    }
#endif
    std::string error;
    if (!file_) {
        // The flush pushes buffered bytes out now, so that a full disk is reported here and not
        // lost after write returns.
        if (!write_png(stdout, image, depth, error) || std::fflush(stdout) != 0) {
            throw host::Error("cannot write to standard output: " + (error.empty() ? std::strerror(errno) : error));
        }
        return;
    }
    if (!write_png(file_->stream(), image, depth, error)) file_->fail(error);
    file_->commit();
}

}  // namespace swatch
