"""Redraw times of the explorer page in headless Chromium: each view drawn
once to warm up, then redrawn with z changed, from the change to the last
pixel on the canvas (the page's data-milliseconds).

usage: /usr/bin/python3 web/redraw_times.py PAGE.html [REDRAWS]"""
import statistics
import sys
import urllib.parse

sys.path.insert(0, __file__.rsplit("/", 1)[0] + "/tests")
from browser import Browser  # noqa: E402

VIEWS = {
    "1024x1024 float improvednoise(point)": "latticeops 'float improvednoise(point)' --size 1024x1024",
    "512x512 fbm of 6 octaves": "latticeops 'float improvednoise(point)' --size 512x512 --fractal fbm --octaves 6",
}


def main():
    page, redraws = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 10
    b = Browser()
    try:
        for name, words in VIEWS.items():
            b.open("file://" + page + "#swatch=" + urllib.parse.quote(words))
            b.wait_for("const c = document.getElementById('view'); return c.hasAttribute('data-drawn') && !c.hasAttribute('data-pending')")
            times, engine = [], ""
            for k in range(redraws):
                b.driver.execute_script("""
                    const f = document.getElementById('param-z');
                    f.value = arguments[0];
                    f.dispatchEvent(new Event('change', {bubbles: true}));""", str(0.5 + k * 0.125))
                b.wait_for("return !document.getElementById('view').hasAttribute('data-pending')")
                times.append(float(b.driver.execute_script("return document.getElementById('view').dataset.milliseconds")))
                engine = b.driver.execute_script("return document.getElementById('timing').textContent")
            print(f"{name}: median {statistics.median(times):.1f} ms, min {min(times):.1f} ms over {redraws} redraws ({engine})")
    finally:
        b.close()


if __name__ == "__main__":
    main()
