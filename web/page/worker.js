// The explorer's worker: the module renders here, so the page never waits.
// Requests: {id, kind: "view" | "probe", words, i, j}; answers: {id, kind,
// result} and, while a view renders, {kind: "progress", done, total}.
"use strict";
let ready = createExplorerModule({
  onProgress(done, total) { postMessage({ kind: "progress", done, total }); },
}).then((module) => {
  postMessage({ kind: "rows", rows: module.rows() });
  return module;
});

onmessage = async (event) => {
  const request = event.data;
  const module = await ready;
  const words = new module.Words();
  for (const word of request.words) words.push_back(word);
  const start = performance.now();
  let result;
  try {
    result = request.kind === "view" ? module.view(words) : module.probe(words, request.i, request.j);
  } catch (e) {
    result = { error: "the module failed: " + e };
  } finally {
    words.delete();
  }
  result.milliseconds = performance.now() - start;
  const transfer = result.rgba ? [result.rgba.buffer, result.samples.buffer] : [];
  postMessage({ id: request.id, kind: request.kind, i: request.i, j: request.j, result }, transfer);
};
