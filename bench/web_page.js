// Figures of the built page in headless Chromium (its software GPU stand-in), for
// docs/performance.md: the download as a static host serves it compressed, the time from
// navigation to the first picture, and, while the bot plays, the interval between frames (p50,
// p99, frames dropped: an interval past 1.5 periods of 60 Hz) and the game's own work per frame
// (p50, p99) at a phone's 390x844 (pixel ratio 2), at 1080x1920 through a run and its first
// boss (seed 7's bot meets the owl about three minutes in), and at 540x960.
//   NODE_PATH=<chrome-remote-interface> node bench/web_page.js build/web [seconds at 1080x1920]
// Screenshots go to build/web-shots/bench-*.png.
"use strict";
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");
const b = require("../tests/web/browser.js");

const site = process.argv[2] || "build/web";
const seconds = Number(process.argv[3] || 240);
const shots = "build/web-shots";
fs.mkdirSync(shots, { recursive: true });

function quantile(values, q) {
  const sorted = [...values].sort((x, y) => x - y);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))] : NaN;
}
const kDropped = 1.5 * 1000 / 60;

function figures(intervals, work) {
  const dropped = intervals.filter((t) => t > kDropped).length;
  return `${intervals.length} frames: interval p50 ${quantile(intervals, 0.5).toFixed(2)} ms, p99 ${
    quantile(intervals, 0.99).toFixed(2)} ms, dropped ${dropped} (${(100 * dropped / intervals.length).toFixed(2)} %); ` +
    `game work p50 ${quantile(work, 0.5).toFixed(2)} ms, p99 ${quantile(work, 0.99).toFixed(2)} ms`;
}

// The bot plays for `secs` in a tab of the given size; the boss's health bar on screen marks the
// boss fight.
async function botRun(port, url, view, secs, name) {
  const tab = await b.openTab(port, view);
  try {
    await tab.Page.navigate({ url: `${url}?arg=--bot&arg=--seed=7` });
    await b.waitFor(tab, "window.Module && Module.gelmoFrames >= 1", 30);
    await b.evaluate(tab, `window.gelmoIntervals = []; window.gelmoBoss = []; Module.gelmoWorkMs = [];
      (function tick(last) { requestAnimationFrame((t) => { if (last) gelmoIntervals.push(t - last); tick(t); }); })(0);
      setInterval(() => {
        const p = Module.ccall("gelmo_web_find_button", "number", ["string"], ["BossHealthLeft"]) >> 3;
        gelmoBoss.push([gelmoIntervals.length, Module.HEAPF64[p] >= 0]);
      }, 500); 0`);
    let bossShot = false;
    for (let t = 0; t < secs; t += 5) {
      await b.sleep(5000);
      const boss = await b.evaluate(tab, "gelmoBoss.length && gelmoBoss[gelmoBoss.length - 1][1]");
      if (boss && !bossShot) {
        await b.sleep(3000);
        await b.screenshot(tab, path.join(shots, `bench-${name}-boss.png`));
        bossShot = true;
      }
    }
    const intervals = await b.evaluate(tab, "gelmoIntervals");
    const work = await b.evaluate(tab, "Module.gelmoWorkMs");
    const boss = await b.evaluate(tab, "gelmoBoss");
    await b.screenshot(tab, path.join(shots, `bench-${name}.png`));
    console.log(`${name}, bot seed 7, ${secs} s, ${await b.evaluate(tab, "Module.gelmoRuns")} runs:`);
    console.log(`  ${figures(intervals, work)}`);
    const during = boss.filter(([, on]) => on).map(([n]) => n);
    if (during.length) {
      const from = Math.min(...during), to = Math.max(...during);
      console.log(`  the boss on screen for ${(during.length / 2).toFixed(0)} s: ${figures(intervals.slice(from, to), work.slice(from, to))}`);
    } else {
      console.log("  no boss met");
    }
    const errors = tab.logs.filter((l) => /^(error|exception)/.test(l));
    if (errors.length) console.log(errors.join("\n"));
  } finally {
    await tab.close();
  }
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
    for (let i = 0; i < 5; i++) {
      const tab = await b.openTab(chrome.port, { width: 390, height: 844, scale: 2, touch: true });
      await tab.Page.navigate({ url });
      await b.waitFor(tab, "window.Module && Module.gelmoFrames >= 1", 30);
      firsts.push(await b.evaluate(tab, "gelmoFirstFrameMs"));
      await tab.close();
    }
    console.log(`first picture (390x844 at 2x): ${firsts.map((t) => t.toFixed(0)).join(", ")} ms`);
    await botRun(chrome.port, url, { width: 1080, height: 1920, scale: 1, touch: true }, seconds, "1080x1920");
    await botRun(chrome.port, url, { width: 390, height: 844, scale: 2, touch: true }, 60, "390x844");
    await botRun(chrome.port, url, { width: 540, height: 960, scale: 1, touch: false }, 60, "540x960");
  } finally {
    chrome.stop();
    server.close();
  }
})().catch((e) => { console.error(e); process.exit(1); });
