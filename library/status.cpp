/*
 * Turns a status code into a fixed English message.
 */
#include "shadeops/shadeops.h"

// The strings are literals: they last as long as the program and the caller must not free them.
extern "C" const char* shadeops_status_string(int status) {
    switch (status) {
    case SHADEOPS_OK:
        return "ok";
    case SHADEOPS_NULL_POINTER:
        return "an array that must be given is a null pointer";
    case SHADEOPS_BAD_PERIOD:
        return "a period is below 1";
    case SHADEOPS_UNKNOWN_FORM:
        return "unknown fractal kind, noise or channel count, or a kind the noise has no sum of";
    case SHADEOPS_COUNT_OVERFLOW:
        return "the element count does not fit in size_t";
    case SHADEOPS_BAD_PARAMETER:
        return "a fractal parameter is out of range: lacunarity and gain must be finite, and a periodic sum "
               "needs a whole lacunarity of at least 2";
    case SHADEOPS_LENGTH_MISMATCH:
        return "the arrays differ in length";
    // status is a plain int, so values outside the listed codes can arrive; they get a text, not a
    // null pointer.
    default:
        return "unknown status";
    }
}
