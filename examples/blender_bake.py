"""Bakes a fractal sum or a noise row of the Python module shadeops into a new
Blender image, the right way up, and saves it as a PNG or an EXR:

    blender -b --python examples/blender_bake.py -- [options] -o FILE

The rows are the point forms: float or color improvednoise(point) and
simplexnoise(point), float srdnoise(point, float) and the F1, F2 or id of
void cellularnoise(point, float, float, float). Pixel (i, j) samples x = X + i*S, y = Y + j*S with row 0 at the top, as
swatch render does, so the image is the one swatch renders. An .exr holds the
raw float32 values (one channel as R, G and B; three channels as R, G, B),
colour space Non-Color, saved by image.save. A .png shows the values mapped
by --range through Blender's own 8-bit conversion. Every failure is one line
on stderr and exit status 2. Run blender_bake.py --help for the options.
"""

import argparse
import sys

import bpy
import numpy as np



def fail(message):
    print(f"blender_bake.py: {message}", file=sys.stderr)
    sys.exit(2)


def load_shadeops():
    try:
        import shadeops
    except ImportError as error:
        fail(f"{error} (Blender's Python finds no usable module shadeops: install it, or run blender with "
             "--python-use-system-env and the module's folder on PYTHONPATH)")
    return shadeops

NOISES = ("improvednoise", "simplexnoise", "srdnoise", "cellularnoise")
KINDS = ("fbm", "turbulence", "ridged", "warp", "edges")


class Parser(argparse.ArgumentParser):
    def error(self, message):
        fail(message)


def pair(text, kind=float, sep=","):
    try:
        a, b = text.split(sep)
        return kind(a), kind(b)
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}' is not two numbers joined by '{sep}'") from None


def size(text):
    width, height = pair(text, int, "x")
    if not (1 <= width <= 16384 and 1 <= height <= 16384):
        raise argparse.ArgumentTypeError(f"'{text}' is not WIDTHxHEIGHT, each from 1 to 16384")
    return width, height


def width(text):
    if text == "pixel":
        return text
    try:
        return float(text)
    except ValueError:
        raise argparse.ArgumentTypeError(f"'{text}' is neither a number nor 'pixel'") from None


def parse(argv):
    p = Parser(prog="blender_bake.py", description="Bakes shadeops noise into a Blender image; an option given "
               "twice keeps its last value.")
    p.add_argument("-o", dest="output", metavar="FILE", required=True, help="the file to save: .png or .exr")
    p.add_argument("--noise", choices=NOISES, default="improvednoise", help="the noise (improvednoise)")
    p.add_argument("--fractal", choices=KINDS, help="its fractal sum, as shadeops_fractal.h computes it; "
                   "without it the noise's row over the point (x, y, z)")
    p.add_argument("--channels", type=int, choices=(1, 3), default=1,
                   help="the row of improvednoise or simplexnoise: one value or three (1)")
    p.add_argument("--slot", choices=("F1", "F2", "id"), default="F1", help="the cellularnoise row's result (F1)")
    p.add_argument("--size", type=size, metavar="WxH", default=(256, 256), help="WxH pixels (256x256)")
    p.add_argument("--origin", type=pair, metavar="X,Y", default=(0.0, 0.0), help="X,Y of the top-left pixel (0,0)")
    p.add_argument("--scale", type=float, metavar="S", default=1 / 32, help="the step from one pixel to the next (0.03125)")
    p.add_argument("--z", type=float, default=0.0, help="the point's z (0)")
    p.add_argument("--angle", type=float, default=0.0, help="srdnoise's angle in radians (0)")
    p.add_argument("--octaves", type=float, default=4.0, help="fractal: octaves, fractional too (4)")
    p.add_argument("--lacunarity", type=float, default=2.0, help="fractal: frequency factor (2)")
    p.add_argument("--gain", type=float, default=0.5, help="fractal: amplitude factor (0.5)")
    p.add_argument("--offset", type=float, default=1.0, help="ridged: the offset (1)")
    p.add_argument("--amount", type=float, default=0.5, help="warp: the displacement (0.5)")
    p.add_argument("--width", type=width, metavar="W|pixel", help="fractal: the filter width of the _filtered forms, or 'pixel', the pixel step")
    p.add_argument("--range", dest="shown", metavar="LO:HI|auto", help="PNG: LO:HI shown as black and white, or 'auto' (0:1 for the "
                   "rows of improvednoise and simplexnoise, -1:1 for srdnoise, else auto)")
    p.add_argument("--image", default="shadeops", help="the name of the new image datablock (shadeops)")
    args = p.parse_args(argv)
    if not args.output.lower().endswith((".png", ".exr")):
        p.error(f"-o {args.output}: expected a .png or .exr file")
    if args.shown and args.output.lower().endswith(".exr"):
        p.error("--range shapes PNG colours; an .exr holds the raw values")
    return args


def coordinates(args):
    """The pixels' x along a row and y down the columns, as an open grid: the
    origin and step rounded to float32, their sum formed in double."""
    width, height = args.size
    scale = np.float64(np.float32(args.scale))
    x0, y0 = (np.float64(np.float32(v)) for v in args.origin)
    x = (x0 + np.arange(width) * scale).astype(np.float32)
    y = (y0 + np.arange(height) * scale).astype(np.float32)
    return x[np.newaxis, :], y[:, np.newaxis]


def values(shadeops, args):
    """(height, width) or (height, width, 3) float32, row 0 at the top."""
    x, y = coordinates(args)
    if args.fractal:
        width = np.float32(args.scale) if args.width == "pixel" else args.width
        return shadeops.fractal(args.fractal, args.noise, x, y, args.z, angle=args.angle, octaves=args.octaves,
                                lacunarity=args.lacunarity, gain=args.gain, offset=args.offset, amount=args.amount,
                                width=width)
    if args.noise == "cellularnoise":
        f1, f2, ids = shadeops.cellularnoise(x, y, args.z)
        return {"F1": f1, "F2": f2, "id": ids}[args.slot]
    if args.noise == "srdnoise":
        return shadeops.srdnoise3(x, y, args.z, args.angle)
    return getattr(shadeops, args.noise)(x, y, args.z, channels=args.channels)


def shown_range(args, v):
    if args.shown and args.shown != "auto":
        return pair(args.shown, float, ":")
    if not args.shown and not args.fractal and args.noise != "cellularnoise":
        return (-1.0, 1.0) if args.noise == "srdnoise" else (0.0, 1.0)
    finite = v[np.isfinite(v)]
    low, high = (float(finite.min()), float(finite.max())) if finite.size else (0.0, 1.0)
    return (low, high) if high > low else (low - 0.5, low + 0.5)


def bake(shadeops, args):
    v = values(shadeops, args)
    raw = args.output.lower().endswith(".exr")
    if not raw:
        low, high = shown_range(args, v)
        v = ((v.astype(np.float64) - low) / (high - low)).astype(np.float32)
    height, width = v.shape[:2]
    rgb = v if v.ndim == 3 else np.repeat(v[:, :, np.newaxis], 3, axis=2)
    # Blender's pixels run from the bottom row up, four floats each.
    rgba = np.ones((height, width, 4), np.float32)
    rgba[:, :, :3] = rgb[::-1]

    image = bpy.data.images.new(args.image, width, height, alpha=False, float_buffer=True)
    image.colorspace_settings.name = "Non-Color"
    image.pixels.foreach_set(rgba.ravel())
    if raw:
        image.use_half_precision = False
        image.file_format = "OPEN_EXR"
    else:
        image.file_format = "PNG"
    image.filepath_raw = args.output
    image.save()
    what = f"{args.noise} {args.fractal}" if args.fractal else args.noise
    print(f"{args.output}: {width}x{height}, {what}, image '{image.name}'")


def main():
    argv = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    args = parse(argv)
    shadeops = load_shadeops()
    try:
        bake(shadeops, args)
    except (ValueError, TypeError, RuntimeError) as error:
        fail(error)


main()
