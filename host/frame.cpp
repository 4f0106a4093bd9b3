/*
 * Keeps all slots of a call in one array of singles, with guard words between them and at both
 * ends. The caller fills the slots, call snapshots the array and runs the entry point, and the two
 * checks then inspect the result.
 */
#include "host/frame.h"

namespace host {
namespace {

std::uint32_t bits(float f) { return __builtin_bit_cast(std::uint32_t, f); }

}  // namespace

Frame::Frame(const Prototype& prototype) {
    widths_.push_back(type_width(prototype.result));
    for (const Type t : prototype.arguments) widths_.push_back(type_width(t));

    // Widths 1 and 3 give offsets 4 and 9 and a total of 16.
    size_t size = kGuardWords;
    for (const int w : widths_) {
        offsets_.push_back(size);
        size += w + kGuardWords;
    }
    words_.assign(size, __builtin_bit_cast(float, kGuard));
    before_ = words_;
    // Pointers are taken only once words_ has its final size, as growing it could move the
    // storage.
    for (int i = 0; i < slot_count(); ++i) pointers_.push_back(slot(i));
}

int Frame::call(shadeop_fn entry) {
    before_ = words_;
    return entry(nullptr, slot_count(), pointers_.data());
}

bool Frame::written(int s) const {
    for (int k = 0; k < widths_[s]; ++k) {
        // Compares bits because a NaN never equals itself as a float.
        if (bits(words_[offsets_[s] + k]) != bits(before_[offsets_[s] + k])) return true;
    }
    return false;
}

bool Frame::guards_intact() const {
    size_t next = 0;
    // The extra round, past the last slot, checks the closing guard.
    for (int s = 0; s <= slot_count(); ++s) {
        const size_t end = s < slot_count() ? offsets_[s] : words_.size();
        for (size_t i = next; i < end; ++i) {
            if (bits(words_[i]) != kGuard) return false;
        }
        if (s < slot_count()) next = offsets_[s] + widths_[s];
    }
    return true;
}

}  // namespace host
