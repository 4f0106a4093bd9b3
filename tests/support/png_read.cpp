/*
 * Decodes a whole PNG in one libpng call and copies its rows into a flat array, one 16-bit element
 * per sample, row by row with channels interleaved. libpng's errors come back as a jump into the
 * inner function, which frees libpng's structures and returns false; the outer function owns the
 * file, the image and the failure record, so these outlive the jump.
 */
#include "support/png_read.h"

#include <cstdio>

#include "tools/swatch/png_failure.h"

namespace testing_support {
namespace {

// Only trivially destructible locals here (see png_failure.h).
bool read_into(std::FILE* file, PngImage& image, swatch::PngFailure& failure) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &failure, swatch::on_png_error, swatch::on_png_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    // Has to be set before the first libpng call that can jump here.
    if (setjmp(failure.jump)) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    image.width = static_cast<int>(png_get_image_width(png, info));
    image.height = static_cast<int>(png_get_image_height(png, info));
    image.channels = png_get_channels(png, info);
    image.depth = png_get_bit_depth(png, info);
    png_bytepp rows = png_get_rows(png, info);
    image.samples.resize(size_t(image.width) * image.height * image.channels);
    const int bytes = image.depth == 16 ? 2 : 1;
    for (int y = 0; y < image.height; ++y) {
        for (int i = 0; i < image.width * image.channels; ++i) {
            // PNG stores 16-bit samples high byte first, so bytes 0x12 0x34 give 0x1234. In a
            // 16-bit RGB row, the green of pixel 1 is i = 4, at bytes 8 and 9.
            const png_byte* s = rows[y] + i * bytes;
            image.samples[size_t(y) * image.width * image.channels + i] =
                static_cast<std::uint16_t>(bytes == 2 ? (s[0] << 8) | s[1] : s[0]);
        }
    }
    // This frees the rows too, so they must be copied by now.
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

}  // namespace

PngImage read_png(const std::string& path, std::string& error) {
    PngImage image;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return image;
    }
    swatch::PngFailure failure;
    if (!read_into(file, image, failure)) {
        error = failure.message;
        image.samples.clear();
    }
    std::fclose(file);
    return image;
}

}  // namespace testing_support
