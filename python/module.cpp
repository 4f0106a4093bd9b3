// The Python module shadeops._shadeops: numpy arrays in, numpy arrays out,
// every value computed by libshadeops' batch functions. This layer only
// converts, broadcasts and allocates; the library does all the arithmetic,
// with the interpreter's lock released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "shadeops/shadeops.h"

#include "docstrings.h"

namespace py = pybind11;

namespace {

constexpr std::array<const char*, 4> kAxes = {"x", "y", "z", "w"};

template <std::size_t>
using Object = py::object;

std::string shape_text(const py::array& a) {
  std::string text = "(";
  for (py::ssize_t d = 0; d < a.ndim(); ++d) {
    text += std::to_string(a.shape(d));
    if (a.ndim() == 1 || d + 1 < a.ndim()) text += ",";
    if (d + 1 < a.ndim()) text += " ";
  }
  return text + ")";
}

// numpy keeps Python ints beyond 64 bits as objects; they are numbers all
// the same, converted as float() converts them.
bool only_python_ints(const py::array& a) {
  for (const py::handle item : a.attr("flat")) {
    if (!PyLong_Check(item.ptr())) return false;
  }
  return a.size() > 0;
}

// The argument as a numpy array of real numbers, or TypeError naming it.
py::array real_array(const char* fn, const char* name, const py::object& value) {
  py::array a = py::module_::import("numpy").attr("asarray")(value);
  if (a.dtype().kind() == 'O' && only_python_ints(a)) a = a.attr("astype")("float64");
  const char kind = a.dtype().kind();
  if (kind != 'b' && kind != 'i' && kind != 'u' && kind != 'f') {
    throw py::type_error(std::string(fn) + ": " + name + " must be real numbers, not " +
                         std::string(py::str(a.dtype())) + " values");
  }
  return a;
}

// The arguments of one call as C-contiguous, aligned arrays of T, all of the
// shape they broadcast to, as the batch functions want them.
template <typename T, std::size_t N>
struct Batch {
  std::array<py::array_t<T>, N> in;
  std::vector<py::ssize_t> shape;
  std::size_t n = 1;
  bool scalar = true;

  const T* data(std::size_t i) const { return in[i].data(); }
};

std::vector<py::ssize_t> broadcast_shape(const char* fn, const char* const* names,
                                         const py::array* arrays, std::size_t count) {
  py::ssize_t ndim = 0;
  for (std::size_t i = 0; i < count; ++i) ndim = std::max(ndim, arrays[i].ndim());
  std::vector<py::ssize_t> shape(static_cast<std::size_t>(ndim), 1);
  for (std::size_t i = 0; i < count; ++i) {
    const py::ssize_t lead = ndim - arrays[i].ndim();
    for (py::ssize_t d = 0; d < arrays[i].ndim(); ++d) {
      const py::ssize_t extent = arrays[i].shape(d);
      py::ssize_t& target = shape[static_cast<std::size_t>(lead + d)];
      if (extent == target || extent == 1) continue;
      if (target == 1) {
        target = extent;
        continue;
      }
      std::string message = std::string(fn) + ": the shapes ";
      for (std::size_t j = 0; j < count; ++j) {
        message += names[j] + std::string(" ") + shape_text(arrays[j]);
        message += j + 2 < count ? ", " : j + 1 < count ? " and " : "";
      }
      throw py::value_error(message + " do not broadcast together");
    }
  }
  return shape;
}

template <typename T, std::size_t N>
Batch<T, N> prepare(const char* fn, const std::array<const char*, N>& names,
                    const std::array<py::object, N>& values) {
  std::array<py::array, N> arrays;
  for (std::size_t i = 0; i < N; ++i) arrays[i] = real_array(fn, names[i], values[i]);
  Batch<T, N> b;
  b.shape = broadcast_shape(fn, names.data(), arrays.data(), N);
  for (py::ssize_t extent : b.shape) b.n *= static_cast<std::size_t>(extent);
  for (std::size_t i = 0; i < N; ++i) {
    b.scalar = b.scalar && arrays[i].ndim() == 0;
    const py::array& a = arrays[i];
    const bool usable = py::isinstance<py::array_t<T>>(a) &&
                        (a.flags() & py::array::c_style) &&
                        (a.flags() & py::detail::npy_api::NPY_ARRAY_ALIGNED_) &&
                        std::vector<py::ssize_t>(a.shape(), a.shape() + a.ndim()) == b.shape;
    if (usable) {
      b.in[i] = py::reinterpret_borrow<py::array_t<T>>(a);
    } else {
      // One pass of numpy's own casting (round to nearest) and broadcasting,
      // which also gathers non-contiguous views.
      b.in[i] = py::array_t<T>(b.shape);
      py::module_::import("numpy").attr("copyto")(b.in[i], a, py::arg("casting") = "unsafe");
    }
  }
  return b;
}

template <typename T, typename Prepared>
py::array_t<T> output(const Prepared& b) {
  return py::array_t<T>(b.shape);
}

// A 0-d result becomes a numpy scalar, as numpy's own functions return.
template <typename Prepared>
py::object result(const Prepared& b, const py::array& out) {
  if (b.scalar) return out.attr("__getitem__")(py::tuple());
  return out;
}

// Runs one batch function without the interpreter's lock.
template <typename Call>
void compute(const char* fn, Call call) {
  int status;
  {
    py::gil_scoped_release unlocked;
    status = call();
  }
  if (status != 0) throw std::runtime_error(std::string(fn) + ": the library refused the arrays");
}

// One period per axis: an int for every axis, or a sequence of one int each.
template <std::size_t N>
std::array<int, N> periods(const char* fn, const py::object& period) {
  std::array<py::object, N> items;
  const bool sequence = py::isinstance<py::tuple>(period) || py::isinstance<py::list>(period);
  if (sequence) {
    const py::sequence seq = period;
    if (seq.size() != N) {
      throw py::value_error(std::string(fn) + ": period needs " + std::to_string(N) +
                            (N == 1 ? " entry," : " entries, one per axis,") + " not " +
                            std::to_string(seq.size()));
    }
    for (std::size_t i = 0; i < N; ++i) items[i] = seq[i];
  } else {
    items.fill(period);
  }
  std::array<int, N> result{};
  for (std::size_t i = 0; i < N; ++i) {
    if (!PyIndex_Check(items[i].ptr())) {
      throw py::type_error(std::string(fn) + ": period must be an int or a tuple of " +
                           std::to_string(N) + " ints, not " +
                           std::string(py::str(py::type::handle_of(items[i]).attr("__name__"))));
    }
    const py::int_ value = py::reinterpret_steal<py::int_>(PyNumber_Index(items[i].ptr()));
    if (!value) throw py::error_already_set();
    int overflow = 0;
    const long long p = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    if (overflow == 0 && p == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (overflow != 0 || p < 1 || p > INT_MAX) {
      throw py::value_error(std::string(fn) + ": the period of " + kAxes[i] + " must be 1 to " +
                            std::to_string(INT_MAX) + ", not " + std::string(py::repr(value)));
    }
    result[i] = static_cast<int>(p);
  }
  return result;
}

template <std::size_t N>
constexpr std::array<const char*, N> axes() {
  std::array<const char*, N> names{};
  for (std::size_t i = 0; i < N; ++i) names[i] = kAxes[i];
  return names;
}

// noiseN and snoiseN: N coordinates in, one float32 out.
template <typename Fn, std::size_t... I>
void def_lattice(py::module_& m, const char* name, Fn fn, const char* doc,
                 std::index_sequence<I...>) {
  constexpr std::size_t N = sizeof...(I);
  m.def(
      name,
      [name, fn](Object<I>... coords) {
        const auto b = prepare<float, N>(name, axes<N>(), {std::move(coords)...});
        auto out = output<float>(b);
        float* o = out.mutable_data();
        compute(name, [&] { return fn(b.data(I)..., o, b.n); });
        return result(b, out);
      },
      py::arg(kAxes[I])..., doc);
}

// pnoiseN: N coordinates and one period per axis.
template <typename Fn, std::size_t... I>
void def_periodic(py::module_& m, const char* name, Fn fn, const char* doc,
                  std::index_sequence<I...>) {
  constexpr std::size_t N = sizeof...(I);
  m.def(
      name,
      [name, fn](Object<I>... coords, const py::object& period) {
        const auto p = periods<N>(name, period);
        const auto b = prepare<float, N>(name, axes<N>(), {std::move(coords)...});
        auto out = output<float>(b);
        float* o = out.mutable_data();
        compute(name, [&] { return fn(b.data(I)..., p[I]..., o, b.n); });
        return result(b, out);
      },
      py::arg(kAxes[I])..., py::arg("period"), doc);
}

py::object worley(const py::object& x, const py::object& y, const py::object& z, bool want_f2,
                  bool want_ids) {
  const auto b = prepare<double, 3>("worley", {"x", "y", "z"}, {x, y, z});
  auto f1 = output<double>(b);
  py::array_t<double> f2;
  py::array_t<std::uint32_t> ids;
  if (want_f2) f2 = output<double>(b);
  if (want_ids) ids = output<std::uint32_t>(b);
  double* f1_out = f1.mutable_data();
  double* f2_out = want_f2 ? f2.mutable_data() : nullptr;
  std::uint32_t* id_out = want_ids ? ids.mutable_data() : nullptr;
  compute("worley", [&] {
    return shadeops_worley(b.data(0), b.data(1), b.data(2), f1_out, f2_out, id_out, b.n);
  });
  if (!want_f2 && !want_ids) return result(b, f1);
  py::list parts;
  parts.append(result(b, f1));
  if (want_f2) parts.append(result(b, f2));
  if (want_ids) parts.append(result(b, ids));
  return py::tuple(parts);
}

py::object srdnoise2(const py::object& x, const py::object& y, const py::object& angle,
                     bool derivatives) {
  const auto b = prepare<float, 3>("srdnoise2", {"x", "y", "angle"}, {x, y, angle});
  auto value = output<float>(b);
  py::array_t<float> dx, dy;
  if (derivatives) {
    dx = output<float>(b);
    dy = output<float>(b);
  }
  float* v = value.mutable_data();
  float* gx = derivatives ? dx.mutable_data() : nullptr;
  float* gy = derivatives ? dy.mutable_data() : nullptr;
  compute("srdnoise2",
          [&] { return shadeops_srdnoise2(b.data(0), b.data(1), b.data(2), v, gx, gy, b.n); });
  if (!derivatives) return result(b, value);
  return py::make_tuple(result(b, value), result(b, dx), result(b, dy));
}

py::object srdnoise3(const py::object& x, const py::object& y, const py::object& z,
                     const py::object& angle, bool derivatives) {
  const auto b = prepare<float, 4>("srdnoise3", {"x", "y", "z", "angle"}, {x, y, z, angle});
  auto value = output<float>(b);
  py::array_t<float> dx, dy, dz;
  if (derivatives) {
    dx = output<float>(b);
    dy = output<float>(b);
    dz = output<float>(b);
  }
  float* v = value.mutable_data();
  float* gx = derivatives ? dx.mutable_data() : nullptr;
  float* gy = derivatives ? dy.mutable_data() : nullptr;
  float* gz = derivatives ? dz.mutable_data() : nullptr;
  compute("srdnoise3", [&] {
    return shadeops_srdnoise3(b.data(0), b.data(1), b.data(2), b.data(3), v, gx, gy, gz, b.n);
  });
  if (!derivatives) return result(b, value);
  return py::make_tuple(result(b, value), result(b, dx), result(b, dy), result(b, dz));
}

}  // namespace

PYBIND11_MODULE(_shadeops, m) {
  m.doc() = docs::kModule;
  m.attr("__version__") = shadeops_version();
  m.attr("results_version") = shadeops_results_version();

  def_lattice(m, "noise1", shadeops_noise1, docs::kNoise1, std::make_index_sequence<1>());
  def_lattice(m, "noise2", shadeops_noise2, docs::kNoise2, std::make_index_sequence<2>());
  def_lattice(m, "noise3", shadeops_noise3, docs::kNoise3, std::make_index_sequence<3>());
  def_lattice(m, "noise4", shadeops_noise4, docs::kNoise4, std::make_index_sequence<4>());
  def_lattice(m, "snoise1", shadeops_snoise1, docs::kSnoise1, std::make_index_sequence<1>());
  def_lattice(m, "snoise2", shadeops_snoise2, docs::kSnoise2, std::make_index_sequence<2>());
  def_lattice(m, "snoise3", shadeops_snoise3, docs::kSnoise3, std::make_index_sequence<3>());
  def_lattice(m, "snoise4", shadeops_snoise4, docs::kSnoise4, std::make_index_sequence<4>());
  def_periodic(m, "pnoise1", shadeops_pnoise1, docs::kPnoise1, std::make_index_sequence<1>());
  def_periodic(m, "pnoise2", shadeops_pnoise2, docs::kPnoise2, std::make_index_sequence<2>());
  def_periodic(m, "pnoise3", shadeops_pnoise3, docs::kPnoise3, std::make_index_sequence<3>());
  def_periodic(m, "pnoise4", shadeops_pnoise4, docs::kPnoise4, std::make_index_sequence<4>());

  m.def("worley", worley, py::arg("x"), py::arg("y"), py::arg("z"),
        py::arg("f2") = false, py::arg("ids") = false, docs::kWorley);
  m.def("srdnoise2", srdnoise2, py::arg("x"), py::arg("y"), py::arg("angle"),
        py::arg("derivatives") = false, docs::kSrdnoise2);
  m.def("srdnoise3", srdnoise3, py::arg("x"), py::arg("y"), py::arg("z"), py::arg("angle"),
        py::arg("derivatives") = false, docs::kSrdnoise3);
}
