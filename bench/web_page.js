// Figures of the built page in headless Chromium (its software GPU stand-in), for
// docs/performance.md: the download as a static host serves it compressed, the time from
// navigation to the first picture, and, while the bot plays a run into its first boss at
// 1080x1920, the interval between frames (p50, p99, frames dropped: an interval past 1.5
// periods of 60 Hz) and the game's own work per frame (p50, p99).
//   NODE_PATH=<chrome-remote-interface> node bench/web_page.js build/web [seconds]
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const b = require("../tests/web/browser.js");

const site = process.argv[2] || "build/web";
const seconds = Number(process.argv[3] || 200);

function quantile(values, q) {
  const sorted = [...values].sort((x, y) => x - y);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}

(async () => {
  let raw = 0, gzip = 0;
  for (const name of ["gelmo.wasm", "gelmo.js", "gelmo.data", "index.html", "page.js", "gelmo.css"]) {
    const bytes = fs.readFileSync(path.join(site, name));
    raw += bytes.length;
    gzip += zlib.gzipSync(bytes, { level: 9 }).length;
    console.log(`${name}: ${(bytes.length / 1024).toFixed(0)} KiB, gzip ${(zlib.gzipSync(bytes, { level: 9 }).length / 1024).toFixed(0)} KiB`);
  }
  console.log(`download: ${(raw / 1048576).toFixed(2)} MiB raw, ${(gzip / 1048576).toFixed(2)} MiB gzip`);

  const { server, url } = await b.serve(site);
  const chrome = await b.launch();
  try {
    const firsts = [];
    for (let i = 0; i < 3; i++) {
      const tab = await b.openTab(chrome.port, { width: 390, height: 844, scale: 2, touch: true });
      await tab.Page.navigate({ url });
      await b.waitFor(tab, "window.Module && Module.gelmoFrames >= 1", 30);
      firsts.push(await b.evaluate(tab, "gelmoFirstFrameMs"));
      await tab.close();
    }
    console.log(`first picture (390x844 at 2x): ${firsts.map((t) => t.toFixed(0)).join(", ")} ms`);

    const tab = await b.openTab(chrome.port, { width: 1080, height: 1920, scale: 1, touch: true });
    await tab.Page.navigate({ url: `${url}?arg=--bot&arg=--seed=7` });
    await b.waitFor(tab, "window.Module && Module.gelmoFrames >= 1", 30);
    await b.evaluate(tab, `window.gelmoIntervals = []; Module.gelmoWorkMs = [];
      (function tick(last) { requestAnimationFrame((t) => { if (last) gelmoIntervals.push(t - last); tick(t); }); })(0); 0`);
    await b.sleep(seconds * 1000);
    const intervals = await b.evaluate(tab, "gelmoIntervals");
    const work = await b.evaluate(tab, "Module.gelmoWorkMs");
    const runs = await b.evaluate(tab, "Module.gelmoRuns");
    const gameFrames = await b.evaluate(tab, "Module.gelmoFrames");
    await b.screenshot(tab, "build/web-bench-1080x1920.png");
    const dropped = intervals.filter((t) => t > 1.5 * 1000 / 60).length;
    console.log(`1080x1920, bot seed 7, ${seconds} s, ${intervals.length} frames, ${runs} runs, ${gameFrames} game frames:`);
    console.log(`  frame interval p50 ${quantile(intervals, 0.5).toFixed(2)} ms, p99 ${quantile(intervals, 0.99).toFixed(2)} ms, dropped ${dropped}`);
    console.log(`  game work p50 ${quantile(work, 0.5).toFixed(2)} ms, p99 ${quantile(work, 0.99).toFixed(2)} ms, max ${Math.max(...work).toFixed(1)} ms`);
    const errors = tab.logs.filter((l) => /^(error|exception)/.test(l));
    if (errors.length) console.log(errors.join("\n"));
  } finally {
    chrome.stop();
    server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
