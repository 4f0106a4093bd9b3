// The explorer page: the view is a swatch render command (the words after
// "render", without -o); a pool of workers' modules renders it as swatch would.
"use strict";
(() => {
  const DEFAULT_WORDS = ["latticeops", "float improvednoise(point)", "--size", "512x512", "--param", "z=0.5"];
  // The options the controls edit, in the order the words give them.
  const OPTIONS = ["--size", "--origin", "--scale", "--output", "--range", "--look", "--depth",
    "--fractal", "--octaves", "--lacunarity", "--gain", "--offset", "--amount", "--width"];
  const FRAGMENT = "#swatch=";

  const $ = (id) => document.getElementById(id);
  const canvas = $("view");
  const stage = $("stage");
  const context = canvas.getContext("2d");

  // POSIX shell words: blanks separate; '...' is literal; "..." keeps
  // backslash escapes of $ ` " \ and newline; a backslash elsewhere quotes
  // the next character.
  function shellWords(text) {
    const words = [];
    let word = null;
    for (let i = 0; i < text.length; ++i) {
      const c = text[i];
      if (c === " " || c === "\t" || c === "\n") {
        if (word !== null) words.push(word);
        word = null;
      } else if (c === "'") {
        const end = text.indexOf("'", i + 1);
        if (end < 0) throw new Error("the fragment has an unmatched '");
        word = (word ?? "") + text.slice(i + 1, end);
        i = end;
      } else if (c === '"') {
        word = word ?? "";
        for (++i; i < text.length && text[i] !== '"'; ++i) {
          if (text[i] === "\\" && i + 1 < text.length && '$`"\\\n'.includes(text[i + 1])) ++i;
          word += text[i];
        }
        if (i >= text.length) throw new Error('the fragment has an unmatched "');
      } else if (c === "\\") {
        if (i + 1 < text.length && text[i + 1] !== "\n") word = (word ?? "") + text[i + 1];
        ++i;
      } else {
        word = (word ?? "") + c;
      }
    }
    if (word !== null) words.push(word);
    return words;
  }

  const quote = (word) => (/^[A-Za-z0-9_@%+=:,.\/-]+$/.test(word) ? word : "'" + word.replace(/'/g, "'\\''") + "'");
  const quoted = (words) => words.map(quote).join(" ");

  // The view as the controls hold it: the positional words, the options,
  // the parameters by name, and options the page ignores, kept as given.
  function stateOf(words) {
    const state = { positional: [], options: {}, params: [], other: [] };
    for (let i = 0; i < words.length; ++i) {
      let word = words[i];
      let value = null;
      const equals = word.indexOf("=");
      if (word.startsWith("--") && equals > 0) {
        value = word.slice(equals + 1);
        word = word.slice(0, equals);
      }
      if (!word.startsWith("-") || word === "-") {
        state.positional.push(word);
        continue;
      }
      if (value === null) {
        if (i + 1 >= words.length) throw new Error("option " + word + " needs a value");
        value = words[++i];
      }
      if (word === "--param") {
        const at = value.indexOf("=");
        const name = at > 0 ? value.slice(0, at) : value;
        const existing = state.params.find((p) => p[0] === name);
        if (existing) existing[1] = value.slice(at + 1);
        else state.params.push([name, at > 0 ? value.slice(at + 1) : ""]);
      } else if (OPTIONS.includes(word)) {
        state.options[word] = value;
      } else {
        state.other.push(word, value);
      }
    }
    return state;
  }

  function wordsOf(state) {
    const words = [...state.positional];
    for (const option of OPTIONS.slice(0, 3)) if (state.options[option] !== undefined) words.push(option, state.options[option]);
    for (const [name, value] of state.params) words.push("--param", name + "=" + value);
    for (const option of OPTIONS.slice(3)) if (state.options[option] !== undefined) words.push(option, state.options[option]);
    return words.concat(state.other);
  }

  // The pool of workers, each with its own module, made from the module and
  // worker code this page carries, so that the page opens from a file. A
  // view is rendered as one band of rows per worker.
  const source = URL.createObjectURL(new Blob([$("worker-source").textContent], { type: "text/javascript" }));
  const workers = Array.from({ length: Math.min(8, Math.max(2, navigator.hardwareConcurrency || 2)) }, () => new Worker(source));
  const BANDS = workers.length;
  let rows = [];
  let state = null;          // the last view drawn
  let wanted = null;         // the last view asked for, which changes build on
  let shown = null;          // its words
  let nextId = 0;
  let pending = null;        // the view asked for and not yet drawn, with its bands
  let probing = false, probeNext = null;

  // A newer view cancels the older one: its bands still waiting in the
  // workers are dropped there, and those still coming are ignored here.
  function request(words, drawn, field) {
    const ask = { id: ++nextId, words, drawn, field, start: performance.now() };
    wanted = stateOf(words);
    // Scripts and tests know the view settled when the attribute goes.
    canvas.setAttribute("data-pending", "");
    pending = { ask, bands: new Array(BANDS).fill(null), left: BANDS, progress: new Array(BANDS).fill(0), rows: 0 };
    workers.forEach((worker, band) => worker.postMessage({ id: ask.id, kind: "view", words, band, bands: BANDS }));
  }

  function probe(i, j) {
    if (!shown) return;
    const ask = { kind: "probe", words: shown, i, j };
    if (probing) { probeNext = ask; return; }
    probing = true;
    workers[0].postMessage(ask);
  }

  function settled() {
    pending = null;
    $("progress").hidden = true;
    canvas.removeAttribute("data-pending");
  }

  function received(message) {
    if (message.kind === "rows") {
      rows = message.rows;
      fillRows();
      start();
    } else if (message.kind === "progress") {
      if (!pending || message.id !== pending.ask.id) return;
      pending.progress[message.band] = message.done / message.total;
      pending.rows = Math.max(pending.rows, message.total * BANDS);
      const bar = $("progress");
      const done = pending.progress.reduce((a, b) => a + b, 0);
      bar.max = BANDS;
      bar.value = done;
      bar.hidden = done >= BANDS || pending.rows < 256;
    } else if (message.kind === "view" || message.kind === "finish") {
      if (!pending || message.id !== pending.ask.id) return;
      const result = message.result;
      if (result.error) {
        const ask = pending.ask;
        settled();
        failed(ask, result.error);
        return;
      }
      const band = pending.bands[message.band];
      pending.bands[message.band] = band ? { ...band, ...result, milliseconds: band.milliseconds + result.milliseconds } : result;
      pending.progress[message.band] = 1;
      if (--pending.left > 0) return;
      const { ask, bands } = pending;
      if (bands[0].extremes && !pending.finishing) {
        // The range is read off the whole image: the bands map their values
        // by the extremes of them all.
        const extremes = bands.flatMap((b) => b.extremes);
        pending.finishing = true;
        pending.left = bands.filter((b) => b.rows > 0).length;
        bands.forEach((b, k) => { if (b.rows > 0) workers[k].postMessage({ id: ask.id, kind: "finish", band: k, extremes }); });
        return;
      }
      settled();
      answer(ask, bands);
    } else if (message.kind === "probe") {
      probing = false;
      showReadout({ ...message.result, i: message.i, j: message.j });
      if (probeNext) { const next = probeNext; probeNext = null; probe(next.i, next.j); }
    }
  }
  workers[0].onmessage = (event) => received(event.data);
  for (const worker of workers.slice(1)) worker.onmessage = (event) => { if (event.data.kind !== "rows") received(event.data); };

  function clearErrors() {
    for (const span of document.querySelectorAll(".field-error")) span.textContent = "";
    $("error").textContent = "";
    canvas.removeAttribute("data-error");
  }

  function failed(ask, error) {
    canvas.setAttribute("data-error", error);
    $("error").textContent = error;
    const span = ask.field && document.querySelector(`.field-error[data-for="${CSS.escape(ask.field)}"]`);
    if (span) span.textContent = error;
    wanted = state;
  }

  // Every band of the view is in: each goes on the canvas at its rows, and
  // their samples make the PNG's.
  function answer(ask, bands) {
    clearErrors();
    const { width, height } = bands[0];
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      fit();
    }
    const drawn = bands.filter((band) => band.rows > 0);
    for (const band of drawn) {
      context.putImageData(new ImageData(new Uint8ClampedArray(band.rgba.buffer), width, band.rows), 0, band.first);
    }
    const samples = new Uint8Array(drawn.reduce((n, band) => n + band.samples.length, 0));
    drawn.reduce((at, band) => { samples.set(band.samples, at); return at + band.samples.length; }, 0);
    const { channels, depth, description } = drawn[0];
    lastImage = { width, height, channels, depth, samples, shader: bands[0].shader };
    state = stateOf(ask.words);
    shown = ask.words;
    setControls(state);
    $("description").textContent = description;
    const total = performance.now() - ask.start;
    const slowest = Math.max(...drawn.map((band) => band.milliseconds));
    $("timing").textContent = `${width}x${height} by the ${bands[0].engine} in ${drawn.length} of ${BANDS} workers: ` +
      `the slowest band computed in ${slowest.toFixed(1)} ms, drawn ${total.toFixed(1)} ms after it was asked for`;
    canvas.setAttribute("data-milliseconds", total.toFixed(1));
    canvas.setAttribute("data-drawn", ask.drawn ?? FRAGMENT + encodeURIComponent(quoted(ask.words)));
  }
  let lastImage = null;

  function showReadout(result) {
    if (result.error) { $("readout").textContent = result.error; return; }
    const values = result.values.map((v) => `${v.name} ${v.value}`).join(", ");
    $("readout").textContent = `pixel ${result.i}, ${result.j} at x ${result.x}, y ${result.y}: ${values}`;
  }

  // Controls.
  function fillRows() {
    const select = $("row");
    for (const row of rows) {
      const option = document.createElement("option");
      option.value = row.plugin + "\t" + row.call;
      option.textContent = row.plugin + ": " + row.call;
      select.appendChild(option);
    }
  }

  function rowOf(s) {
    const [plugin, call] = s.positional;
    const stem = (plugin ?? "").replace(/^.*\//, "").replace(/\.so$/, "");
    return rows.find((r) => r.plugin === stem && (r.call === call || r.entry === call)) ||
      rows.find((r) => r.plugin === stem && call && call.includes(" " + r.entry + " "));
  }

  function setControls(s) {
    const row = rowOf(s);
    $("row").value = row ? row.plugin + "\t" + row.call : "";
    for (const element of document.querySelectorAll("[data-option]")) {
      element.value = s.options[element.dataset.option] ?? "";
    }
    const params = $("params");
    params.textContent = "";
    const names = row ? row.inputs.filter((n) => n !== "x" && (n !== "y" || s.options["--look"] === "graph")) : [];
    for (const [name] of s.params) if (!names.includes(name)) names.push(name);
    for (const name of names) {
      const div = document.createElement("div");
      div.className = "field";
      const given = s.params.find((p) => p[0] === name);
      // The name comes from the link: built as elements and text, never as markup.
      const label = document.createElement("label");
      label.htmlFor = "param-" + name;
      label.textContent = name;
      const input = document.createElement("input");
      input.id = "param-" + name;
      input.dataset.param = name;
      input.placeholder = "0";
      input.value = given ? given[1] : "";
      const error = document.createElement("span");
      error.className = "field-error";
      error.dataset.for = "param-" + name;
      div.append(label, input, error);
      params.appendChild(div);
    }
    const output = $("output");
    output.textContent = "";
    for (const name of ["", ...(row ? row.outputs : [])]) {
      const option = document.createElement("option");
      option.value = name;
      option.textContent = name || "(the look's)";
      output.appendChild(option);
    }
    output.value = s.options["--output"] ?? "";
    if (output.value !== (s.options["--output"] ?? "")) {
      const option = document.createElement("option");
      option.textContent = s.options["--output"];
      output.appendChild(option);
      output.value = s.options["--output"];
    }
  }

  // A change of one control: the view with that change, rendered; an error
  // shows beside the control, and the last image stays.
  function changed(element) {
    if (!wanted) return;
    const s = structuredClone(wanted);
    let field = element.id;
    if (element.id === "row") {
      const [plugin, call] = element.value.split("\t");
      s.positional = [plugin, call];
      // What suits one row's slots may not suit another's.
      for (const option of ["--output", "--look", "--range"]) delete s.options[option];
      const row = rows.find((r) => r.plugin === plugin && r.call === call);
      s.params = s.params.filter(([name]) => row.inputs.includes(name));
    } else if (element.dataset.param) {
      const name = element.dataset.param;
      s.params = s.params.filter((p) => p[0] !== name);
      if (element.value.trim() !== "") s.params.push([name, element.value.trim()]);
    } else if (element.dataset.option) {
      const value = element.value.trim();
      if (value === "") delete s.options[element.dataset.option];
      else s.options[element.dataset.option] = value;
    } else {
      return;
    }
    for (const span of document.querySelectorAll(".field-error")) span.textContent = "";
    request(wordsOf(s), undefined, field);
  }
  $("controls").addEventListener("change", (e) => changed(e.target));

  // The shortest text that reads back as the single.
  function single(value) {
    const f = Math.fround(value);
    for (let digits = 1; digits <= 9; ++digits) {
      const text = String(Number(f.toPrecision(digits)));
      if (Math.fround(Number(text)) === f) return text;
    }
    return String(f);
  }

  function settings() {
    const [ox, oy] = (state.options["--origin"] ?? "0,0").split(",").map(Number);
    const scale = Number(state.options["--scale"] ?? "0.03125");
    return { ox, oy, scale };
  }

  function viewWith(origin, scale) {
    const s = structuredClone(state);
    s.options["--origin"] = single(origin[0]) + "," + single(origin[1]);
    if (scale !== undefined) s.options["--scale"] = single(scale);
    request(wordsOf(s));
  }

  // Display zoom is CSS only; the canvas keeps one pixel per image pixel.
  let zoom = 1, panX = 0, panY = 0;
  function place() { canvas.style.transform = `translate(${panX}px, ${panY}px) scale(${zoom})`; }
  function fit() {
    const w = stage.clientWidth, h = stage.clientHeight;
    zoom = Math.min(1, w / canvas.width, h / canvas.height) || 1;
    panX = Math.max(0, (w - canvas.width * zoom) / 2);
    panY = Math.max(0, (h - canvas.height * zoom) / 2);
    place();
  }
  window.addEventListener("resize", fit);

  function pixelAt(event) {
    const box = canvas.getBoundingClientRect();
    const i = Math.floor((event.clientX - box.left) * canvas.width / box.width);
    const j = Math.floor((event.clientY - box.top) * canvas.height / box.height);
    return i >= 0 && j >= 0 && i < canvas.width && j < canvas.height ? [i, j] : null;
  }

  // Drag to pan: the image moves with the pointer, and the view moved by as
  // many pixels is rendered when the button comes up.
  let drag = null;
  stage.addEventListener("pointerdown", (e) => {
    if (!state) return;
    drag = { x: e.clientX, y: e.clientY, panX, panY };
    stage.classList.add("dragging");
    stage.setPointerCapture(e.pointerId);
  });
  stage.addEventListener("pointermove", (e) => {
    if (drag) {
      panX = drag.panX + e.clientX - drag.x;
      panY = drag.panY + e.clientY - drag.y;
      place();
      return;
    }
    const pixel = pixelAt(e);
    if (pixel) probe(pixel[0], pixel[1]);
  });
  stage.addEventListener("pointerup", (e) => {
    if (!drag) return;
    const di = Math.round((e.clientX - drag.x) / zoom), dj = Math.round((e.clientY - drag.y) / zoom);
    panX = drag.panX;
    panY = drag.panY;
    drag = null;
    stage.classList.remove("dragging");
    if (di === 0 && dj === 0) return;
    const { ox, oy, scale } = settings();
    viewWith([ox - di * scale, oy - dj * scale]);
    place();
  });
  // The wheel zooms about the pixel under the cursor: its coordinates stay.
  stage.addEventListener("wheel", (e) => {
    e.preventDefault();
    const pixel = pixelAt(e);
    if (!state || !pixel || pending) return;
    const { ox, oy, scale } = settings();
    const next = Math.fround(scale * Math.pow(2, Math.sign(e.deltaY) * 0.25));
    const x = Math.fround(ox + pixel[0] * scale), y = Math.fround(oy + pixel[1] * scale);
    viewWith([x - pixel[0] * next, y - pixel[1] * next], next);
  }, { passive: false });

  // Copying: to the clipboard where the page may write it, and always to the
  // "copied" box.
  function copy(text) {
    $("copied").value = text;
    if (navigator.clipboard && window.isSecureContext) navigator.clipboard.writeText(text).catch(() => {});
  }
  const fileName = () => "explorer.png";
  $("copy-link").onclick = () => {
    if (shown) copy(location.href.replace(/#.*$/, "") + FRAGMENT + encodeURIComponent(quoted(shown)));
  };
  $("copy-command").onclick = () => {
    if (shown) copy("swatch render " + quoted(shown) + " -o " + fileName());
  };
  $("copy-shader").onclick = () => { if (lastImage) copy(lastImage.shader); };
  $("save-png").onclick = async () => {
    if (!lastImage) return;
    const blob = await png(lastImage);
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = fileName();
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  };

  // A PNG of swatch's samples: grey or RGB, 8 or 16 bits, rows unfiltered,
  // compressed by the browser's zlib stream.
  const crcTable = Array.from({ length: 256 }, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  function chunk(type, data) {
    const out = new Uint8Array(12 + data.length);
    const view = new DataView(out.buffer);
    view.setUint32(0, data.length);
    for (let k = 0; k < 4; ++k) out[4 + k] = type.charCodeAt(k);
    out.set(data, 8);
    let crc = 0xffffffff;
    for (let k = 4; k < 8 + data.length; ++k) crc = crcTable[(crc ^ out[k]) & 255] ^ (crc >>> 8);
    view.setUint32(8 + data.length, (crc ^ 0xffffffff) >>> 0);
    return out;
  }
  async function png(image) {
    const header = new Uint8Array(13);
    const view = new DataView(header.buffer);
    view.setUint32(0, image.width);
    view.setUint32(4, image.height);
    header[8] = image.depth;
    header[9] = image.channels === 3 ? 2 : 0;
    const rowBytes = image.width * image.channels * image.depth / 8;
    const raw = new Uint8Array((rowBytes + 1) * image.height);
    for (let y = 0; y < image.height; ++y) raw.set(image.samples.subarray(y * rowBytes, (y + 1) * rowBytes), y * (rowBytes + 1) + 1);
    const zlib = new Uint8Array(await new Response(new Blob([raw]).stream().pipeThrough(new CompressionStream("deflate"))).arrayBuffer());
    const signature = new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10]);
    return new Blob([signature, chunk("IHDR", header), chunk("IDAT", zlib), chunk("IEND", new Uint8Array(0))], { type: "image/png" });
  }
  window.explorerPng = async () => new Uint8Array(await (await png(lastImage)).arrayBuffer());

  // The fragment: read on opening and whenever it changes, never rewritten.
  function fromFragment() {
    const hash = location.hash;
    let words = DEFAULT_WORDS;
    if (hash.startsWith(FRAGMENT)) {
      try {
        words = shellWords(decodeURIComponent(hash.slice(FRAGMENT.length)));
        stateOf(words);
      } catch (e) {
        canvas.setAttribute("data-error", e.message);
        $("error").textContent = e.message;
        return;
      }
    }
    request(words, hash);
  }
  function start() {
    fromFragment();
    window.addEventListener("hashchange", fromFragment);
  }
})();
