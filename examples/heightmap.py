#!/usr/bin/env python3
"""A 512 x 512 heightmap: fractal Brownian motion of simplex noise, written
as a 16-bit greyscale PNG with numpy and the standard library only.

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


def fbm(x, y, octaves=OCTAVES, lacunarity=2.0, gain=0.5):
    """Octaves of simplex noise, each twice the frequency and half the amplitude."""
    height = np.zeros(np.broadcast(x, y).shape, np.float32)
    frequency, amplitude = 1.0, 1.0
    for octave in range(octaves):
        # Each octave is shifted, so that the lattice points of all do not meet at 0.
        height += amplitude * shadeops.snoise2(x * frequency + 17.3 * octave, y * frequency - 5.1 * octave)
        frequency *= lacunarity
        amplitude *= gain
    return height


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


def heightmap(size=SIZE):
    """The heights over [0, 4) x [0, 4), scaled to the full 16-bit range."""
    coords = np.linspace(0.0, 4.0, size, endpoint=False, dtype=np.float32)
    height = fbm(coords[np.newaxis, :], coords[:, np.newaxis])
    low, high = height.min(), height.max()
    return np.round((height - low) / (high - low) * 65535.0).astype(np.uint16)


def main():
    path = sys.argv[1] if len(sys.argv) > 1 else "heightmap.png"
    write_png16(path, heightmap())
    print(f"{path}: {SIZE} x {SIZE}, 16-bit greyscale")


if __name__ == "__main__":
    main()
