// A small terrain from the library's C++ interface: three octaves of simplex
// noise over a grid, one batch call per octave, drawn as characters, and the
// nearest feature point of the cellular basis at one place.
#include <shadeops/shadeops.hpp>

#include <cstdint>
#include <cstdio>
#include <vector>

int main() {
    constexpr int kWidth = 64, kHeight = 24;
    std::vector<float> x, y, height(kWidth * kHeight, 0.0f), octave(kWidth * kHeight);
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            x.push_back(column * 0.05f);
            y.push_back(row * 0.1f);
        }
    }
    float amplitude = 0.5f;
    for (int o = 0; o < 3; ++o) {
        if (shadeops::snoise2(x, y, octave) != 0) return 1;
        for (std::size_t i = 0; i < height.size(); ++i) height[i] += amplitude * octave[i];
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] *= 2.0f;
            y[i] *= 2.0f;
        }
        amplitude *= 0.5f;
    }

    const char ramp[] = " .:-=+*#%@";
    for (int row = 0; row < kHeight; ++row) {
        for (int column = 0; column < kWidth; ++column) {
            const float h = (height[row * kWidth + column] + 1.0f) * 0.5f;
            const int level = h <= 0.0f ? 0 : h >= 1.0f ? 9 : static_cast<int>(h * 10.0f);
            std::putchar(ramp[level]);
        }
        std::putchar('\n');
    }

    const double px[1] = {1.5}, py[1] = {2.5}, pz[1] = {0.0};
    double f1[1], f2[1];
    std::uint32_t id[1];
    if (shadeops::worley(px, py, pz, f1, f2, id, 1) != 0) return 1;
    std::printf("libshadeops %s (results %d): F1 %.6f, F2 %.6f, nearest point %u\n", shadeops::version(),
                shadeops::results_version(), f1[0], f2[0], static_cast<unsigned>(id[0]));
    return f1[0] <= f2[0] ? 0 : 1;
}
