"""examples/blender_bake.py run by Blender headless, as the README gives it:
its EXR holds, bit for bit and the right way up, the float32 values the
Python module computes at swatch's pixel positions, in full-float channels;
its PNG is swatch's PNG of the same row; a bad option is one line and exit
status 2. The EXR and PNG files are read back with OpenImageIO."""

import os
import subprocess
import sys

import numpy as np
import OpenImageIO
import pytest

import shadeops

SCRIPT = os.path.join(os.environ["SHADEOPS_SOURCE_DIR"], "examples", "blender_bake.py")
SIZE, ORIGIN, SCALE, Z = (37, 23), (-1.25, 0.5), 0.1875, 0.75


def blender(args, cwd):
    # --python-use-system-env: the module of the build, on PYTHONPATH.
    return subprocess.run(["blender", "-b", "--python-use-system-env", "--python-exit-code", "1", "--python", SCRIPT,
                           "--", *args], capture_output=True, text=True, cwd=cwd, timeout=120)


@pytest.fixture(scope="module", autouse=True)
def same_python(tmp_path_factory):
    """The build's module is an extension of one Python version: Blender's own
    Python must be that version."""
    done = subprocess.run(["blender", "-b", "--python-expr", "import sys; print('python', *sys.version_info[:2])"],
                          capture_output=True, text=True, timeout=120, cwd=tmp_path_factory.mktemp("version"))
    line = next((l for l in done.stdout.splitlines() if l.startswith("python ")), "")
    if line != f"python {sys.version_info[0]} {sys.version_info[1]}":
        pytest.skip(f"Blender's Python ({line or done.stdout + done.stderr}) is not {sys.version}")


def grid():
    """swatch render's positions: the origin and step as float32, summed in double."""
    x0, y0 = (np.float64(np.float32(v)) for v in ORIGIN)
    step = np.float64(np.float32(SCALE))
    x = (x0 + np.arange(SIZE[0]) * step).astype(np.float32)
    y = (y0 + np.arange(SIZE[1]) * step).astype(np.float32)
    return x[np.newaxis, :], y[:, np.newaxis]


def expected_fbm():
    x, y = grid()
    return shadeops.fractal("fbm", "improvednoise", x, y, Z, octaves=5.5, width=np.float32(SCALE))


def expected_color():
    x, y = grid()
    return shadeops.simplexnoise(x, y, Z, channels=3)


def expected_ids():
    x, y = grid()
    return shadeops.cellularnoise(x, y, Z)[2]


def expected_srdnoise():
    x, y = grid()
    return shadeops.srdnoise3(x, y, Z, 0.5)


COMMON = ["--size", f"{SIZE[0]}x{SIZE[1]}", f"--origin={ORIGIN[0]},{ORIGIN[1]}", "--scale", str(SCALE), "--z", str(Z)]


@pytest.mark.parametrize("options, expected", [
    (["--fractal", "fbm", "--octaves", "5.5", "--width", "pixel"], expected_fbm),
    (["--noise", "simplexnoise", "--channels", "3"], expected_color),
    (["--noise", "cellularnoise", "--slot", "id"], expected_ids),
    (["--noise", "srdnoise", "--angle", "0.5"], expected_srdnoise),
], ids=["fbm", "color", "ids", "srdnoise"])
def test_the_exr_holds_the_modules_floats(tmp_path, options, expected):
    done = blender([*COMMON, *options, "-o", "baked.exr"], tmp_path)
    assert done.returncode == 0, done.stdout + done.stderr
    file = OpenImageIO.ImageInput.open(str(tmp_path / "baked.exr"))
    assert file, OpenImageIO.geterror()
    spec = file.spec()
    assert (spec.width, spec.height, spec.channelnames) == (*SIZE, ("R", "G", "B"))
    assert spec.format == OpenImageIO.FLOAT and not spec.channelformats
    pixels = file.read_image("float")
    want = expected()
    want = want if want.ndim == 3 else np.repeat(want[:, :, np.newaxis], 3, axis=2)
    assert pixels.shape == want.shape
    differ = np.flatnonzero(pixels.view(np.uint32) != want.view(np.uint32))
    assert differ.size == 0, f"{differ.size} floats differ, first at {np.unravel_index(differ[:3], want.shape)}"


def test_the_png_is_swatchs(tmp_path):
    done = blender([*COMMON, "-o", "baked.png"], tmp_path)
    assert done.returncode == 0, done.stdout + done.stderr
    swatch = subprocess.run([os.environ["SWATCH"], "render", "latticeops", "float improvednoise(point)", "-o",
                             "swatch.png", "--size", f"{SIZE[0]}x{SIZE[1]}", f"--origin={ORIGIN[0]},{ORIGIN[1]}",
                             "--scale", str(SCALE), "--param", f"z={Z}"], capture_output=True, text=True, cwd=tmp_path)
    assert swatch.returncode == 0, swatch.stderr
    baked = OpenImageIO.ImageInput.open(str(tmp_path / "baked.png")).read_image("uint8").astype(int)
    rendered = OpenImageIO.ImageInput.open(str(tmp_path / "swatch.png")).read_image("uint8").astype(int)
    assert baked.shape == (SIZE[1], SIZE[0], 3) and rendered.shape == (SIZE[1], SIZE[0], 1)
    for channel in range(3):
        # Blender rounds to 8 bits its own way: a value now and then one step off.
        steps = np.abs(baked[:, :, channel] - rendered[:, :, 0])
        assert steps.max() <= 1 and steps.sum() <= 2, steps


def test_a_bad_option_is_one_line_and_status_2(tmp_path):
    done = blender(["--size", "3", "-o", "baked.png"], tmp_path)
    assert done.returncode == 2
    assert done.stderr == "blender_bake.py: argument --size: '3' is not two numbers joined by 'x'\n"
    assert not list(tmp_path.iterdir())
