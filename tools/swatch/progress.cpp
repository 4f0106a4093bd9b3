/*
 * Rewrites one stderr line by returning to its start and erasing it before each new percentage.
 */
#include "progress.h"

#include <unistd.h>

#include <cstdio>
#include <utility>

namespace swatch {

Progress::Progress(std::string label) : label_(std::move(label)), shown_(isatty(STDERR_FILENO) == 1) {}

Progress::~Progress() {
    if (drawn_) std::fprintf(stderr, "\r\033[K");
}

void Progress::show(int done, int total) {
    if (!shown_ || total <= 0) return;
    // The long long product keeps 100 * done from overflowing an int.
    std::fprintf(stderr, "\r\033[K%s %3d%%", label_.c_str(), static_cast<int>(100LL * done / total));
    drawn_ = true;
}

}  // namespace swatch
