"""The heightmap example writes a valid 16-bit PNG of its fBm heights."""

import importlib.util
import os
import struct
import subprocess
import sys
import zlib

import numpy as np

EXAMPLE = os.path.join(os.path.dirname(__file__), os.pardir, os.pardir, "examples", "heightmap.py")


def read_png16(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n"
    chunks, at = [], 8
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        assert struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0] == zlib.crc32(kind + body)
        chunks.append((kind, body))
        at += 12 + length
    assert [k for k, _ in chunks] == [b"IHDR", b"IDAT", b"IEND"]
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[0][1])
    assert (depth, colour, interlace) == (16, 0, 0)
    rows = np.frombuffer(zlib.decompress(chunks[1][1]), np.uint8).reshape(height, 1 + 2 * width)
    assert (rows[:, 0] == 2).all()
    return np.cumsum(rows[:, 1:], axis=0, dtype=np.uint8).view(">u2").astype(np.uint16)


def test_the_picture_holds_the_heights(tmp_path):
    path = tmp_path / "heightmap.png"
    run = subprocess.run([sys.executable, EXAMPLE, str(path)], capture_output=True, text=True, timeout=120)
    assert run.returncode == 0, run.stderr
    image = read_png16(path)

    spec = importlib.util.spec_from_file_location("heightmap", EXAMPLE)
    example = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(example)
    assert image.shape == (example.SIZE, example.SIZE)
    assert image.min() == 0 and image.max() == 65535
    np.testing.assert_array_equal(image, example.heightmap())
