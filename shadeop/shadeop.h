// The renderer-facing ABI shared by every plug-in: the table row, the entry
// signature, the export marker and, in C++, typed access to argument slots.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif

// One row of a family table: a prototype and the names of its init and
// cleanup functions. The noise plug-ins keep no state, so both names are "".
typedef struct shadeop_entry {
    const char* prototype;
    const char* init;
    const char* cleanup;
} shadeop_entry;

// Every entry point: init data and argument count are ignored; slot 0 is the
// result, slots 1..n the arguments in prototype order.
typedef int (*shadeop_fn)(void* init_data, int argc, void** argv);

#ifdef __cplusplus
}
#endif

// Marks the table and the entry points, the only symbols a plug-in exports,
// with C linkage from C and from C++.
#ifdef __cplusplus
#define SHADEOP_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define SHADEOP_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
#include "shadeop/slots.h"

namespace shadeop {

// The one empty string that fills every init and cleanup field.
inline constexpr const char kNone[] = "";

}  // namespace shadeop
#endif
