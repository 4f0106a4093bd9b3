// Slot storage for one call, laid out as a renderer lays it out: one single
// for a float slot, three consecutive singles for a point, vector or color.
// Guard words surround every slot, so a write past a slot is caught, and the
// slots are compared with their contents before the call, so the host can
// tell which ones the entry point wrote.
#pragma once

#include <cstdint>
#include <vector>

#include "host/prototype.h"
#include "shadeop/shadeop.h"

namespace host {

class Frame {
public:
    // A NaN bit pattern that no noise computes: it fills guards and unset slots.
    static constexpr std::uint32_t kGuard = 0x7fe11a5eu;
    static constexpr int kGuardWords = 4;

    explicit Frame(const Prototype& prototype);

    int slot_count() const { return static_cast<int>(widths_.size()); }
    int width(int slot) const { return widths_[slot]; }
    float* slot(int slot) { return &words_[offsets_[slot]]; }
    const float* slot(int slot) const { return &words_[offsets_[slot]]; }
    void** argv() { return pointers_.data(); }

    // Calls entry with these slots and records what it changed; returns what
    // the entry point returned.
    int call(shadeop_fn entry);

    // Whether the last call changed any single of the slot, bit for bit.
    bool written(int slot) const;
    // Whether every guard word still holds kGuard.
    bool guards_intact() const;

private:
    std::vector<int> widths_;
    std::vector<size_t> offsets_;
    std::vector<float> words_;
    std::vector<float> before_;
    std::vector<void*> pointers_;
};

}  // namespace host
