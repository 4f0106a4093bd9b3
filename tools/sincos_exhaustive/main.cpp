// Checks the single-precision sine and cosine of the rotating noise against
// the C library's double sin and cos rounded to single, for every one of the
// 2^32 single bit patterns, on many threads. NaN results match any NaN.
//
// usage: sincos_exhaustive [--threads N] [--precise]
//   --threads N  worker threads (default: all processors)
//   --precise    also check the precise path alone on every angle, and report
//                the largest distance of the quick double results from the
//                precise ones, in units of the last place
//
// Prints the time taken, how many angles the quick path leaves to the
// precise one (and some of them: hard cases for the tests), and the count of
// mismatches with the first few in full; exits 1 if there is any.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "rotating/sine_cosine.h"

namespace {

// Through pointers, so that the compiler neither folds the calls nor fuses
// the two into one sincos.
double (*volatile libm_sin)(double) = std::sin;
double (*volatile libm_cos)(double) = std::cos;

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

bool same(float got, float want) { return std::isnan(want) ? std::isnan(got) : bits_of(got) == bits_of(want); }

// Units in the last place between two doubles of one sign.
std::uint64_t ulps_apart(double a, double b) {
    std::int64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x > y ? static_cast<std::uint64_t>(x - y) : static_cast<std::uint64_t>(y - x);
}

struct Tally {
    std::uint64_t mismatches = 0;
    std::uint64_t precise_mismatches = 0;
    std::uint64_t undecided = 0;  // in the quick range, settled by the precise path
    std::uint64_t largest_quick_error = 0;
    std::vector<std::uint32_t> undecided_angles;
};

std::mutex print_lock;

void report(const char* what, std::uint32_t angle_bits, float got_s, float got_c, float want_s, float want_c) {
    std::lock_guard<std::mutex> lock(print_lock);
    std::printf("MISMATCH %s angle %08x (%.9g): sin %08x want %08x, cos %08x want %08x\n", what, angle_bits,
                from_bits(angle_bits), bits_of(got_s), bits_of(want_s), bits_of(got_c), bits_of(want_c));
}

void check_block(std::uint32_t first, std::uint32_t count, bool precise, Tally& tally) {
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t angle_bits = first + i;
        const float angle = from_bits(angle_bits);
        const double x = angle;
        const float want_s = static_cast<float>(libm_sin(x));
        const float want_c = static_cast<float>(libm_cos(x));
        const rotating::SineCosine got = rotating::sine_cosine(angle);
        if (!same(got.sin, want_s) || !same(got.cos, want_c)) {
            if (++tally.mismatches <= 20) report("", angle_bits, got.sin, got.cos, want_s, want_c);
        }
        rotating::sine_cosine_detail::Doubles2 quick{};
        const bool quick_range = rotating::sine_cosine_detail::quick_doubles(angle, quick);
        rotating::SineCosine unused;
        if (quick_range && !rotating::quick_sine_cosine(angle, unused)) {
            ++tally.undecided;
            tally.undecided_angles.push_back(angle_bits);
        }
        if (!precise) continue;
        const rotating::SineCosine p = rotating::precise_sine_cosine(angle);
        if (!same(p.sin, want_s) || !same(p.cos, want_c)) {
            if (++tally.precise_mismatches <= 20) report("(precise path)", angle_bits, p.sin, p.cos, want_s, want_c);
        }
        if (quick_range) {
            double precise_s = 0, precise_c = 0;
            rotating::sine_cosine_detail::precise_doubles(angle, precise_s, precise_c);
            tally.largest_quick_error = std::max(
                {tally.largest_quick_error, ulps_apart(quick[0], precise_s), ulps_apart(quick[1], precise_c)});
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    unsigned threads = std::max(1u, std::thread::hardware_concurrency());
    bool precise = false;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--threads" && a + 1 < argc) {
            char* end = nullptr;
            const long n = std::strtol(argv[++a], &end, 10);
            if (*end != '\0' || n < 1 || n > 1024) {
                std::fprintf(stderr, "sincos_exhaustive: --threads wants a count from 1 to 1024, not '%s'\n", argv[a]);
                return 2;
            }
            threads = static_cast<unsigned>(n);
        } else if (arg == "--precise") {
            precise = true;
        } else {
            std::fprintf(stderr, "sincos_exhaustive: unknown argument '%s' (usage: sincos_exhaustive [--threads N] [--precise])\n",
                         arg.c_str());
            return 2;
        }
    }

    constexpr std::uint32_t kBlock = 1u << 20;
    constexpr std::uint32_t kBlocks = 1u << 12;  // kBlock * kBlocks = 2^32
    std::atomic<std::uint32_t> next{0};
    std::vector<Tally> tallies(threads);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (std::uint32_t b; (b = next.fetch_add(1)) < kBlocks;) check_block(b * kBlock, kBlock, precise, tallies[t]);
        });
    }
    for (std::thread& w : workers) w.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    Tally total;
    for (const Tally& t : tallies) {
        total.mismatches += t.mismatches;
        total.precise_mismatches += t.precise_mismatches;
        total.undecided += t.undecided;
        total.largest_quick_error = std::max(total.largest_quick_error, t.largest_quick_error);
        total.undecided_angles.insert(total.undecided_angles.end(), t.undecided_angles.begin(),
                                      t.undecided_angles.end());
    }
    std::sort(total.undecided_angles.begin(), total.undecided_angles.end());
    std::printf("all 2^32 angles in %.1f s on %u threads\n", seconds, threads);
    std::printf("angles below 2^20 left undecided by the quick path: %llu; 64 of them, evenly spread:",
                static_cast<unsigned long long>(total.undecided));
    const std::vector<std::uint32_t>& undecided = total.undecided_angles;
    for (std::size_t i = 0; i < 64 && i < undecided.size(); ++i) {
        std::printf("%s%08x", i % 8 ? " " : "\n  ", undecided[i * undecided.size() / std::min<std::size_t>(64, undecided.size())]);
    }
    std::printf("\n");
    if (precise) {
        std::printf("largest distance of a quick double result from the precise one: %llu units in the last place\n",
                    static_cast<unsigned long long>(total.largest_quick_error));
        std::printf("precise path alone: %llu mismatches\n", static_cast<unsigned long long>(total.precise_mismatches));
    }
    std::printf("mismatches: %llu\n", static_cast<unsigned long long>(total.mismatches));
    return total.mismatches || total.precise_mismatches ? 1 : 0;
}
