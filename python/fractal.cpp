// shadeops.fractal: the fractal sums of the shading-language header over
// arrays, by kind and noise name, as swatch --fractal names them.
#include <array>
#include <string>

#include "bindings.h"
#include "call.h"
#include "docstrings.h"
#include "shadeops/fractal.h"
#include "shadeops/shadeops.h"

namespace shadeops_python {

namespace {

// In the order of the library's enums.
constexpr std::array<const char*, 5> kKinds = {"fbm", "turbulence", "ridged", "warp", "edges"};
// A word's position is handed to the library as its enum value, so reordering either table would
// select another sum without an error. "srdnoise" at 2, for example, has to equal
// SHADEOPS_SRDNOISE.
constexpr std::array<const char*, 4> kNoises = {"improvednoise", "simplexnoise", "srdnoise", "cellularnoise"};

template <std::size_t N>
std::string listed(const std::array<const char*, N>& words) {
    // The separator goes in front of each word but the first, which is the one met while text is
    // still empty.
    std::string text;
    for (const char* w : words) text += (text.empty() ? "" : ", ") + std::string(w);
    return text;
}

// The index of a word among words: TypeError for a non-str, ValueError in
// the library's words for an unknown one.
template <std::size_t N>
int word_index(const char* what, const py::object& value, const std::array<const char*, N>& words) {
    // This test has to come first, because py::str would turn other objects into text: 3 would
    // become "3" and fail as an unknown word instead of a wrong type.
    if (!py::isinstance<py::str>(value)) {
        throw py::type_error(std::string("fractal: ") + what + " must be a str, one of " + listed(words) + ", not " +
                             type_name(value));
    }
    const std::string word = py::str(value);
    for (std::size_t i = 0; i < N; ++i) {
        if (word == words[i]) return static_cast<int>(i);
    }
    check_status("fractal", SHADEOPS_UNKNOWN_FORM,
                 std::string(": ") + what + " " + std::string(py::repr(value)) + " is not one of " + listed(words));
    // Not reached, since check_status throws for every status but SHADEOPS_OK; it gives the
    // function a return on every path.
    return -1;
}

// What a refusal names after the library's sentence: the sum and the
// parameters the library checks, as given.
std::string described(const shadeops_fractal_params& p, double lacunarity, double gain) {
    // Takes the doubles as the caller gave them, because the float32 copy of 2.1 in p would print
    // as 2.0999999046325684. py::repr needs the interpreter's lock, which compute has taken back
    // by the time it asks for the detail.
    std::string text = std::string(" (") + kKinds[static_cast<std::size_t>(p.kind)] + " of " +
                       kNoises[static_cast<std::size_t>(p.noise)] +
                       ", lacunarity " + std::string(py::repr(py::float_(lacunarity))) +
                       ", gain " + std::string(py::repr(py::float_(gain)));
    // A first entry of 0 is read as no period; a period given by the caller cannot look like that,
    // as periods lets nothing below 1 through.
    if (p.period[0] != 0) {
        text += ", period (" + std::to_string(p.period[0]) + ", " + std::to_string(p.period[1]) + ", " +
                std::to_string(p.period[2]) + ")";
    }
    return text + ")";
}

py::object fractal(const py::object& kind, const py::object& noise, const py::object& x, const py::object& y,
                   const py::object& z, const py::object& angle, double octaves, double lacunarity, double gain,
                   double offset, double amount, const py::object& width, const py::object& period,
                   const py::object& out) {
    // Reading kind in a statement of its own fixes the order: when both words are wrong, kind is
    // the one reported.
    const int kind_index = word_index("kind", kind, kKinds);
    shadeops_fractal_params p = shadeops_fractal_defaults(kind_index, word_index("noise", noise, kNoises));
    p.octaves = static_cast<float>(octaves);
    p.lacunarity = static_cast<float>(lacunarity);
    p.gain = static_cast<float>(gain);
    p.offset = static_cast<float>(offset);
    p.amount = static_cast<float>(amount);
    // None leaves the defaults' period alone. An int such as 8 becomes (8, 8, 8), with an entry
    // for z even when z is None.
    if (!period.is_none()) {
        const std::array<int, 3> per_axis = periods<3>("fractal", period);
        for (std::size_t i = 0; i < 3; ++i) p.period[i] = per_axis[i];
    }
    // A width of None is left out: the plain sums.
    Arguments a = arguments("fractal", {"x", "y", "z", "angle", "width"},
                            {x, y, z.is_none() ? py::object(py::float_(0.0)) : z, angle,
                             width.is_none() ? py::object() : width});
    // Only the srdnoise sums turn; the others never read the angle.
    const bool turns = p.noise == SHADEOPS_SRDNOISE;
    // Index 3 is the angle's place in the list of names above. It is set before the outputs are
    // made and the sum is run, as both work from a.
    a.read[3] = turns;
    Outputs o(a, read_as_is<float>(a), {{"value", single()}}, out);
    // The grid form takes one angle and one width for the whole grid, so these single values serve
    // the grid call alone; the dense call reads both as arrays.
    const float turn = constant_value<float>(a, 3);
    const float filter = constant_value<float>(a, 4);
    // Points at the local above, which outlives the call because run finishes before this function
    // returns. Null asks for the unfiltered sum.
    const float* filter_width = a.present(4) ? &filter : nullptr;
    // The 3 limits the open-grid test to x, y and z, leaving angle and width out of the axes.
    run<float, true>(
        a, o, 3,
        [&](const Dense<float>& d) {
            return shadeops_fractal(&p, d.data(0), d.data(1), d.data(2), d.data(3), d.data(4), o.data<float>(0), a.n);
        },
        [&](const GridAxes<float>& g, const std::vector<void*>& outs) {
            return shadeops_fractal_grid(&p, g.values[0].data(), g.length(0), g.values[1].data(), g.length(1),
                                         g.values[2].data(), g.length(2), turns ? turn : 0.0f, filter_width,
                                         static_cast<float*>(outs[0]));
        },
        [&] { return described(p, lacunarity, gain); });
    return o.returned();
}

}  // namespace

void def_fractal(py::module_& m) {
    // py::kw_only stands after z, so the parameters from angle on can be added to or reordered
    // without breaking positional calls.
    m.def("fractal", fractal, py::arg("kind"), py::arg("noise"), py::arg("x"), py::arg("y"),
          py::arg("z") = py::none(), py::kw_only(), py::arg("angle") = 0.0, py::arg("octaves") = 4.0,
          py::arg("lacunarity") = 2.0, py::arg("gain") = 0.5, py::arg("offset") = 1.0, py::arg("amount") = 0.5,
          py::arg("width") = py::none(), py::arg("period") = py::none(), py::arg("out") = py::none(),
          docs::kFractal);
}

}  // namespace shadeops_python
