// libpng reports an error by calling back and never returning: the callback
// here keeps the message and jumps back to where the caller called setjmp on
// the same record. Only trivially destructible objects may live in a frame
// that such a jump leaves.
#pragma once

#include <png.h>

#include <csetjmp>
#include <cstring>

namespace swatch {

struct PngFailure {
    char message[256] = "";
    std::jmp_buf jump;
};

extern "C" inline void on_png_error(png_structp png, png_const_charp message) {
    auto* failure = static_cast<PngFailure*>(png_get_error_ptr(png));
    std::strncpy(failure->message, message, sizeof failure->message - 1);
    std::longjmp(failure->jump, 1);
}

extern "C" inline void on_png_warning(png_structp, png_const_charp) {}

}  // namespace swatch
