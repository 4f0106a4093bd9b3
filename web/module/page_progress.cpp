// swatch's progress, in the page: each band of rows is reported to the
// module's onProgress(done, total), which the worker posts to the page
// while it renders.
#include <emscripten.h>

#include <utility>

#include "progress.h"

namespace {

EM_JS(void, report_progress, (int done, int total), {
    if (Module.onProgress) Module.onProgress(done, total);
});

}  // namespace

namespace swatch {

Progress::Progress(std::string label) : label_(std::move(label)), shown_(true) {}

Progress::~Progress() = default;

void Progress::show(int done, int total) {
    report_progress(done, total);
    drawn_ = true;
}

}  // namespace swatch
