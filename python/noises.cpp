// The bare noises: noise, pnoise, snoise, worley and srdnoise.
#include <cstdint>
#include <array>
#include <tuple>
#include <utility>

#include "bindings.h"
#include "call.h"
#include "docstrings.h"
#include "shadeops/grid.h"
#include "shadeops/shadeops.h"

namespace shadeops_python {

namespace {

// noiseN and snoiseN: N coordinates in, one float32 out; grid_fn null for
// the 1-D ones, whose dense form is their grid.
template <typename Fn, typename GridFn, std::size_t... I>
void def_lattice(py::module_& m, const char* name, Fn fn, GridFn grid_fn, const char* doc,
                 std::index_sequence<I...> axes) {
    // Object<I>... expands to one py::object parameter per index, which gives the bound function
    // exactly N coordinates. The lambda keeps the name pointer, not a copy, so name must outlive
    // the module's functions, as a string literal does.
    m.def(
        name,
        [name, fn, grid_fn, axes](Object<I>... coords, const py::object& out) {
            const Arguments a = arguments(name, {kAxes[I]...}, {std::move(coords)...});
            Outputs o(a, read_as_is<float>(a), {{"value", single()}}, out);
            // For a null grid_fn, has_grid is false and run drops its grid branch while compiling.
            // The grid lambda must keep its auto parameters: its body is then compiled only when
            // called, so std::apply is never tried on a null pointer.
            run<float, has_grid<GridFn>>(
                a, o, sizeof...(I), [&](const Dense<float>& d) { return fn(d.data(I)..., o.data<float>(0), a.n); },
                [&](const auto& g, const auto& p) {
                    // The library's grid function takes the axes first and the output pointer
                    // last, and the joined tuple has to follow that order.
                    return std::apply(grid_fn, std::tuple_cat(g.arguments(axes), std::make_tuple(
                                                                                     static_cast<float*>(p[0]))));
                });
            return o.returned();
        },
        py::arg(kAxes[I])..., py::kw_only(), py::arg("out") = py::none(), doc);
}

// pnoiseN: N coordinates and one period per axis.
template <typename Fn, typename GridFn, std::size_t... I>
void def_periodic(py::module_& m, const char* name, Fn fn, GridFn grid_fn, const char* doc,
                  std::index_sequence<I...> axes) {
    // The coordinates come before period in the lambda just as in the py::arg list below; pybind11
    // matches the two by position.
    m.def(
        name,
        [name, fn, grid_fn, axes](Object<I>... coords, const py::object& period, const py::object& out) {
            // The periods are read before the coordinates, so a bad period is reported without
            // converting any array. The size must be one that call.cpp instantiates, 1 to 4.
            const auto p = periods<sizeof...(I)>(name, period);
            const Arguments a = arguments(name, {kAxes[I]...}, {std::move(coords)...});
            Outputs o(a, read_as_is<float>(a), {{"value", single()}}, out);
            run<float, has_grid<GridFn>>(
                a, o, sizeof...(I),
                [&](const Dense<float>& d) { return fn(d.data(I)..., p[I]..., o.data<float>(0), a.n); },
                [&](const auto& g, const auto& outs) {
                    // Here the periods go between the axes and the output, one argument per axis:
                    // for two axes p[0] and p[1] follow the axes.
                    return std::apply(grid_fn, std::tuple_cat(g.arguments(axes),
                                                              std::make_tuple(p[I]..., static_cast<float*>(outs[0]))));
                });
            return o.returned();
        },
        py::arg(kAxes[I])..., py::arg("period"), py::kw_only(), py::arg("out") = py::none(), doc);
}

py::object worley(const py::object& x, const py::object& y, const py::object& z, bool want_f2, bool want_ids,
                  const py::object& out) {
    // The results list built next decides the slots: f1 is always 0, and the optional ones are
    // appended in the order of the returned tuple.
    const Arguments a = arguments("worley", {"x", "y", "z"}, {x, y, z});
    std::vector<Result> results = {{"f1", py::dtype::of<double>()}};
    // Added before ids so that F2, when asked for, is always slot 1, the index both calls below
    // use.
    if (want_f2) results.push_back({"f2", py::dtype::of<double>()});
    if (want_ids) results.push_back({"ids", py::dtype::of<std::uint32_t>()});
    // ids is the last result when asked for: slot 1 beside F1 alone, slot 2 with F2. When it is
    // not asked for, this index names another result, so each use is guarded by want_ids.
    const std::size_t ids_at = results.size() - 1;
    Outputs o(a, read_as_is<double>(a), results, out);
    run<double, true>(
        a, o, 3,
        [&](const Dense<double>& d) {
            // A result that was not asked for has no array, so its pointer is null and its slot is
            // not touched.
            return shadeops_worley(d.data(0), d.data(1), d.data(2), o.data<double>(0),
                                   want_f2 ? o.data<double>(1) : nullptr,
                                   want_ids ? o.data<std::uint32_t>(ids_at) : nullptr, a.n);
        },
        [&](const GridAxes<double>& g, const std::vector<void*>& p) {
            // The pointers follow the order of the results list, so the same slot numbers serve
            // here as in the dense call. Each is cast back to the dtype its slot was declared
            // with.
            return std::apply(shadeops_worley_grid,
                              std::tuple_cat(g.arguments(std::make_index_sequence<3>()),
                                             std::make_tuple(static_cast<double*>(p[0]),
                                                             want_f2 ? static_cast<double*>(p[1]) : nullptr,
                                                             want_ids ? static_cast<std::uint32_t*>(p[ids_at])
                                                                      : nullptr)));
        });
    return o.returned();
}

// srdnoiseD: D coordinates and an angle; the value alone, or the value and
// one derivative per axis (the library's outputs all given or all null).
template <std::size_t D, typename Fn, typename GridFn, std::size_t... I>
py::object rotating(const char* name, Fn fn, GridFn grid_fn, const std::array<py::object, D + 1>& given,
                    bool derivatives, const py::object& out, std::index_sequence<I...> axes) {
    constexpr std::array<const char*, 3> kDerivatives = {"dx", "dy", "dz"};
    // The angle goes after the coordinates, at index D, which the dense call and constant_value
    // below both rely on.
    const Arguments a = arguments(name, {kAxes[I]..., "angle"}, {given[I]..., given[D]});
    std::vector<Result> results = {{"value", single()}};
    if (derivatives) results.insert(results.end(), {{kDerivatives[I], single()}...});
    Outputs o(a, read_as_is<float>(a), results, out);
    // One angle for the whole grid, used by the grid call only; the dense call reads the angle per
    // point from d.data(D).
    const float turn = constant_value<float>(a, D);
    // The value's output, then each derivative's or null.
    auto outputs = [&](auto pointer) {
        // pointer is called for a derivative only when derivatives were asked for, as the slot
        // does not exist otherwise. With D = 2 this gives slots 0, 1 and 2, or slot 0 and two
        // nulls.
        return std::make_tuple(pointer(0), (derivatives ? pointer(I + 1) : nullptr)...);
    };
    run<float, true>(
        a, o, D,
        [&](const Dense<float>& d) {
            // The dense order is coordinates, angle, outputs, then the number of points.
            return std::apply(fn, std::tuple_cat(std::make_tuple(d.data(I)..., d.data(D)),
                                                 outputs([&](std::size_t k) { return o.data<float>(k); }),
                                                 std::make_tuple(a.n)));
        },
        [&](const GridAxes<float>& g, const std::vector<void*>& p) {
            // The grid order is axes, the single angle, then the outputs, with no count of points
            // at the end.
            return std::apply(grid_fn, std::tuple_cat(g.arguments(axes), std::make_tuple(turn),
                                                      outputs([&](std::size_t k) { return static_cast<float*>(p[k]); })));
        });
    return o.returned();
}

py::object srdnoise2(const py::object& x, const py::object& y, const py::object& angle, bool derivatives,
                     const py::object& out) {
    // The angle must be last in the braces, since rotating takes entry D as the angle; a swap with
    // y would compile and give wrong values.
    return rotating<2>("srdnoise2", shadeops_srdnoise2, shadeops_srdnoise2_grid, {x, y, angle}, derivatives, out,
                       std::make_index_sequence<2>());
}

py::object srdnoise3(const py::object& x, const py::object& y, const py::object& z, const py::object& angle,
                     bool derivatives, const py::object& out) {
    // Four objects here, three coordinates and then the angle. The index sequence must have as
    // many entries as the template argument says.
    return rotating<3>("srdnoise3", shadeops_srdnoise3, shadeops_srdnoise3_grid, {x, y, z, angle}, derivatives,
                       out, std::make_index_sequence<3>());
}

}  // namespace

// The number in each make_index_sequence sets how many coordinates the Python function takes, and
// must match the library function beside it.
void def_noises(py::module_& m) {
    using std::make_index_sequence;
    // A bare nullptr makes GridFn std::nullptr_t, which is what has_grid tests for; a null
    // function pointer of another type would count as a grid form.
    def_lattice(m, "noise1", shadeops_noise1, nullptr, docs::kNoise1, make_index_sequence<1>());
    def_lattice(m, "noise2", shadeops_noise2, shadeops_noise2_grid, docs::kNoise2, make_index_sequence<2>());
    def_lattice(m, "noise3", shadeops_noise3, shadeops_noise3_grid, docs::kNoise3, make_index_sequence<3>());
    def_lattice(m, "noise4", shadeops_noise4, shadeops_noise4_grid, docs::kNoise4, make_index_sequence<4>());
    def_lattice(m, "snoise1", shadeops_snoise1, nullptr, docs::kSnoise1, make_index_sequence<1>());
    def_lattice(m, "snoise2", shadeops_snoise2, shadeops_snoise2_grid, docs::kSnoise2, make_index_sequence<2>());
    def_lattice(m, "snoise3", shadeops_snoise3, shadeops_snoise3_grid, docs::kSnoise3, make_index_sequence<3>());
    def_lattice(m, "snoise4", shadeops_snoise4, shadeops_snoise4_grid, docs::kSnoise4, make_index_sequence<4>());
    // The one-dimensional form has no grid function, so its calls take the dense path even for an
    // open grid.
    def_periodic(m, "pnoise1", shadeops_pnoise1, nullptr, docs::kPnoise1, make_index_sequence<1>());
    def_periodic(m, "pnoise2", shadeops_pnoise2, shadeops_pnoise2_grid, docs::kPnoise2, make_index_sequence<2>());
    def_periodic(m, "pnoise3", shadeops_pnoise3, shadeops_pnoise3_grid, docs::kPnoise3, make_index_sequence<3>());
    def_periodic(m, "pnoise4", shadeops_pnoise4, shadeops_pnoise4_grid, docs::kPnoise4, make_index_sequence<4>());

    // f2 and ids stand before py::kw_only, so they may be passed by position, and their order is
    // part of the interface.
    m.def("worley", worley, py::arg("x"), py::arg("y"), py::arg("z"), py::arg("f2") = false, py::arg("ids") = false,
          py::kw_only(), py::arg("out") = py::none(), docs::kWorley);
    m.def("srdnoise2", srdnoise2, py::arg("x"), py::arg("y"), py::arg("angle"), py::arg("derivatives") = false,
          py::kw_only(), py::arg("out") = py::none(), docs::kSrdnoise2);
    // derivatives is the fifth positional argument here but the fourth of srdnoise2, because z
    // comes before the angle.
    m.def("srdnoise3", srdnoise3, py::arg("x"), py::arg("y"), py::arg("z"), py::arg("angle"),
          py::arg("derivatives") = false, py::kw_only(), py::arg("out") = py::none(), docs::kSrdnoise3);
}

}  // namespace shadeops_python
