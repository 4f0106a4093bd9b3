// The plug-in rows' own values: improvednoise and simplexnoise remapped, in
// one or three channels, and the cellular rows' singles.
#include <array>
#include <tuple>
#include <utility>

#include "bindings.h"
#include "call.h"
#include "docstrings.h"
#include "shadeops/rows.h"
#include "shadeops/shadeops.h"

namespace shadeops_python {

namespace {

using Coordinates = std::array<py::object, 4>;

template <typename Fn, typename GridFn, std::size_t... I>
py::object remapped(const char* name, Fn fn, GridFn grid_fn, const Coordinates& given, int channels,
                    const py::object& out, std::index_sequence<I...> axes) {
    const Arguments a = arguments(name, {kAxes[I]...}, {given[I]...});
    // One channel adds no axis: arguments of shape (4, 5) give (4, 5), not (4, 5, 1), while three
    // channels give (4, 5, 3).
    Outputs o(a, read_as_is<float>(a), {{"value", single(), channels == 3 ? 3 : 0}}, out);
    run<float, has_grid<GridFn>>(
        a, o, sizeof...(I), [&](const Dense<float>& d) { return fn(d.data(I)..., channels, o.data<float>(0), a.n); },
        [&](const auto& g, const auto& p) {
            // Builds (x, nx, y, ny, ..., channels, value) for the grid form. The lambda is generic
            // so that its body is compiled only where it is used: with one coordinate grid_fn is
            // nullptr, which std::apply could not call.
            return std::apply(grid_fn, std::tuple_cat(g.arguments(axes),
                                                      std::make_tuple(channels, static_cast<float*>(p[0]))));
        });
    return o.returned();
}

// The number of coordinates given, x first; a gap in them is TypeError.
std::size_t dimensions(const char* name, const Coordinates& given) {
    // x counts without a test, as the binding gives it no default. With x and z alone the count
    // stops at 1 and the loop below finds z at index 2, so the error says z is given without y.
    std::size_t count = 1;
    while (count < 4 && !given[count].is_none()) ++count;
    for (std::size_t i = count; i < 4; ++i) {
        if (!given[i].is_none()) {
            throw py::type_error(std::string(name) + ": " + kAxes[i] + " is given without " + kAxes[count]);
        }
    }
    return count;
}

// The functions for each dimension differ in type, so the choice at run time is a switch over
// separate instantiations of remapped. The registered lambda outlives this call and holds name as
// a bare pointer, so name must have static storage, as a literal does.
template <typename Fn1, typename Fn2, typename Fn3, typename Fn4, typename Grid2, typename Grid3, typename Grid4>
void def_remapped(py::module_& m, const char* name, Fn1 fn1, Fn2 fn2, Fn3 fn3, Fn4 fn4, Grid2 grid2, Grid3 grid3,
                  Grid4 grid4, const char* doc) {
    m.def(
        name,
        [=](const py::object& x, const py::object& y, const py::object& z, const py::object& w, int channels,
            const py::object& out) {
            const Coordinates given = {x, y, z, w};
            const std::size_t dims = dimensions(name, given);
            // remapped gives any count but 3 an output without a channel axis, so a count such as
            // 2 has to be caught before it gets there.
            if (channels != 1 && channels != 3) {
                check_status(name, SHADEOPS_UNKNOWN_FORM, ": channels is " + std::to_string(channels) + ", not 1 or 3");
            }
            using std::make_index_sequence;
            switch (dims) {
            case 1: return remapped(name, fn1, nullptr, given, channels, out, make_index_sequence<1>());
            case 2: return remapped(name, fn2, grid2, given, channels, out, make_index_sequence<2>());
            case 3: return remapped(name, fn3, grid3, given, channels, out, make_index_sequence<3>());
            default: return remapped(name, fn4, grid4, given, channels, out, make_index_sequence<4>());
            }
        },
        py::arg("x"), py::arg("y") = py::none(), py::arg("z") = py::none(), py::arg("w") = py::none(), py::kw_only(),
        py::arg("channels") = 1, py::arg("out") = py::none(), doc);
}

py::object cellularnoise(const py::object& x, const py::object& y, const py::object& z, const py::object& out) {
    // A missing z becomes the constant 0.0, which leaves the broadcast shape to x and y and still
    // fits the grid form, as an axis of length 1.
    const Arguments a =
        arguments("cellularnoise", {"x", "y", "z"}, {x, y, z.is_none() ? py::object(py::float_(0.0)) : z});
    // Three results make out a tuple of three, in the order f1, f2, id that the pointers below
    // must follow.
    Outputs o(a, read_as_is<float>(a), {{"f1", single()}, {"f2", single()}, {"id", single()}}, out);
    run<float, true>(
        a, o, 3,
        [&](const Dense<float>& d) {
            return shadeops_cellularnoise(d.data(0), d.data(1), d.data(2), o.data<float>(0), o.data<float>(1),
                                          o.data<float>(2), a.n);
        },
        [&](const GridAxes<float>& g, const std::vector<void*>& p) {
            return std::apply(shadeops_cellularnoise_grid,
                              std::tuple_cat(g.arguments(std::make_index_sequence<3>()),
                                             std::make_tuple(static_cast<float*>(p[0]), static_cast<float*>(p[1]),
                                                             static_cast<float*>(p[2]))));
        });
    return o.returned();
}

}  // namespace

// The functions go by position: dense forms for one to four coordinates, then grid forms for two
// to four, as a single coordinate is given none.
void def_rows(py::module_& m) {
    def_remapped(m, "improvednoise", shadeops_improvednoise1, shadeops_improvednoise2, shadeops_improvednoise3,
                 shadeops_improvednoise4, shadeops_improvednoise2_grid, shadeops_improvednoise3_grid,
                 shadeops_improvednoise4_grid, docs::kImprovednoise);
    def_remapped(m, "simplexnoise", shadeops_simplexnoise1, shadeops_simplexnoise2, shadeops_simplexnoise3,
                 shadeops_simplexnoise4, shadeops_simplexnoise2_grid, shadeops_simplexnoise3_grid,
                 shadeops_simplexnoise4_grid, docs::kSimplexnoise);
    m.def("cellularnoise", cellularnoise, py::arg("x"), py::arg("y"), py::arg("z") = py::none(), py::kw_only(),
          py::arg("out") = py::none(), docs::kCellularnoise);
}

}  // namespace shadeops_python
