#include "png_file.h"

#include <cstring>
#include <vector>

#include "png_failure.h"

namespace swatch {
namespace {

// Only trivially destructible objects live in this frame (see png_failure.h).
bool write_rows(std::FILE* stream, const Image& image, int depth, png_bytep* rows, PngFailure& failure) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, on_png_error, on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // One test covers both failures, since info is null when png is; the destroy call accepts a
    // null png.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        std::strcpy(failure.message, "out of memory");
        return false;
    }
    // setjmp yields 0 at first and 1 when on_png_error jumps back, with the message already
    // stored. It must precede the libpng calls below, which may report errors.
    if (setjmp(failure.jump)) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, stream);
    // Noise compresses poorly: the default level takes longer than rendering
    // a large image on every core, for files only about a tenth smaller.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, image.width, image.height, depth, image.channels == 3 ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(std::FILE* stream, const Image& image, int depth, std::string& error) {
    const int maxval = (1 << depth) - 1;
    const size_t bytes = depth / 8;
    const size_t row_bytes = size_t(image.width) * image.channels * bytes;
    std::vector<png_byte> data(row_bytes * image.height);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
        const std::uint16_t q = quantize(image.pixels[i], maxval);
        // PNG stores 16-bit samples most significant byte first.
        if (bytes == 2) {
            data[2 * i] = static_cast<png_byte>(q >> 8);
            data[2 * i + 1] = static_cast<png_byte>(q & 255);
        } else {
            data[i] = static_cast<png_byte>(q);
        }
    }
    std::vector<png_bytep> rows(image.height);
    // The rows point into data, which must not be resized from here on.
    for (int y = 0; y < image.height; ++y) rows[y] = data.data() + y * row_bytes;
    PngFailure failure;
    if (write_rows(stream, image, depth, rows.data(), failure)) return true;
    error = failure.message;
    return false;
}

}  // namespace swatch
