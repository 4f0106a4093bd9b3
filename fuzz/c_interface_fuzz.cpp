// Arbitrary calls of libshadeops's C interface: the position-array noises,
// the grid forms, the rows' forms and the fractal sums, with lengths, axis
// sizes, channel counts, periods, angles and fractal parameters read from
// the input, the arrays' contents its raw bits, an output that is the first
// input where the interface allows it, a null array or axis lengths whose
// product overflows. Every array is allocated at its exact size, so a read
// or write past one stops the run under AddressSanitizer. The call must give
// one status on a vector path and on the scalar path, the same bits where it
// succeeds (every NaN as one), and nothing written where it refuses.
//
// Input: byte 0 the function, byte 1 the vector path, then the flags, the
// lengths and parameters, then the arrays' bits (cycled when short).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "shadeops/shadeops.h"
#include "shadeops_library/batch.h"

namespace {

constexpr std::size_t kMaxElements = 700;  // beyond the library's blocks
constexpr std::size_t kMaxGrid = 1500;
constexpr std::size_t kHuge = SIZE_MAX / 2 + 1;  // two of them overflow
constexpr std::uint32_t kUnwritten = 0x7fa5a5a5u;  // NaNs no function computes
constexpr std::uint64_t kUnwrittenDouble = 0x7ff5a5a5a5a5a5a5u;

class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    std::uint8_t byte() { return next_ < size_ ? data_[next_++] : 0; }
    std::uint32_t word() {
        std::uint32_t w = 0;
        for (int b = 0; b < 4; ++b) w |= std::uint32_t(byte()) << (8 * b);
        return w;
    }
    // The bits of array contents: what is left of the input, cycled.
    template <class T>
    T raw() {
        T value{};
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& b : bytes) b = size_ ? data_[cycle_++ % size_] : 0;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    void start_contents() { cycle_ = next_; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t next_ = 0;
    std::size_t cycle_ = 0;
};

enum Flags : std::uint8_t {
    kAlias = 1,        // the first output is the first input, where allowed
    kNull = 2,         // one array a null pointer
    kOverflow = 4,     // two axis lengths (or the count of a row of 3 channels) beyond size_t's reach
    kOptional = 8,     // the optional outputs left out
};

// What one call is given, the same on both paths.
struct Params {
    std::size_t n = 0;
    std::size_t length[4] = {};
    int channels = 1;
    int period[4] = {};
    float angle = 0;
    std::uint8_t flags = 0;
    int null_index = 0;
    shadeops_fractal_params fractal{};
    float width = 0;
};

// The arrays of a call: inputs filled from the input's bits, outputs filled
// with kUnwritten; each exactly as long as the call may read or write.
struct Arrays {
    std::vector<std::vector<float>> in, out;
    std::vector<std::vector<double>> din, dout;
    std::vector<std::vector<std::uint32_t>> ids;
    // What the call reads its inputs from: the inputs, or for an aliased
    // call the first output in place of the first input.
    std::vector<const float*> x;
    std::vector<const double*> dx;
    bool elements = false;  // whether the call has elements, so must check its pointers
    bool null_given = false;
    bool null_descriptor = false;  // refused whatever the count
};

// A function: the sizes of its arrays for the parameters, whether its first
// output may be its first input, and the call.
struct Function {
    const char* name;
    bool grid;
    bool aliases;
    std::function<void(const Params&, Arrays&, Reader&)> arrays;
    std::function<int(const Params&, Arrays&)> call;
};

std::size_t count_of(const Params& p, int axes) {
    std::size_t count = 1;
    for (int a = 0; a < axes; ++a) count *= p.length[a];  // only for lengths that fit
    return count;
}

// Whether a grid of these axes has elements: none of its axes is empty.
bool grid_elements(const Params& p, int axes) {
    for (int a = 0; a < axes; ++a) {
        if (p.length[a] == 0) return false;
    }
    return true;
}

void floats_in(Arrays& a, Reader& r, std::size_t n, int arrays) {
    for (int k = 0; k < arrays; ++k) {
        std::vector<float> v(n);
        for (float& f : v) f = r.raw<float>();
        a.in.push_back(std::move(v));
    }
}
void floats_out(Arrays& a, std::size_t n, int arrays) {
    for (int k = 0; k < arrays; ++k) a.out.emplace_back(n, __builtin_bit_cast(float, kUnwritten));
}
void doubles_in(Arrays& a, Reader& r, std::size_t n, int arrays) {
    for (int k = 0; k < arrays; ++k) {
        std::vector<double> v(n);
        for (double& d : v) d = r.raw<double>();
        a.din.push_back(std::move(v));
    }
}

// The pointer, or null for the one the flags make null.
template <class T>
T* at(T* pointer, const Params& p, int index, Arrays& a) {
    if ((p.flags & kNull) && p.null_index == index) {
        a.null_given = true;
        return nullptr;
    }
    return pointer;
}

// The fractal descriptor, null as the third array the flags make null.
const shadeops_fractal_params* descriptor(const Params& p, Arrays& a) {
    const shadeops_fractal_params* d = at(&p.fractal, p, 2, a);
    a.null_descriptor = d == nullptr;
    return d;
}

// The axes of a grid function: inputs of the axes' lengths (length 1 for an
// axis beyond size_t's reach, never read) and outputs of the count.
void grid_arrays(const Params& p, Arrays& a, Reader& r, int axes, int per, int outputs) {
    for (int k = 0; k < axes; ++k) floats_in(a, r, p.length[k] < kHuge ? p.length[k] : 1, 1);
    const bool overflow = p.flags & kOverflow;
    floats_out(a, overflow ? 1 : count_of(p, axes) * per, outputs);
    a.elements = grid_elements(p, axes);
}

std::vector<Function> functions() {
    using P = const Params&;
    using A = Arrays&;
    using R = Reader&;
    std::vector<Function> f;
    const auto array_of = [](int inputs, int outputs) {
        return [=](P p, A a, R r) {
            floats_in(a, r, p.n, inputs);
            floats_out(a, p.n, outputs);
            a.elements = p.n != 0;
        };
    };
    f.push_back({"noise1", false, true, array_of(1, 1),
                 [](P p, A a) { return shadeops_noise1(at(a.x[0], p, 0, a), at(a.out[0].data(), p, 1, a), p.n); }});
    f.push_back({"noise4", false, true, array_of(4, 1), [](P p, A a) {
                     return shadeops_noise4(at(a.x[0], p, 0, a), at(a.x[1], p, 1, a), a.x[2],
                                            at(a.x[3], p, 2, a), a.out[0].data(), p.n);
                 }});
    f.push_back({"pnoise2", false, true, array_of(2, 1), [](P p, A a) {
                     return shadeops_pnoise2(at(a.x[0], p, 0, a), a.x[1], p.period[0], p.period[1],
                                             at(a.out[0].data(), p, 1, a), p.n);
                 }});
    f.push_back({"pnoise3", false, true, array_of(3, 1), [](P p, A a) {
                     return shadeops_pnoise3(a.x[0], a.x[1], at(a.x[2], p, 0, a), p.period[0],
                                             p.period[1], p.period[2], a.out[0].data(), p.n);
                 }});
    f.push_back({"snoise3", false, true, array_of(3, 1), [](P p, A a) {
                     return shadeops_snoise3(a.x[0], at(a.x[1], p, 0, a), a.x[2], a.out[0].data(),
                                             p.n);
                 }});
    f.push_back({"snoise4", false, true, array_of(4, 1), [](P p, A a) {
                     return shadeops_snoise4(a.x[0], a.x[1], a.x[2], a.x[3],
                                             at(a.out[0].data(), p, 0, a), p.n);
                 }});
    f.push_back({"srdnoise3", false, true, array_of(4, 4), [](P p, A a) {
                     const bool d = !(p.flags & kOptional);
                     return shadeops_srdnoise3(a.x[0], a.x[1], a.x[2], at(a.x[3], p, 0, a),
                                               a.out[0].data(), d ? a.out[1].data() : nullptr,
                                               d ? at(a.out[2].data(), p, 1, a) : nullptr, d ? a.out[3].data() : nullptr,
                                               p.n);
                 }});
    f.push_back({"worley", false, true,
                 [](P p, A a, R r) {
                     doubles_in(a, r, p.n, 3);
                     a.dout.assign(2, std::vector<double>(p.n, __builtin_bit_cast(double, kUnwrittenDouble)));
                     a.ids.assign(1, std::vector<std::uint32_t>(p.n, kUnwritten));
                     a.elements = p.n != 0;
                 },
                 [](P p, A a) {
                     const bool all = !(p.flags & kOptional);
                     return shadeops_worley(a.dx[0], at(a.dx[1], p, 0, a), a.dx[2],
                                            at(a.dout[0].data(), p, 1, a), all ? a.dout[1].data() : nullptr,
                                            all ? a.ids[0].data() : nullptr, p.n);
                 }});

    // The rows' forms: out holds 3 n singles for 3 channels, n otherwise;
    // only one channel may share its input's array.
    const auto rows_of = [](int inputs) {
        return [=](P p, A a, R r) {
            const bool overflow = (p.flags & kOverflow) && p.channels == 3;
            floats_in(a, r, overflow ? 1 : p.n, inputs);
            floats_out(a, overflow ? 1 : p.channels == 3 ? 3 * p.n : p.n, 1);
            a.elements = overflow || p.n != 0;
        };
    };
    const auto rows_n = [](P p) { return (p.flags & kOverflow) && p.channels == 3 ? SIZE_MAX / 3 + 1 : p.n; };
    f.push_back({"improvednoise1", false, true, rows_of(1), [=](P p, A a) {
                     return shadeops_improvednoise1(at(a.x[0], p, 0, a), p.channels, a.out[0].data(), rows_n(p));
                 }});
    f.push_back({"improvednoise3", false, true, rows_of(3), [=](P p, A a) {
                     return shadeops_improvednoise3(a.x[0], a.x[1], at(a.x[2], p, 0, a), p.channels,
                                                    a.out[0].data(), rows_n(p));
                 }});
    f.push_back({"simplexnoise2", false, true, rows_of(2), [=](P p, A a) {
                     return shadeops_simplexnoise2(a.x[0], a.x[1], p.channels,
                                                   at(a.out[0].data(), p, 0, a), rows_n(p));
                 }});
    f.push_back({"simplexnoise4", false, true, rows_of(4), [=](P p, A a) {
                     return shadeops_simplexnoise4(a.x[0], a.x[1], a.x[2],
                                                   at(a.x[3], p, 0, a), p.channels, a.out[0].data(), rows_n(p));
                 }});
    f.push_back({"cellularnoise", false, true, array_of(3, 3), [](P p, A a) {
                     const bool all = !(p.flags & kOptional);
                     return shadeops_cellularnoise(a.x[0], at(a.x[1], p, 0, a), a.x[2],
                                                   at(a.out[0].data(), p, 1, a), all ? a.out[1].data() : nullptr,
                                                   all ? a.out[2].data() : nullptr, p.n);
                 }});

    // Grids: lengths beyond size_t's reach are handed on as they are.
    f.push_back({"noise2_grid", true, false, [](P p, A a, R r) { grid_arrays(p, a, r, 2, 1, 1); },
                 [](P p, A a) {
                     return shadeops_noise2_grid(at(a.x[0], p, 0, a), p.length[0], a.x[1], p.length[1],
                                                 at(a.out[0].data(), p, 1, a));
                 }});
    f.push_back({"pnoise4_grid", true, false, [](P p, A a, R r) { grid_arrays(p, a, r, 4, 1, 1); },
                 [](P p, A a) {
                     return shadeops_pnoise4_grid(a.x[0], p.length[0], a.x[1], p.length[1],
                                                  at(a.x[2], p, 0, a), p.length[2], a.x[3], p.length[3],
                                                  p.period[0], p.period[1], p.period[2], p.period[3],
                                                  a.out[0].data());
                 }});
    f.push_back({"snoise3_grid", true, false, [](P p, A a, R r) { grid_arrays(p, a, r, 3, 1, 1); },
                 [](P p, A a) {
                     return shadeops_snoise3_grid(a.x[0], p.length[0], at(a.x[1], p, 0, a), p.length[1],
                                                  a.x[2], p.length[2], a.out[0].data());
                 }});
    f.push_back({"srdnoise2_grid", true, false, [](P p, A a, R r) { grid_arrays(p, a, r, 2, 1, 3); },
                 [](P p, A a) {
                     const bool d = !(p.flags & kOptional);
                     return shadeops_srdnoise2_grid(a.x[0], p.length[0], a.x[1], p.length[1], p.angle,
                                                    a.out[0].data(), d ? at(a.out[1].data(), p, 0, a) : nullptr,
                                                    d ? a.out[2].data() : nullptr);
                 }});
    f.push_back({"worley_grid", true, false,
                 [](P p, A a, R r) {
                     for (int k = 0; k < 3; ++k) doubles_in(a, r, p.length[k] < kHuge ? p.length[k] : 1, 1);
                     const std::size_t count = (p.flags & kOverflow) ? 1 : count_of(p, 3);
                     a.dout.assign(2, std::vector<double>(count, __builtin_bit_cast(double, kUnwrittenDouble)));
                     a.ids.assign(1, std::vector<std::uint32_t>(count, kUnwritten));
                     a.elements = grid_elements(p, 3);
                 },
                 [](P p, A a) {
                     const bool all = !(p.flags & kOptional);
                     return shadeops_worley_grid(a.dx[0], p.length[0], at(a.dx[1], p, 0, a), p.length[1],
                                                 a.dx[2], p.length[2], a.dout[0].data(),
                                                 all ? a.dout[1].data() : nullptr, all ? a.ids[0].data() : nullptr);
                 }});
    f.push_back({"improvednoise4_grid", true, false,
                 [](P p, A a, R r) { grid_arrays(p, a, r, 4, p.channels == 3 ? 3 : 1, 1); },
                 [](P p, A a) {
                     return shadeops_improvednoise4_grid(a.x[0], p.length[0], a.x[1], p.length[1],
                                                         a.x[2], p.length[2], at(a.x[3], p, 0, a),
                                                         p.length[3], p.channels, a.out[0].data());
                 }});
    f.push_back({"simplexnoise3_grid", true, false,
                 [](P p, A a, R r) { grid_arrays(p, a, r, 3, p.channels == 3 ? 3 : 1, 1); },
                 [](P p, A a) {
                     return shadeops_simplexnoise3_grid(at(a.x[0], p, 0, a), p.length[0], a.x[1],
                                                        p.length[1], a.x[2], p.length[2], p.channels,
                                                        at(a.out[0].data(), p, 1, a));
                 }});
    f.push_back({"cellularnoise_grid", true, false, [](P p, A a, R r) { grid_arrays(p, a, r, 3, 1, 3); },
                 [](P p, A a) {
                     const bool all = !(p.flags & kOptional);
                     return shadeops_cellularnoise_grid(a.x[0], p.length[0], a.x[1], p.length[1],
                                                        a.x[2], p.length[2], at(a.out[0].data(), p, 0, a),
                                                        all ? a.out[1].data() : nullptr,
                                                        all ? a.out[2].data() : nullptr);
                 }});

    // The fractal sums: any kind, noise, octaves, lacunarity, gain, periods
    // and descriptor size; an angle array, a width array or one width.
    f.push_back({"fractal", false, true,
                 [](P p, A a, R r) {
                     floats_in(a, r, p.n, 5);
                     floats_out(a, p.n, 1);
                     a.elements = p.n != 0;
                 },
                 [](P p, A a) {
                     const bool filtered = p.flags & kOptional;
                     return shadeops_fractal(descriptor(p, a), a.x[0], a.x[1], at(a.x[2], p, 0, a), a.x[3],
                                             filtered ? a.x[4] : nullptr, at(a.out[0].data(), p, 1, a), p.n);
                 }});
    f.push_back({"fractal_grid", true, false, [](P p, A a, R r) { grid_arrays(p, a, r, 3, 1, 1); },
                 [](P p, A a) {
                     const bool filtered = p.flags & kOptional;
                     return shadeops_fractal_grid(descriptor(p, a), a.x[0], p.length[0], at(a.x[1], p, 0, a),
                                                  p.length[1], a.x[2], p.length[2], p.angle,
                                                  filtered ? &p.width : nullptr, a.out[0].data());
                 }});
    return f;
}

const std::vector<Function>& all() {
    static const std::vector<Function> f = functions();
    return f;
}

[[noreturn]] void fail(const Function& f, const Params& p, const std::string& what) {
    std::fprintf(stderr, "%s (n %zu, lengths %zu %zu %zu %zu, channels %d, flags %d): %s\n", f.name, p.n, p.length[0],
                 p.length[1], p.length[2], p.length[3], p.channels, p.flags, what.c_str());
    std::abort();
}

template <class T>
std::uint64_t word(T v) {
    if constexpr (sizeof(T) == 4 && !std::is_integral_v<T>) {
        return std::isnan(v) ? 0x7fc00000u : __builtin_bit_cast(std::uint32_t, v);
    } else if constexpr (!std::is_integral_v<T>) {
        return std::isnan(v) ? 0x7ff8000000000000u : __builtin_bit_cast(std::uint64_t, v);
    } else {
        return v;
    }
}

template <class T>
bool same(const std::vector<std::vector<T>>& a, const std::vector<std::vector<T>>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].size() != b[k].size()) return false;
        for (std::size_t i = 0; i < a[k].size(); ++i) {
            if (word(a[k][i]) != word(b[k][i])) return false;
        }
    }
    return true;
}

// The arrays with every output as it was before any call.
bool untouched(const Arrays& a) {
    for (const auto& v : a.out) {
        for (float f : v) {
            if (__builtin_bit_cast(std::uint32_t, f) != kUnwritten) return false;
        }
    }
    for (const auto& v : a.dout) {
        for (double d : v) {
            if (__builtin_bit_cast(std::uint64_t, d) != kUnwrittenDouble) return false;
        }
    }
    for (const auto& v : a.ids) {
        for (std::uint32_t id : v) {
            if (id != kUnwritten) return false;
        }
    }
    return true;
}

Params read_params(Reader& r, bool grid) {
    Params p;
    p.flags = r.byte();
    p.n = (r.byte() | std::size_t(r.byte()) << 8) % (kMaxElements + 1);
    std::size_t count = 1;
    for (std::size_t& length : p.length) {
        length = r.byte() % 41;
        if (count * std::max<std::size_t>(length, 1) > kMaxGrid) length = 1;
        count *= std::max<std::size_t>(length, 1);
    }
    if (grid && (p.flags & kOverflow)) p.length[0] = p.length[1] = kHuge;
    const std::uint8_t channels = r.byte();
    p.channels = channels < 200 ? (channels % 2 ? 3 : 1) : int(channels) - 202;
    for (int& period : p.period) {
        const std::uint8_t kind = r.byte();
        period = kind < 128 ? kind % 17 + 1 : kind < 250 ? int(r.word() % 100000) : int(r.word());
    }
    p.angle = __builtin_bit_cast(float, r.word());
    p.null_index = r.byte() % 3;
    // The descriptor: kinds and noises around the known ones, octaves up to
    // 12 or raw, ordinary or raw lacunarity and gain, periods from above.
    shadeops_fractal_params& d = p.fractal;
    d = shadeops_fractal_defaults(int(r.byte() % 7) - 1, int(r.byte() % 6) - 1);
    const std::uint8_t octaves = r.byte();
    d.octaves = octaves < 200 ? float(octaves % 49) * 0.25f : __builtin_bit_cast(float, r.word());
    const std::uint8_t lacunarity = r.byte();
    d.lacunarity = lacunarity < 64 ? 2.0f : lacunarity < 128 ? float(lacunarity % 5) + 0.5f * float(lacunarity % 2)
                                                             : __builtin_bit_cast(float, r.word());
    const std::uint8_t gain = r.byte();
    d.gain = gain < 128 ? 0.5f : __builtin_bit_cast(float, r.word());
    d.offset = __builtin_bit_cast(float, r.word());
    d.amount = __builtin_bit_cast(float, r.word());
    const std::uint8_t shape = r.byte();
    if (shape & 1) {
        for (int a = 0; a < 3; ++a) d.period[a] = p.period[a];
    }
    if (shape & 2) d.size = offsetof(shadeops_fractal_params, period) - (shape >> 7) * sizeof(float);
    p.width = __builtin_bit_cast(float, r.word());
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Reader r(data, size);
    const Function& f = all()[r.byte() % all().size()];
    const int path = r.byte() % (batch::path_count() > 1 ? batch::path_count() - 1 : 1);
    const Params p = read_params(r, f.grid);
    r.start_contents();

    Arrays given;
    f.arrays(p, given, r);
    const bool alias = f.aliases && (p.flags & kAlias) && !given.out.empty() && !given.in.empty() &&
                       given.out[0].size() == given.in[0].size();
    const bool alias_doubles = f.aliases && (p.flags & kAlias) && !given.dout.empty() && !given.din.empty() &&
                               given.dout[0].size() == given.din[0].size();
    int status[2];
    Arrays result[2];
    const int paths[2] = {path, batch::path_count() - 1};
    for (int k = 0; k < 2; ++k) {
        Arrays& a = result[k];
        a = given;
        for (const auto& v : a.in) a.x.push_back(v.data());
        for (const auto& v : a.din) a.dx.push_back(v.data());
        if (alias) {
            a.out[0] = a.in[0];
            a.x[0] = a.out[0].data();
        }
        if (alias_doubles) {
            a.dout[0] = a.din[0];
            a.dx[0] = a.dout[0].data();
        }
        batch::take_path(paths[k]);
        status[k] = f.call(p, a);
    }
    batch::take_path(0);
    if (status[0] != status[1]) fail(f, p, "the paths give different statuses");
    if (status[0] != SHADEOPS_OK) {
        if (!alias && !alias_doubles && !untouched(result[0])) fail(f, p, "a refused call wrote");
    }
    // A null array comes first where there are elements, and is no fault
    // where there are none.
    const bool must_refuse = result[0].null_descriptor || given.elements;
    if (result[0].null_given && must_refuse != (status[0] == SHADEOPS_NULL_POINTER)) {
        fail(f, p, "a null array's status is " + std::to_string(status[0]));
    }
    if (status[0] != SHADEOPS_OK) {
        return 0;
    }
    if (!same(result[0].out, result[1].out) || !same(result[0].dout, result[1].dout) ||
        !same(result[0].ids, result[1].ids)) {
        fail(f, p, std::string("path ") + batch::path_name(paths[0]) + " and the scalar path differ");
    }
    return 0;
}
