#!/usr/bin/env python3
"""A 512 x 512 heightmap: fractal Brownian motion of simplex noise, one call
over an open grid, written as a 16-bit greyscale PNG with numpy and the
standard library only.

    PYTHONPATH=build/release/python python3 examples/heightmap.py [out.png]
"""

import os
import struct
import sys
import zlib

try:
    import numpy as np
except ImportError:
    sys.exit("heightmap.py: this Python has no numpy; run it with one that has (Debian: /usr/bin/python3)")
# Run from a source checkout, the module of the release build serves too.
release_build = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "build", "release", "python")
if os.path.isdir(release_build):
    sys.path.append(release_build)
try:
    import shadeops
except ModuleNotFoundError as error:
    if error.name != "shadeops":
        raise
    sys.exit(f"heightmap.py: {sys.executable} finds no module shadeops; install it (pip install . in the source "
             "tree, or cmake --install) or put the folder that holds it on PYTHONPATH")
except ImportError as error:
    sys.exit(f"heightmap.py: {error}")

SIZE = 512
OCTAVES = 7


def write_png16(path, image):
    """image: 2-D array of uint16, written as greyscale with the Up filter."""
    rows = image.astype(">u2").view(np.uint8).reshape(image.shape[0], -1)
    up = rows - np.vstack([np.zeros_like(rows[:1]), rows[:-1]])
    raw = np.hstack([np.full((rows.shape[0], 1), 2, np.uint8), up]).tobytes()

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", image.shape[1], image.shape[0], 16, 0, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
                + chunk(b"IEND", b""))


def scaled16(height):
    """Heights scaled to the full 16-bit range."""
    low, high = height.min(), height.max()
    return np.round((height - low) / (high - low) * 65535.0).astype(np.uint16)


def heightmap(size=SIZE):
    """The heights over [0, 4) x [0, 4): x along the rows, y down the columns."""
    coords = np.linspace(0.0, 4.0, size, endpoint=False, dtype=np.float32)
    height = shadeops.fractal("fbm", "simplexnoise", x=coords[np.newaxis, :], y=coords[:, np.newaxis],
                              octaves=OCTAVES)
    return scaled16(height)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "heightmap.png"
    write_png16(path, heightmap())
    print(f"{path}: {SIZE} x {SIZE}, 16-bit greyscale")


if __name__ == "__main__":
    main()
