// Rendering one row: every pixel a call, the pixel's position in the x and y
// inputs, fixed values in the others, the chosen output slots read back and
// turned into pixels by a look.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "binding.h"
#include "fractal.h"
#include "options.h"

namespace swatch {

enum class Look {
    Value,    // the slot's value, grey for a float, RGB for three channels
    Ids,      // one colour per distinct value, for identifiers
    Normals,  // two or three derivatives as a normal-map colour
    Graph,    // the value along x drawn as a curve
};

Look parse_look(const std::string& text);
std::string_view look_name(Look look);

// What computes the pixels: the row's entry point, one call per pixel, as a
// renderer calls it, or libshadeops, a grid call per row of pixels.
enum class Engine { Plugins, Library };
Engine parse_engine(const std::string& text);

struct RenderSettings {
    Size size{256, 256};
    // Pixel (i, j) samples x = X + i * S and y = Y + j * S, formed in double
    // precision and rounded to single; row 0 is the top of the image.
    float origin_x = 0;
    float origin_y = 0;
    float scale = 1.0f / 32;
    // The image is rows first_row.. of a taller one (size.height of them),
    // their coordinates the taller image's: a band rendered on its own.
    int first_row = 0;
    // Values of the inputs that no pixel feeds; any other input holds 0.
    std::vector<std::pair<std::string, float>> params;
    Look look = Look::Value;
    // The slots read back: one for Value, Ids and Graph, the derivatives for
    // Normals. Empty picks the look's default.
    std::vector<int> outputs;
    // Values mapped to black and white; empty means the image's own minimum
    // and maximum. Normals and Ids ignore it.
    std::optional<Range> range = Range{0, 1};
    // Value look only: keep the values themselves, unmapped, for float files;
    // then any set of written slots may be read back.
    bool raw_values = false;
    // 0 renders on every core.
    int threads = 0;
    // A fractal sum of the row instead of the row itself, drawn as a value
    // or a graph.
    FractalOptions fractal;
    Engine engine = Engine::Plugins;
};

// Pixels, channels interleaved: 1 for grey, 3 for RGB. Mapped values lie in
// 0..1, raw values anywhere.
struct Image {
    int width = 0;
    int height = 0;
    int channels = 1;
    std::vector<float> pixels;
    // The values that mapped to 0 and 1, for the looks that map a range.
    Range range;
    // Raw values only: a name per channel (see channel_names).
    std::vector<std::string> names;
};

// The sample coordinate of pixel i along one axis: origin + i * scale in
// double precision, rounded to single.
float pixel_coordinate(float origin, int i, float scale);

// The slots a look reads when settings name none.
std::vector<int> default_outputs(const Binding& binding, Look look);
// The range the family usually shows for that slot; empty means auto.
std::optional<Range> default_range(const Binding& binding, int slot);

// Names of the singles of the slots, for float files: Y for a float result,
// R, G and B for a three-channel one, the family's names of written
// arguments (F1, dx), "slotN" where the family names none, with ".R", ".G",
// ".B" after the name of a three-single argument.
std::vector<std::string> channel_names(const Binding& binding, const std::vector<int>& slots);

// Checks the settings against the row, naming what is wrong in a host::Error,
// and fills in the default outputs.
void resolve(const Binding& binding, RenderSettings& settings);

// What the image shows: "F2 (slot 4), range 0:1.25", "dx, dy as normals".
std::string describe(const Binding& binding, const RenderSettings& settings, const Image& image);

// Renders a resolved row; label names it in the progress shown on a terminal.
Image render(const Binding& binding, const RenderSettings& settings, const std::string& label);

}  // namespace swatch
