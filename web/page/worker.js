// One worker of the explorer's pool: its own module renders here, so the page
// never waits. Requests: {id, kind: "view", words, band, bands}; {id, kind:
// "finish", band, extremes}, the pixels of a band whose range is read off the
// whole image; {kind: "probe", words, i, j}. Answers: {id, kind, band,
// result} and, while a band renders, {kind: "progress", id, band, done,
// total}. Of the views waiting, only the newest is rendered: a newer view
// cancels the older ones' bands.
"use strict";
let current = null;
let ready = createExplorerModule({
  onProgress(done, total) { postMessage({ kind: "progress", id: current.id, band: current.band, done, total }); },
}).then((module) => {
  postMessage({ kind: "rows", rows: module.rows() });
  return module;
});

const waiting = [];
let running = false;

onmessage = (event) => {
  const request = event.data;
  if (request.kind === "view") {
    // Bands of an older view still waiting are not rendered.
    for (let k = waiting.length - 1; k >= 0; --k) {
      if (waiting[k].id < request.id) waiting.splice(k, 1);
    }
  }
  waiting.push(request);
  if (!running) run();
};

async function run() {
  running = true;
  const module = await ready;
  while (waiting.length) {
    const request = waiting.shift();
    current = request;
    const words = new module.Words();
    for (const word of request.words ?? []) words.push_back(word);
    const start = performance.now();
    let result;
    try {
      if (request.kind === "view") result = module.view(words, request.band, request.bands);
      else if (request.kind === "finish") result = module.finish(request.extremes);
      else result = module.probe(words, request.i, request.j);
    } catch (e) {
      result = { error: "the module failed: " + e };
    } finally {
      words.delete();
    }
    result.milliseconds = performance.now() - start;
    const transfer = result.rgba ? [result.rgba.buffer, result.samples.buffer] : [];
    postMessage({ id: request.id, kind: request.kind, band: request.band, i: request.i, j: request.j, result }, transfer);
    // Let newer requests in before the next is taken.
    if (waiting.length) await new Promise((resume) => setTimeout(resume, 0));
  }
  running = false;
}
