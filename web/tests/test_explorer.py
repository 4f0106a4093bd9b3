"""The explorer page, installed and opened from file:// in headless Chromium,
against swatch: the canvas's bytes, the copied command, the saved PNG and
the readout are what swatch render and swatch call give."""
import base64
import io
import os
import shlex
import subprocess
import tempfile
import urllib.parse

import numpy
import pytest
from PIL import Image
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By

from browser import Browser

SWATCH = os.environ.get("SWATCH", "swatch")
FRAGMENT = "#swatch="


@pytest.fixture(scope="module")
def page_url():
    """The page as the build installs it, in a prefix of its own."""
    prefix = tempfile.mkdtemp(prefix="explorer-install-")
    subprocess.run(["cmake", "--install", os.environ["SHADEOPS_BUILD"], "--prefix", prefix,
                    "--component", "explorer"], check=True, stdout=subprocess.DEVNULL)
    page = os.path.join(prefix, "share", "shadeops", "explorer", "explorer.html")
    assert os.path.isfile(page)
    return "file://" + page


@pytest.fixture(scope="module")
def browser(page_url):
    b = Browser()
    b.page_url = page_url
    b.open(page_url)
    b.wait_for("return document.getElementById('view').hasAttribute('data-drawn')")
    yield b
    errors = b.console_errors()
    b.close()
    assert errors == [], "the page logged errors"


def swatch_png(words, path):
    subprocess.run([SWATCH, "render", *words, "-o", path], check=True, stdout=subprocess.DEVNULL)
    return Image.open(path)


def canvas_rgb(browser):
    """The canvas's pixels as RGB bytes, and its size."""
    data, width, height = browser.driver.execute_script("""
        const c = document.getElementById('view');
        const d = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;
        let text = '';
        for (let i = 0; i < d.length; i += 4) text += String.fromCharCode(d[i], d[i + 1], d[i + 2]);
        return [btoa(text), c.width, c.height];""")
    return base64.b64decode(data), width, height


def rgb_of(image):
    """A PNG's samples shown as the canvas shows them: grey as equal R, G, B."""
    return image.convert("RGB").tobytes()


def fragment(words):
    return FRAGMENT + urllib.parse.quote(" ".join(shlex.quote(w) for w in words), safe="")


def drawn(browser):
    return browser.driver.execute_script("return document.getElementById('view').getAttribute('data-drawn')")


def set_field(browser, element_id, value):
    """Sets a control as a user's change would, found and changed in one
    script: the page may rebuild its controls between two WebDriver calls."""
    found = browser.driver.execute_script("""
        const field = document.getElementById(arguments[0]);
        if (!field) return 'no control';
        if (field.tagName === 'SELECT' && ![...field.options].some(o => o.value === arguments[1]))
            return 'no option';
        field.value = arguments[1];
        field.dispatchEvent(new Event('change', {bubbles: true}));
        return 'set';""", element_id, value)
    assert found == "set", f"{element_id} = {value}: {found}"


def settled(browser):
    """Waits until no view is pending; returns the error shown, if any."""
    browser.wait_for("const c = document.getElementById('view');"
                     "return !c.hasAttribute('data-pending') && c.hasAttribute('data-drawn')")
    return browser.driver.execute_script("return document.getElementById('view').getAttribute('data-error')")


def show(browser, row, fields):
    """On the page opened afresh, sets the row, then each field, through the
    controls, and waits for the last view to be drawn; returns its words."""
    browser.open(browser.page_url)
    assert settled(browser) is None
    set_field(browser, "row", row)
    assert settled(browser) is None
    for element_id, value in fields:
        set_field(browser, element_id, value)
    assert settled(browser) is None
    return shlex.split(urllib.parse.unquote(drawn(browser)[len(FRAGMENT):]))


# One row of each family, a three-channel row, a derivative row as normals
# and two fractal kinds, each set through the controls.
CASES = {
    "improvednoise": ("latticeops\tfloat improvednoise(point)",
                      [("size", "96x64"), ("scale", "0.0625"), ("param-z", "0.5")]),
    "simplexnoise": ("trigridops\tfloat simplexnoise(float, float)", [("size", "80x48"), ("origin", "-2.5,1.25")]),
    "cellularnoise": ("featureops\tvoid cellularnoise(point, float, float, float)",
                      [("size", "64x64"), ("output", "F2"), ("range", "0:1.5")]),
    "cellular ids": ("featureops\tvoid cellularnoise(point, float, float, float)",
                     [("size", "64x40"), ("look", "ids")]),
    "srdnoise": ("swirlops\tfloat srdnoise(float, float, float)", [("size", "64x64"), ("param-angle", "0.7")]),
    "three channels": ("latticeops\tcolor improvednoise(point, float)",
                       [("size", "72x40"), ("param-z", "1.5"), ("param-w", "-0.25")]),
    "normals": ("swirlops\tfloat srdnoise(point, float, float, float, float)",
                [("size", "64x48"), ("look", "normals"), ("param-angle", "0.3")]),
    "fbm": ("latticeops\tfloat improvednoise(point)",
            [("size", "96x96"), ("fractal", "fbm"), ("octaves", "6"), ("width", "pixel")]),
    "ridged": ("trigridops\tfloat simplexnoise(point)",
               [("size", "64x64"), ("fractal", "ridged"), ("octaves", "4.5"), ("gain", "0.6")]),
}


@pytest.mark.parametrize("case", CASES)
def test_canvas_holds_the_bytes_of_swatch_render(browser, case, tmp_path):
    row, fields = CASES[case]
    words = show(browser, row, fields)
    pixels, width, height = canvas_rgb(browser)
    expected = swatch_png(words, str(tmp_path / "swatch.png"))
    assert (width, height) == expected.size
    assert pixels == rgb_of(expected), f"the canvas differs from swatch render {shlex.join(words)}"


def test_newer_views_cancel_older_bands(browser, tmp_path):
    """Views asked for faster than they render: only the last is drawn, whole,
    with no band of an older one on it; its 5 rows are fewer than the
    workers, and its range is read off the whole image."""
    show(browser, "latticeops\tfloat improvednoise(point)", [("size", "32x32"), ("fractal", "fbm")])
    browser.driver.execute_script("""
        const size = document.getElementById('size');
        for (const value of ['768x768', '512x300', '37x5']) {
          size.value = value;
          size.dispatchEvent(new Event('change', {bubbles: true}));
        }""")
    assert settled(browser) is None
    words = shlex.split(urllib.parse.unquote(drawn(browser)[len(FRAGMENT):]))
    assert words[words.index("--size") + 1] == "37x5"
    pixels, width, height = canvas_rgb(browser)
    expected = swatch_png(words, str(tmp_path / "swatch.png"))
    assert (width, height) == expected.size
    assert pixels == rgb_of(expected), f"the canvas differs from swatch render {shlex.join(words)}"


def test_copied_command_and_saved_png_give_the_page_image(browser, tmp_path):
    show(browser, "latticeops\tcolor improvednoise(point)", [("size", "48x32"), ("look", ""), ("depth", "16")])
    browser.driver.find_element(By.ID, "copy-command").click()
    command = shlex.split(browser.driver.find_element(By.ID, "copied").get_attribute("value"))
    assert command[:2] == ["swatch", "render"] and command[-2] == "-o"
    written = str(tmp_path / "copied.png")
    subprocess.run([SWATCH, *command[1:-1], written], check=True, stdout=subprocess.DEVNULL)
    expected = Image.open(written)
    pixels, width, height = canvas_rgb(browser)
    # The canvas shows 8 bits; the 16-bit file's samples, rounded to 8, are it.
    assert expected.mode.startswith("RGB") or expected.mode.startswith("I")
    saved = bytes(browser.driver.execute_script("return explorerPng().then(b => Array.from(b))"))
    with open(written, "rb") as f:
        reference = Image.open(io.BytesIO(f.read()))
    page_png = Image.open(io.BytesIO(saved))
    assert page_png.size == reference.size and page_png.mode == reference.mode
    assert page_png.info.get("bitdepth", None) == reference.info.get("bitdepth", None)
    assert page_png.tobytes() == reference.tobytes(), "the saved PNG's samples differ from swatch's"
    assert (width, height) == reference.size
    set_field(browser, "depth", "")


def test_readout_gives_swatch_call_at_the_pixel(browser):
    show(browser, "latticeops\tfloat improvednoise(point)",
         [("size", "64x64"), ("origin", "1.5,-3"), ("scale", "0.1"), ("param-z", "0.25"), ("fractal", "")])
    canvas = browser.driver.find_element(By.ID, "view")
    box = browser.driver.execute_script("const r = arguments[0].getBoundingClientRect(); return [r.width, r.height]",
                                        canvas)
    i, j = 17, 40
    # From the canvas's centre to the centre of pixel (i, j).
    dx = (i + 0.5) * box[0] / 64 - box[0] / 2
    dy = (j + 0.5) * box[1] / 64 - box[1] / 2
    ActionChains(browser.driver).move_to_element_with_offset(canvas, round(dx), round(dy)).perform()
    readout = browser.wait_for("const t = document.getElementById('readout').textContent;"
                               "return t.startsWith('pixel ') && t")
    where, values = readout.split(": ", 1)
    pixel, coordinates = where[len("pixel "):].split(" at ")
    i, j = [int(k) for k in pixel.split(", ")]
    assert abs(i - 17) <= 1 and abs(j - 40) <= 1, readout
    xs, ys = [part.split(" ")[1] for part in coordinates.split(", ")]
    # Pixel (i, j)'s coordinates: origin + i * scale in double precision,
    # rounded to single, as swatch render samples them.
    scale = float(numpy.float32(0.1))
    assert (xs, ys) == ("%.9g" % numpy.float32(1.5 + i * scale), "%.9g" % numpy.float32(-3 + j * scale))
    out = subprocess.run([SWATCH, "call", "latticeops", "float improvednoise(point)", xs, ys, "0.25"],
                         check=True, capture_output=True, text=True).stdout
    assert out.strip() == "result (float): " + values.split(" ")[1]


@pytest.mark.parametrize("element_id, bad", [("size", "0x0"), ("scale", "wide"), ("octaves", "many")])
def test_bad_field_is_shown_beside_it_and_the_image_stays(browser, element_id, bad):
    show(browser, "latticeops\tfloat improvednoise(point)", [("size", "32x32"), ("fractal", "fbm")])
    before = canvas_rgb(browser)
    shown = drawn(browser)
    set_field(browser, element_id, bad)
    message = browser.wait_for(
        f"return document.querySelector('.field-error[data-for=\"{element_id}\"]').textContent")
    assert bad in message
    assert drawn(browser) == shown
    assert canvas_rgb(browser) == before
    set_field(browser, element_id, "")
    browser.wait_for(f"return document.querySelector('.field-error[data-for=\"{element_id}\"]').textContent === ''")


def test_opened_fragment_is_drawn_as_opened_and_a_bad_one_keeps_the_image(browser, page_url):
    hash_ = "#swatch=" + urllib.parse.quote("trigridops 'float simplexnoise(point)' --size=40x24 --param z=2",
                                            safe="'=")
    browser.open(page_url + hash_)
    browser.wait_for(f"return document.getElementById('view').getAttribute('data-drawn') === {hash_!r}")
    assert browser.driver.execute_script("return location.hash") == hash_
    before = canvas_rgb(browser)
    assert before[1:] == (40, 24)
    bad = fragment(["trigridops", "float simplexnoise(point)", "--size", "40x24", "--look", "sepia"])
    browser.driver.execute_script("location.hash = arguments[0]", bad)
    error = browser.wait_for("return document.getElementById('view').getAttribute('data-error')")
    assert "sepia" in error
    assert canvas_rgb(browser) == before
