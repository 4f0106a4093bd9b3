// Progress on stderr, only when stderr is a terminal: one line rewritten in
// place and cleared at the end, so that logs and pipes never see it.
#pragma once

#include <string>

namespace swatch {

class Progress {
public:
    explicit Progress(std::string label);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    bool shown() const { return shown_; }
    void show(int done, int total);

private:
    std::string label_;
    bool shown_;
    bool drawn_ = false;
};

}  // namespace swatch
