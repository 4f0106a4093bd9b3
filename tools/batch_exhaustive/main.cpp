// Checks noise1, snoise1 and pnoise1 (periods 1, 7 and 256) of the batch
// functions against the scalar noises, bit for bit, for every one of the
// 2^32 single bit patterns, on every path the machine offers, on many
// threads.
//
// usage: batch_exhaustive [--threads N]
//   --threads N  worker threads (default: all processors)
//
// Prints the paths, the time each took and the count of mismatches with the
// first few in full; exits 1 if there is any.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "lattice/noise.h"
#include "shadeops_library/batch.h"
#include "simplex/simplex_noise.h"

namespace {

std::uint32_t bits_of(float f) {
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

float from_bits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
}

// A batch function and the scalar noise it must equal.
struct Function {
    const char* name;
    void (*batch)(const float* x, float* out, std::size_t n);
    float (*scalar)(float x);
};

const Function functions[] = {
    {"noise1", batch::noise1, lattice::noise1},
    {"snoise1", batch::snoise1, simplex::snoise1},
    {"pnoise1 period 1", [](const float* x, float* out, std::size_t n) { batch::pnoise1(x, 1, out, n); },
     [](float x) { return lattice::pnoise1(x, 1); }},
    {"pnoise1 period 7", [](const float* x, float* out, std::size_t n) { batch::pnoise1(x, 7, out, n); },
     [](float x) { return lattice::pnoise1(x, 7); }},
    {"pnoise1 period 256", [](const float* x, float* out, std::size_t n) { batch::pnoise1(x, 256, out, n); },
     [](float x) { return lattice::pnoise1(x, 256); }},
};

std::mutex print_lock;

// The bit patterns first to first + count - 1, in calls of a few thousand
// elements, so that all but the last few of a call take the vector kernels.
std::uint64_t check_block(std::uint32_t first, std::uint32_t count, const char* path) {
    constexpr std::uint32_t kCall = 4096;
    std::vector<float> x(kCall), out(kCall);
    std::uint64_t mismatches = 0;
    for (std::uint32_t start = 0; start < count; start += kCall) {
        for (std::uint32_t i = 0; i < kCall; ++i) x[i] = from_bits(first + start + i);
        for (const Function& f : functions) {
            f.batch(x.data(), out.data(), kCall);
            for (std::uint32_t i = 0; i < kCall; ++i) {
                const float want = f.scalar(x[i]);
                if (bits_of(out[i]) == bits_of(want)) continue;
                if (++mismatches <= 20) {
                    std::lock_guard<std::mutex> lock(print_lock);
                    std::printf("MISMATCH %s on path %s, x %08x (%.9g): %08x, want %08x\n", f.name, path,
                                bits_of(x[i]), x[i], bits_of(out[i]), bits_of(want));
                }
            }
        }
    }
    return mismatches;
}

}  // namespace

int main(int argc, char** argv) {
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--threads" && a + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++a], &end, 10);
            if (*end != '\0' || n < 1 || n > 1024) {
                std::fprintf(stderr, "batch_exhaustive: --threads wants a count from 1 to 1024, not '%s'\n", argv[a]);
                return 2;
            }
            threads = static_cast<unsigned>(n);
        } else {
            std::fprintf(stderr, "batch_exhaustive: unknown argument '%s' (usage: batch_exhaustive [--threads N])\n",
                         arg.c_str());
            return 2;
        }
    }

    constexpr std::uint32_t kBlock = 1u << 20;
    constexpr std::uint32_t kBlocks = 1u << 12;  // kBlock * kBlocks = 2^32
    std::uint64_t total = 0;
    const auto all_start = std::chrono::steady_clock::now();
    // A path is taken for the whole process, so the paths run one after the
    // other, each on every thread.
    for (int p = 0; p < batch::path_count(); ++p) {
        batch::take_path(p);
        const char* path = batch::path_name(p);
        std::atomic<std::uint32_t> next{0};
        std::vector<std::uint64_t> mismatches(threads);
        const auto start = std::chrono::steady_clock::now();
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < threads; ++t) {
            workers.emplace_back([&, t] {
                for (std::uint32_t b; (b = next.fetch_add(1)) < kBlocks;) {
                    mismatches[t] += check_block(b * kBlock, kBlock, path);
                }
            });
        }
        for (std::thread& w : workers) w.join();
        std::uint64_t path_total = 0;
        for (std::uint64_t m : mismatches) path_total += m;
        total += path_total;
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("path %s: all 2^32 singles, %zu functions, in %.1f s: %llu mismatches\n", path,
                    sizeof functions / sizeof functions[0], seconds, static_cast<unsigned long long>(path_total));
        std::fflush(stdout);
    }
    batch::take_path(0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - all_start).count();
    std::printf("%d paths on %u threads in %.1f s; mismatches: %llu\n", batch::path_count(), threads, seconds,
                static_cast<unsigned long long>(total));
    return total ? 1 : 0;
}
