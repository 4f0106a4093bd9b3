// The renderer-facing ABI shared by every plug-in: the table row, the entry
// signature, the export marker and typed access to argument slots.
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

// Marks the table and the entry points, the only symbols a plug-in exports.
#define SHADEOP_EXPORT extern "C" __attribute__((visibility("default")))

#ifdef __cplusplus
namespace shadeop {

// The one empty string that fills every init and cleanup field.
inline constexpr const char kNone[] = "";

// A float slot addresses one single; a point, vector or color slot three.
inline float* slot(void** argv, int index) { return static_cast<float*>(argv[index]); }
inline float read_float(void** argv, int index) { return *slot(argv, index); }
inline void write_float(void** argv, int index, float value) { *slot(argv, index) = value; }

}  // namespace shadeop
#endif
