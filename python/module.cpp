// The Python module shadeops._shadeops: numpy arrays in, numpy arrays out
// (fresh, or the caller's own through out=), every value computed by
// libshadeops' batch functions. This layer only converts, broadcasts,
// checks and allocates; the library does all the arithmetic, with the
// interpreter's lock released.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "shadeops/shadeops.h"

#include "docstrings.h"

namespace py = pybind11;

namespace {

// Binds the batch noise functions to Python through one shared path. A bound function first calls
// prepare, which turns its arguments into a Batch of equal-shaped arrays, then builds Outputs,
// which allocates or checks the result arrays against that Batch. compute then runs the library on
// raw pointers into both, so the Batch and the Outputs must stay alive until it returns, and
// Outputs::returned shapes the Python result. The two numpy handles are filled when the module is
// initialised, before a bound function can be called.
constexpr std::array<const char*, 4> kAxes = {"x", "y", "z", "w"};

// numpy's asarray and copyto, looked up once when the module loads rather
// than on every argument of every call; kept for the life of the process.
py::handle numpy_asarray;
// A handle does not own a reference. Module start-up releases an owned one into it, so no static
// destructor touches Python objects after the interpreter has shut down.
py::handle numpy_copyto;

// Turns any index into the same type, so that expanding Object<I>... over the indices 0, 1, 2
// gives a lambda exactly three py::object parameters.
template <std::size_t>
using Object = py::object;

// Writes a shape as Python writes a tuple: no extents give "()", a single 3 gives "(3,)" with its
// trailing comma, and 2 and 3 give "(2, 3)".
std::string shape_text(const std::vector<py::ssize_t>& shape) {
  std::string text = "(";
  for (std::size_t d = 0; d < shape.size(); ++d) {
    text += std::to_string(shape[d]);
    if (shape.size() == 1 || d + 1 < shape.size()) text += ",";
    if (d + 1 < shape.size()) text += " ";
  }
  return text + ")";
}

// A 0-d array gives an empty vector, which compares equal to the broadcast shape of all-scalar
// arguments.
std::vector<py::ssize_t> shape_of(const py::array& a) {
  return std::vector<py::ssize_t>(a.shape(), a.shape() + a.ndim());
}

std::string shape_text(const py::array& a) { return shape_text(shape_of(a)); }

std::string type_name(const py::handle& value) {
  return py::str(py::type::handle_of(value).attr("__name__"));
}

// numpy keeps Python ints beyond 64 bits as objects; they are numbers all
// the same, converted as float() converts them.
bool only_python_ints(const py::array& a) {
  for (const py::handle item : a.attr("flat")) {
    // PyLong_Check also accepts subclasses of int, so an object array of Python bools passes as
    // well.
    if (!PyLong_Check(item.ptr())) return false;
  }
  // An empty object array has no item to fail the loop; the size test makes it count as not
  // numeric, and real_array then refuses it.
  return a.size() > 0;
}

// The argument as a numpy array of real numbers, or TypeError naming it.
py::array real_array(const char* fn, const char* name, const py::object& value) {
  // A plain numpy array comes back as the same object, not a copy. Outputs relies on this to
  // recognise an output that is also an input.
  py::array a = numpy_asarray(value);
  if (a.dtype().kind() == 'O' && only_python_ints(a)) a = a.attr("astype")("float64");
  // Read again because the line above may have replaced the array. The accepted kinds are bool,
  // signed and unsigned integer, and floating point; complex numbers, strings and remaining
  // objects end in the TypeError.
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
  std::array<const char*, N> names;
  std::array<py::array, N> given;  // the arguments as passed, to check out= against
  // Each entry is either the very object in given or a converted copy. Holding it here keeps the
  // memory alive while the library reads it without the lock.
  std::array<py::array_t<T>, N> in;
  std::vector<py::ssize_t> shape;
  // Elements per array. Starting from 1 gives one element for 0-d arguments, and an extent of 0
  // makes the whole product 0.
  std::size_t n = 1;
  bool scalar = true;

  const T* data(std::size_t i) const { return in[i].data(); }
};

// Starts with every extent at 1 and lets each array widen it, with shapes aligned at their last
// axis: (3, 1) and (4,) give (3, 4).
std::vector<py::ssize_t> broadcast_shape(const char* fn, const char* const* names,
                                         const py::array* arrays, std::size_t count) {
  py::ssize_t ndim = 0;
  for (std::size_t i = 0; i < count; ++i) ndim = std::max(ndim, arrays[i].ndim());
  std::vector<py::ssize_t> shape(static_cast<std::size_t>(ndim), 1);
  for (std::size_t i = 0; i < count; ++i) {
    // Missing leading axes count as 1. With three axes in all, a 1-d array has a lead of 2, so its
    // only axis is matched with the last.
    const py::ssize_t lead = ndim - arrays[i].ndim();
    for (py::ssize_t d = 0; d < arrays[i].ndim(); ++d) {
      const py::ssize_t extent = arrays[i].shape(d);
      py::ssize_t& target = shape[static_cast<std::size_t>(lead + d)];
      if (extent == target || extent == 1) continue;
      // An extent of 0 may also replace a 1, making the result empty; a later extent of 3 on that
      // axis then fails to match.
      if (target == 1) {
        target = extent;
        continue;
      }
      std::string message = std::string(fn) + ": the shapes ";
      for (std::size_t j = 0; j < count; ++j) {
        message += names[j] + std::string(" ") + shape_text(arrays[j]);
        // For three arguments this puts a comma after the first, "and" after the second and
        // nothing after the last.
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
  Batch<T, N> b;
  b.names = names;
  std::array<py::array, N>& arrays = b.given;
  // Every argument is checked for type before shapes are compared, so a wrong type is reported
  // ahead of a shape mismatch.
  for (std::size_t i = 0; i < N; ++i) arrays[i] = real_array(fn, names[i], values[i]);
  b.shape = broadcast_shape(fn, names.data(), arrays.data(), N);
  for (py::ssize_t extent : b.shape) b.n *= static_cast<std::size_t>(extent);
  for (std::size_t i = 0; i < N; ++i) {
    b.scalar = b.scalar && arrays[i].ndim() == 0;
    const py::array& a = arrays[i];
    // The library gets only a pointer and a count, so an array can be passed on uncopied only if
    // its type, C order, alignment and full shape all fit. A (1, 4) array in a (3, 4) call fails
    // on shape and is expanded below.
    const bool usable = py::isinstance<py::array_t<T>>(a) &&
                        (a.flags() & py::array::c_style) &&
                        (a.flags() & py::detail::npy_api::NPY_ARRAY_ALIGNED_) &&
                        shape_of(a) == b.shape;
    if (usable) {
      // Borrowing keeps the caller's own object, so its pointer still equals the one in given.
      b.in[i] = py::reinterpret_borrow<py::array_t<T>>(a);
    } else {
      // One pass of numpy's own casting (round to nearest) and broadcasting,
      // which also gathers non-contiguous views.
      b.in[i] = py::array_t<T>(b.shape);
      // Unsafe casting is what permits narrowing such as float64 to float32; a value beyond
      // float32's range, such as 1e300, becomes infinite.
      numpy_copyto(b.in[i], a, py::arg("casting") = "unsafe");
    }
  }
  return b;
}

// One array a call returns: its name in messages and its dtype.
struct Result {
  const char* name;
  py::dtype dtype;
};

// The bytes an array's elements span, [first, second); empty for no elements.
std::pair<std::uintptr_t, std::uintptr_t> span(const py::array& a) {
  const auto start = reinterpret_cast<std::uintptr_t>(a.data());
  // Without this, an extent of 0 would give a reach of minus one stride and so a span for bytes
  // that do not exist.
  if (a.size() == 0) return {start, start};
  std::uintptr_t low = start, high = start + static_cast<std::uintptr_t>(a.itemsize());
  for (py::ssize_t d = 0; d < a.ndim(); ++d) {
    // The distance from the first element to the last along this axis, negative for a reversed
    // view. Four reversed float64 values with a stride of -8 reach -24, so the span runs from
    // start - 24 to start + 8, which is 32 bytes.
    const py::ssize_t reach = (a.shape(d) - 1) * a.strides(d);
    if (reach < 0) low -= static_cast<std::uintptr_t>(-reach);
    else high += static_cast<std::uintptr_t>(reach);
  }
  return {low, high};
}

// Whether two arrays' spans meet: conservative for interleaved strides.
bool overlap(const py::array& a, const py::array& b) {
  const auto sa = span(a), sb = span(b);
  // The spans are half-open, so arrays that merely touch end to start do not meet, and an empty
  // array meets nothing.
  return sa.first < sa.second && sb.first < sb.second && sa.first < sb.second &&
         sb.first < sa.second;
}

// The arrays a call writes: fresh ones, or those the caller passed as out=,
// checked whole before anything is written. An output may be the very array
// the library reads an input from (it computes in place); any other sharing
// of memory with an argument or another output is refused.
class Outputs {
 public:
  // Needs a finished Batch, since it compares the outputs with both the passed and the converted
  // arguments. Any failed check throws from here, before compute can run.
  template <typename Prepared>
  Outputs(const char* fn, const Prepared& b, const std::vector<Result>& results,
          const py::object& out)
      : given_(!out.is_none()), tuple_(results.size() > 1) {
    if (!given_) {
      // The fresh arrays are in C order and not initialised; their contents mean nothing until
      // compute has succeeded.
      for (const Result& r : results) arrays_.emplace_back(r.dtype, b.shape);
      return;
    }
    std::vector<py::object> items;
    std::string all_names;
    for (const Result& r : results) {
      all_names += (all_names.empty() ? "" : ", ") + std::string(r.name);
    }
    if (!tuple_) {
      // A function with one result takes the array itself, so even a tuple holding one array fails
      // the array check below.
      items.push_back(out);
    } else if (!py::isinstance<py::tuple>(out)) {
      throw py::type_error(std::string(fn) + ": out must be a tuple of " +
                           std::to_string(results.size()) + " arrays (" + all_names + "), not " +
                           type_name(out));
    } else {
      const py::tuple t = out;
      if (t.size() != results.size()) {
        throw py::value_error(std::string(fn) + ": out must hold " +
                              std::to_string(results.size()) + " arrays (" + all_names + "), not " +
                              std::to_string(t.size()));
      }
      for (const py::handle item : t) items.push_back(py::reinterpret_borrow<py::object>(item));
    }
    for (std::size_t k = 0; k < items.size(); ++k) {
      const std::string what = tuple_ ? "out[" + std::to_string(k) + "] (" + results[k].name + ")"
                                      : std::string("out");
      const std::string where = std::string(fn) + ": " + what;
      if (!py::isinstance<py::array>(items[k])) {
        throw py::type_error(where + " must be a numpy array, not " + type_name(items[k]));
      }
      const py::array a = py::reinterpret_borrow<py::array>(items[k]);
      // Nothing is cast on the way out, because the library writes straight into this memory; the
      // type must therefore match exactly.
      if (!a.dtype().equal(results[k].dtype)) {
        throw py::type_error(where + " must be " +
                             std::string(py::str(py::handle(results[k].dtype))) + ", not " +
                             std::string(py::str(a.dtype())));
      }
      // Outputs are not broadcast: (1, 3) is refused where the arguments give (3,), although the
      // element counts agree.
      if (shape_of(a) != b.shape) {
        throw py::value_error(where + " has shape " + shape_text(a) +
                              ", but the arguments broadcast to " + shape_text(b.shape));
      }
      if (!(a.flags() & py::array::c_style)) throw py::value_error(where + " is not C-contiguous");
      if (!(a.flags() & py::detail::npy_api::NPY_ARRAY_ALIGNED_)) {
        throw py::value_error(where + " is not aligned");
      }
      if (!a.writeable()) throw py::value_error(where + " is read-only");
      for (std::size_t i = 0; i < b.given.size(); ++i) {
        // The first test shows that the argument was not converted, so the library reads the
        // caller's memory itself. With shape and C order already matched, an equal start address
        // and type then mean the same elements. The address is compared rather than the object, so
        // a second full view of the input is accepted too.
        const bool read_in_place = b.in[i].ptr() == b.given[i].ptr() &&
                                   b.in[i].data() == a.data() && b.in[i].dtype().equal(a.dtype());
        if (!read_in_place && overlap(a, b.given[i])) {
          throw py::value_error(where + " shares memory with " + b.names[i] +
                                "; an output may only be the very same array as an input");
        }
      }
      for (std::size_t j = 0; j < k; ++j) {
        // The pointer test catches one empty array passed for two outputs, which overlap would let
        // through because it spans no bytes.
        if (a.ptr() == arrays_[j].ptr() || overlap(a, arrays_[j])) {
          throw py::value_error(std::string(fn) + ": out[" + std::to_string(j) + "] (" +
                                results[j].name + ") and " + what + " share memory");
        }
      }
      arrays_.push_back(a);
    }
  }

  // The cast is unchecked, so T must match the dtype listed for result k. mutable_data can throw,
  // so callers fetch the pointer while they still hold the lock.
  template <typename T>
  T* data(std::size_t k) {
    return static_cast<T*>(arrays_[k].mutable_data());
  }

  // out= itself when given; else the fresh arrays, a 0-d result as a numpy
  // scalar, as numpy's own functions return.
  template <typename Prepared>
  py::object returned(const Prepared& b) const {
    py::list parts;
    for (const py::array& a : arrays_) {
      // Indexing a 0-d array with an empty tuple yields a numpy scalar. Arrays passed as out= skip
      // this, so the caller gets the same objects back.
      parts.append(!given_ && b.scalar ? a.attr("__getitem__")(py::tuple()) : py::object(a));
    }
    if (!tuple_) return parts[0];
    return py::tuple(parts);
  }

 private:
  bool given_;
  bool tuple_;
  std::vector<py::array> arrays_;
};

// Runs one batch function without the interpreter's lock.
template <typename Call>
void compute(const char* fn, Call call) {
  int status;
  {
    // Until the end of this block the call must not create or release Python objects. Leaving the
    // block takes the lock back, so the exception below is raised with it held.
    py::gil_scoped_release unlocked;
    status = call();
  }
  if (status != 0) throw std::runtime_error(std::string(fn) + ": the library refused the arrays");
}

// One period per axis: an int for every axis, or a sequence of one int each.
template <std::size_t N>
std::array<int, N> periods(const char* fn, const py::object& period) {
  std::array<py::object, N> items;
  // Only tuples and lists are unpacked; any other value is treated as one int for all axes, so 8
  // in three dimensions becomes 8, 8, 8.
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
    // Accepts whatever can serve as an index, numpy integers included, but refuses floats, even
    // 4.0.
    if (!PyIndex_Check(items[i].ptr())) {
      throw py::type_error(std::string(fn) + ": period must be an int or a tuple of " +
                           std::to_string(N) + " ints, not " +
                           type_name(items[i]));
    }
    // PyNumber_Index returns a new reference, hence the steal, or null with a Python error set,
    // which is passed on.
    const py::int_ value = py::reinterpret_steal<py::int_>(PyNumber_Index(items[i].ptr()));
    if (!value) throw py::error_already_set();
    int overflow = 0;
    // A value too large for long long sets overflow rather than raising, so 2**70 reaches the
    // range message below like any other bad period.
    const long long p = PyLong_AsLongLongAndOverflow(value.ptr(), &overflow);
    // -1 is both the error signal and a possible value; only a pending Python error tells them
    // apart. A real -1 goes on to fail the range check.
    if (overflow == 0 && p == -1 && PyErr_Occurred()) throw py::error_already_set();
    if (overflow != 0 || p < 1 || p > INT_MAX) {
      throw py::value_error(std::string(fn) + ": the period of " + kAxes[i] + " must be 1 to " +
                            std::to_string(INT_MAX) + ", not " + std::string(py::repr(value)));
    }
    result[i] = static_cast<int>(p);
  }
  return result;
}

// N can be at most 4, the number of names in kAxes; axes<2>() gives x and y.
template <std::size_t N>
constexpr std::array<const char*, N> axes() {
  std::array<const char*, N> names{};
  for (std::size_t i = 0; i < N; ++i) names[i] = kAxes[i];
  return names;
}

py::dtype single() { return py::dtype::of<float>(); }

// noiseN and snoiseN: N coordinates in, one float32 out.
template <typename Fn, std::size_t... I>
void def_lattice(py::module_& m, const char* name, Fn fn, const char* doc,
                 std::index_sequence<I...>) {
  // The index pack fixes the number of coordinates and drives every expansion below: parameters,
  // data pointers and argument names.
  constexpr std::size_t N = sizeof...(I);
  m.def(
      name,
      [name, fn](Object<I>... coords, const py::object& out) {
        const auto b = prepare<float, N>(name, axes<N>(), {std::move(coords)...});
        Outputs o(name, b, {{"value", single()}}, out);
        float* v = o.data<float>(0);
        // For two coordinates this expands to fn(x, y, v, n).
        compute(name, [&] { return fn(b.data(I)..., v, b.n); });
        return o.returned(b);
      },
      py::arg(kAxes[I])..., py::kw_only(), py::arg("out") = py::none(), doc);
}

// pnoiseN: N coordinates and one period per axis.
template <typename Fn, std::size_t... I>
void def_periodic(py::module_& m, const char* name, Fn fn, const char* doc,
                  std::index_sequence<I...>) {
  constexpr std::size_t N = sizeof...(I);
  m.def(
      name,
      [name, fn](Object<I>... coords, const py::object& period, const py::object& out) {
        // Periods are checked before the coordinates are converted, so a bad period costs no array
        // work.
        const auto p = periods<N>(name, period);
        const auto b = prepare<float, N>(name, axes<N>(), {std::move(coords)...});
        Outputs o(name, b, {{"value", single()}}, out);
        float* v = o.data<float>(0);
        // The two packs expand one after the other: for two axes the call is fn(x, y, period of x,
        // period of y, v, n).
        compute(name, [&] { return fn(b.data(I)..., p[I]..., v, b.n); });
        return o.returned(b);
      },
      py::arg(kAxes[I])..., py::arg("period"), py::kw_only(), py::arg("out") = py::none(), doc);
}

// Works in float64, unlike the lattice noises, so float32 coordinates are converted into new
// arrays first.
py::object worley(const py::object& x, const py::object& y, const py::object& z, bool want_f2,
                  bool want_ids, const py::object& out) {
  const auto b = prepare<double, 3>("worley", {"x", "y", "z"}, {x, y, z});
  std::vector<Result> results = {{"f1", py::dtype::of<double>()}};
  if (want_f2) results.push_back({"f2", py::dtype::of<double>()});
  if (want_ids) results.push_back({"ids", py::dtype::of<std::uint32_t>()});
  Outputs o("worley", b, results, out);
  double* f1 = o.data<double>(0);
  double* f2 = want_f2 ? o.data<double>(1) : nullptr;
  // ids is the last result when asked for, so its index is 2 with f2 and 1 without. Results not
  // asked for are passed as null pointers.
  std::uint32_t* ids = want_ids ? o.data<std::uint32_t>(results.size() - 1) : nullptr;
  compute("worley", [&] {
    return shadeops_worley(b.data(0), b.data(1), b.data(2), f1, f2, ids, b.n);
  });
  return o.returned(b);
}

// The value alone, or the value and one derivative per axis.
std::vector<Result> value_and(bool derivatives, std::initializer_list<const char*> axes) {
  // The value stays at index 0 and the derivatives follow in the order named, which the callers'
  // fixed indices depend on.
  std::vector<Result> results = {{"value", single()}};
  if (derivatives) {
    for (const char* d : axes) results.push_back({d, single()});
  }
  return results;
}

// The angle goes through prepare like a coordinate, so it may be one scalar for all points or an
// array with an angle for each.
py::object srdnoise2(const py::object& x, const py::object& y, const py::object& angle,
                     bool derivatives, const py::object& out) {
  const auto b = prepare<float, 3>("srdnoise2", {"x", "y", "angle"}, {x, y, angle});
  Outputs o("srdnoise2", b, value_and(derivatives, {"dx", "dy"}), out);
  float* v = o.data<float>(0);
  float* dx = derivatives ? o.data<float>(1) : nullptr;
  float* dy = derivatives ? o.data<float>(2) : nullptr;
  compute("srdnoise2",
          [&] { return shadeops_srdnoise2(b.data(0), b.data(1), b.data(2), v, dx, dy, b.n); });
  return o.returned(b);
}

// Same path as the 2-D function with a z coordinate and a third derivative; without derivatives
// the three pointers are null.
py::object srdnoise3(const py::object& x, const py::object& y, const py::object& z,
                     const py::object& angle, bool derivatives, const py::object& out) {
  const auto b = prepare<float, 4>("srdnoise3", {"x", "y", "z", "angle"}, {x, y, z, angle});
  Outputs o("srdnoise3", b, value_and(derivatives, {"dx", "dy", "dz"}), out);
  float* v = o.data<float>(0);
  float* dx = derivatives ? o.data<float>(1) : nullptr;
  float* dy = derivatives ? o.data<float>(2) : nullptr;
  float* dz = derivatives ? o.data<float>(3) : nullptr;
  compute("srdnoise3", [&] {
    return shadeops_srdnoise3(b.data(0), b.data(1), b.data(2), b.data(3), v, dx, dy, dz, b.n);
  });
  return o.returned(b);
}

}  // namespace

PYBIND11_MODULE(_shadeops, m) {
  m.doc() = docs::kModule;
  const py::module_ numpy = py::module_::import("numpy");
  // release() gives up ownership without dropping the reference, which keeps the function alive
  // behind the bare handle.
  numpy_asarray = py::object(numpy.attr("asarray")).release();
  numpy_copyto = py::object(numpy.attr("copyto")).release();
  m.attr("__version__") = shadeops_version();
  m.attr("results_version") = shadeops_results_version();

  // The sequence length must equal the number of coordinates the library function takes; a
  // mismatch fails to compile at the call inside def_lattice.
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

  // f2 and ids come before the keyword-only marker, so they may also be passed by position, while
  // out may not.
  m.def("worley", worley, py::arg("x"), py::arg("y"), py::arg("z"),
        py::arg("f2") = false, py::arg("ids") = false, py::kw_only(), py::arg("out") = py::none(),
        docs::kWorley);
  m.def("srdnoise2", srdnoise2, py::arg("x"), py::arg("y"), py::arg("angle"),
        py::arg("derivatives") = false, py::kw_only(), py::arg("out") = py::none(),
        docs::kSrdnoise2);
  m.def("srdnoise3", srdnoise3, py::arg("x"), py::arg("y"), py::arg("z"), py::arg("angle"),
        py::arg("derivatives") = false, py::kw_only(), py::arg("out") = py::none(),
        docs::kSrdnoise3);
}
