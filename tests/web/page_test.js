// The built page in headless Chromium, played as on a phone: waits for the first picture, turns
// the music off in the settings, taps PLAY and START with touch events, plays the first run's
// lessons by swipes and taps, checks that the run is on, lets the run end with the coins it
// earned, reloads and finds the coins and the setting kept. Then the same by mouse in a
// desktop-sized tab. Screenshots go to the output folder to be looked at.
//   node page_test.js SITE_DIR OUT_DIR
// Prints one line per check and "N passed, N failed" at the end; exits 1 on any failure.
"use strict";
const path = require("path");
const b = require("./browser.js");

const [site, out] = process.argv.slice(2);
if (!site || !out) {
  console.error("usage: node page_test.js SITE_DIR OUT_DIR");
  process.exit(2);
}
require("fs").mkdirSync(out, { recursive: true });

let passed = 0, failed = 0;
function check(ok, what, detail) {
  if (ok) {
    passed++;
    console.log(`ok: ${what}`);
  } else {
    failed++;
    console.log(`FAILED: ${what}${detail ? ` (${detail})` : ""}`);
  }
}

// The centre of a named button in CSS pixels of the tab, or null when it is not on screen.
async function button(tab, name) {
  const at = await b.evaluate(tab, `(() => {
    const p = Module.ccall("gelmo_web_find_button", "number", ["string"], [${JSON.stringify(name)}]) >> 3;
    const r = document.getElementById("canvas").getBoundingClientRect();
    const fx = Module.HEAPF64[p], fy = Module.HEAPF64[p + 1];
    return fx < 0 ? null : [r.left + fx * r.width, r.top + fy * r.height];
  })()`);
  return at;
}

// Waits until the button is on screen and has stopped moving (panels slide in).
async function waitButton(tab, name, seconds = 10) {
  const end = Date.now() + seconds * 1000;
  let last = null;
  for (;;) {
    const at = await button(tab, name);
    if (at && last && Math.abs(at[0] - last[0]) < 0.5 && Math.abs(at[1] - last[1]) < 0.5) return at;
    last = at;
    if (Date.now() > end) throw new Error(`no ${name} on screen\n${tab.logs.join("\n")}`);
    await b.sleep(100);
  }
}

async function frames(tab) { return b.evaluate(tab, "Module.gelmoFrames || 0"); }

// A touch held for a few frames, as a finger's tap is.
async function tap(tab, [x, y]) {
  const { Input } = tab;
  if (tab.view.touch) {
    await Input.dispatchTouchEvent({ type: "touchStart", touchPoints: [{ x, y, id: 1 }] });
    await b.sleep(80);
    await Input.dispatchTouchEvent({ type: "touchEnd", touchPoints: [] });
  } else {
    await Input.dispatchMouseEvent({ type: "mouseMoved", x, y });
    await Input.dispatchMouseEvent({ type: "mousePressed", x, y, button: "left", buttons: 1, clickCount: 1 });
    await b.sleep(80);
    await Input.dispatchMouseEvent({ type: "mouseReleased", x, y, button: "left", buttons: 0, clickCount: 1 });
  }
  await b.sleep(150);
}

// A quick swipe of `dx`, `dy` CSS pixels over a few frames.
async function swipe(tab, [x, y], dx, dy) {
  const { Input } = tab;
  const steps = 5;
  if (tab.view.touch) {
    await Input.dispatchTouchEvent({ type: "touchStart", touchPoints: [{ x, y, id: 2 }] });
    for (let i = 1; i <= steps; i++) {
      await b.sleep(16);
      await Input.dispatchTouchEvent({ type: "touchMove", touchPoints: [{ x: x + dx * i / steps, y: y + dy * i / steps, id: 2 }] });
    }
    await Input.dispatchTouchEvent({ type: "touchEnd", touchPoints: [] });
  } else {
    await Input.dispatchMouseEvent({ type: "mousePressed", x, y, button: "left", buttons: 1, clickCount: 1 });
    for (let i = 1; i <= steps; i++) {
      await b.sleep(16);
      await Input.dispatchMouseEvent({ type: "mouseMoved", x: x + dx * i / steps, y: y + dy * i / steps, button: "left", buttons: 1 });
    }
    await Input.dispatchMouseEvent({ type: "mouseReleased", x: x + dx, y: y + dy, button: "left", buttons: 0, clickCount: 1 });
  }
  await b.sleep(250);
}

async function saved(tab, key) {
  return b.evaluate(tab, `(() => {
    const v = Module.ccall("gelmo_web_saved_value", "number", ["string"], [${JSON.stringify(key)}]);
    return Number.isNaN(v) ? null : v;
  })()`);
}

async function load(tab, url) {
  const started = Date.now();
  await tab.Page.navigate({ url });
  await b.waitFor(tab, "window.Module && Module.gelmoFrames >= 1", 30, "the first picture");
  const firstMs = await b.evaluate(tab, "window.gelmoFirstFrameMs");
  return { firstMs, wallMs: Date.now() - started };
}

// Plays by touch (or by mouse) in a tab of the given size; `name` prefixes the screenshots.
async function play(port, url, view, name) {
  const tab = await b.openTab(port, view);
  try {
    const first = await load(tab, url);
    console.log(`${name}: first picture ${first.firstMs.toFixed(0)} ms after navigation`);
    await waitButton(tab, "PlayButton");
    await b.sleep(300);
    await b.screenshot(tab, path.join(out, `${name}-menu.png`));
    const canvasSize = await b.evaluate(tab, "[canvas.width, canvas.height, canvas.clientWidth, canvas.clientHeight]");
    check(canvasSize[2] === view.width && canvasSize[3] === view.height && canvasSize[0] / canvasSize[2] === canvasSize[1] / canvasSize[3],
      `${name}: the canvas fills the viewport`, canvasSize.join(" "));
    // The game's picture reaches the canvas's far corner (not drawn into a corner of it).
    const corner = await b.evaluate(tab, `(() => {
      const c = document.createElement("canvas");
      c.width = canvas.width; c.height = canvas.height;
      const g = c.getContext("2d");
      g.drawImage(canvas, 0, 0);
      const d = g.getImageData(Math.floor(canvas.width * 0.9), Math.floor(canvas.height * 0.95), 1, 1).data;
      return d[0] + d[1] + d[2];
    })()`);
    check(corner > 60, `${name}: the picture fills the canvas`, `colour sum ${corner} near the bottom right`);
    // The page converts the window's XRGB pixels to the canvas's RGBA: the menu's sky, high up
    // between the title and the scores, is blue-green, far more blue than red (swapped bytes
    // would make it yellow).
    const sky = await b.evaluate(tab, `(() => {
      const c = document.createElement("canvas");
      c.width = canvas.width; c.height = canvas.height;
      const g = c.getContext("2d");
      g.drawImage(canvas, 0, 0);
      return Array.from(g.getImageData(Math.floor(canvas.width * 0.5), Math.floor(canvas.height * 0.3), 1, 1).data);
    })()`);
    check(sky[2] > sky[0] + 30 && sky[3] === 255, `${name}: the canvas shows the game's colours`, `sky ${sky.join(",")}`);

    // Settings first: the music off (kept after the reload below).
    await tap(tab, await waitButton(tab, "LayoutButton"));
    await tap(tab, await waitButton(tab, "MusicButton"));
    const music = await saved(tab, "MusicVolume");
    await b.screenshot(tab, path.join(out, `${name}-settings.png`));
    check(music === 0, `${name}: the music button turns the music off`, `MusicVolume ${music}`);
    const close = await button(tab, "LayoutButton");
    if (close) await tap(tab, close);

    await tap(tab, await waitButton(tab, "PlayButton"));
    const audio = await b.evaluate(tab, "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'");
    check(audio === "running", `${name}: sound runs once the page was touched`, audio);
    await tap(tab, await waitButton(tab, "StartButton"));
    await b.waitFor(tab, "Module.gelmoRuns >= 1", 15, "the run to start");
    check(true, `${name}: PLAY and START start a run`);
    const centre = [view.width / 2, view.height * 0.6];
    const before = await frames(tab);
    // As the first run's lessons ask: across to the other wall, a hop, a climb, back across.
    const moves = [[0.3, 0], null, [0, -0.25], [-0.3, 0], [0, -0.25], [0.3, 0]];
    for (const move of moves) {
      if (move) await swipe(tab, centre, move[0] * view.width, move[1] * view.height);
      else await tap(tab, centre);
      await b.sleep(700);
    }
    await b.sleep(1000);
    await b.screenshot(tab, path.join(out, `${name}-run.png`));
    const after = await frames(tab);
    check(after > before + 30, `${name}: the run goes on frame after frame`, `${after - before} frames`);
    check(!(await button(tab, "PlayButton")), `${name}: the frame shows the run, not the menu`);

    // The lessons that wait for a tap on CONTINUE, to the end of the first run's lessons; then
    // the gelmo stays put until the hazards end the run, and the points of the lessons' power-up
    // become coins.
    // (At one size: it takes a while.)
    let coins = await saved(tab, "money");
    if (view.earn) {
      const end = Date.now() + 90000;
      while (!(coins > 0) && Date.now() < end) {
        const next = await button(tab, "TapToContinue");
        if (next) await tap(tab, next);
        else await b.sleep(500);
        coins = await saved(tab, "money");
      }
      check(coins > 0, `${name}: the first run ends with coins earned`, `money ${coins}`);
      check(await saved(tab, "completeTutorial") === 1, `${name}: the first run's lessons are done`);
      await b.screenshot(tab, path.join(out, `${name}-run-over.png`));
    }

    // Reloaded straight away: what the run earned must be written out as the page goes.
    const synced = await b.evaluate(tab, "Module.gelmoSavesSynced");
    check(synced >= 1, `${name}: the save was written to IndexedDB`, `${synced} writes`);
    const reload = await load(tab, url);
    await waitButton(tab, "PlayButton");
    const coinsAfter = await saved(tab, "money");
    const musicAfter = await saved(tab, "MusicVolume");
    check(coinsAfter === coins, `${name}: the coins are kept across a reload`, `${coins} -> ${coinsAfter}`);
    check(musicAfter === 0, `${name}: the music setting is kept across a reload`, `${musicAfter}`);
    check(await b.evaluate(tab, "Module.gelmoSaveState") === "ready", `${name}: the save lives in IndexedDB`);
    await b.screenshot(tab, path.join(out, `${name}-reloaded.png`));
    const errors = tab.logs.filter((l) => /^(error|exception)/.test(l));
    check(errors.length === 0, `${name}: no errors on the console`, errors.join("; "));
    return { first, reload };
  } finally {
    await tab.close();
  }
}

// A browser that gives the page no IndexedDB (a private window, storage blocked): the game
// plays from memory and shows its notice.
async function noStorage(port, url) {
  const tab = await b.openTab(port, { width: 390, height: 844, scale: 2, touch: true });
  try {
    await tab.Page.addScriptToEvaluateOnNewDocument({ source: `for (const name of ["indexedDB", "webkitIndexedDB", "mozIndexedDB", "msIndexedDB"])
      Object.defineProperty(window, name, { get() { return undefined; }, configurable: true });` });
    await load(tab, url);
    await waitButton(tab, "PlayButton");
    check(await b.evaluate(tab, "Module.gelmoSaveState") === "unavailable", "no storage: the page knows it cannot save");
    await b.sleep(500);
    await b.screenshot(tab, path.join(out, "no-storage-390x844.png"));
    await tap(tab, await waitButton(tab, "LayoutButton"));
    await tap(tab, await waitButton(tab, "MusicButton"));
    check(await saved(tab, "MusicVolume") === 0, "no storage: the game plays on from memory");
    const errors = tab.logs.filter((l) => /^(error|exception)/.test(l));
    check(errors.length === 0, "no storage: no errors on the console", errors.join("; "));
  } finally {
    await tab.close();
  }
}

const saveState = (tab) => b.evaluate(tab, "Module.gelmoSaveState");

// Two tabs of the same origin: the first owns the save; the second plays on from memory, says
// so, and never writes over the first's save.
async function twoTabs(port, url) {
  const view = { width: 390, height: 844, scale: 2, touch: true };
  const first = await b.openTab(port, view);
  let second = null;
  try {
    await load(first, url);
    await waitButton(first, "PlayButton");
    check(await saveState(first) === "ready", "two tabs: the first tab owns the save");
    second = await b.openTab(port, view);
    await load(second, url);
    await waitButton(second, "PlayButton");
    check(await saveState(second) === "in use", "two tabs: the second tab knows another owns the save",
      await saveState(second));
    const notice = await b.evaluate(second, "document.getElementById('notice').hidden ? '' : document.getElementById('notice').textContent");
    check(/already running/.test(notice), "two tabs: the second tab says so", notice);
    await b.sleep(300);
    await b.screenshot(second, path.join(out, "second-tab-390x844.png"));
    // A change in the second tab: kept in its memory, never written out, not even as it goes.
    await tap(second, await waitButton(second, "LayoutButton"));
    await tap(second, await waitButton(second, "MusicButton"));
    check(await saved(second, "MusicVolume") === 0, "two tabs: the second tab plays on from memory");
    await b.evaluate(second, "window.dispatchEvent(new Event('pagehide')); 0");
    await b.sleep(300);
    check(await b.evaluate(second, "Module.gelmoSavesSynced") === 0, "two tabs: the second tab writes nothing");
    await second.close();
    second = null;
    await first.Page.bringToFront();  // a tab behind another draws no frames
    // The first tab's save, read back: without the second tab's change, and still its own.
    await load(first, url);
    await waitButton(first, "PlayButton");
    check(await saveState(first) === "ready", "two tabs: the first tab reloaded owns the save again",
      await saveState(first));
    check(await saved(first, "MusicVolume") !== 0, "two tabs: the second tab's change is not in the save");
    for (const tab of [first]) {
      const errors = tab.logs.filter((l) => /^(error|exception)/.test(l));
      check(errors.length === 0, "two tabs: no errors on the console", errors.join("; "));
    }
  } finally {
    if (second) await second.close();
    await first.close();
  }
}

// A gamepad through the browser's Gamepad API. The DevTools protocol cannot plug one in: a
// stand-in for navigator.getGamepads (a pad with the standard mapping) is put in the page before
// it loads, announced as the browser does, and its A pressed on the menu, which presses PLAY.
async function gamepad(port, url) {
  const tab = await b.openTab(port, { width: 540, height: 960, scale: 1, touch: false });
  try {
    await tab.Page.addScriptToEvaluateOnNewDocument({ source: `
      window.gelmoPad = { id: "Stand-in pad (STANDARD GAMEPAD)", index: 0, connected: true,
        mapping: "standard", timestamp: 1, axes: [0, 0, 0, 0],
        buttons: Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 })) };
      Object.defineProperty(Navigator.prototype, "getGamepads",
        { value: function () { return [window.gelmoPad, null, null, null]; }, configurable: true });
      window.gelmoPressPad = function (button, down) {
        gelmoPad.buttons[button] = { pressed: down, touched: down, value: down ? 1 : 0 };
        gelmoPad.timestamp++;
      };` });
    await load(tab, url);
    await waitButton(tab, "PlayButton");
    await b.evaluate(tab, `(() => {
      const e = new Event("gamepadconnected");
      Object.defineProperty(e, "gamepad", { value: gelmoPad });
      window.dispatchEvent(e);
    })(); 0`);
    await b.sleep(300);
    await b.evaluate(tab, "gelmoPressPad(0, true); 0");
    await b.sleep(150);
    await b.evaluate(tab, "gelmoPressPad(0, false); 0");
    let start = null;
    try { start = await waitButton(tab, "StartButton", 5); } catch (e) { /* checked below */ }
    check(!!start, "gamepad: the pad's A presses PLAY", tab.logs.filter((l) => /input|pad/i.test(l)).join("; "));
    await b.screenshot(tab, path.join(out, "gamepad-540x960.png"));
  } finally {
    await tab.close();
  }
}

(async () => {
  const { server, url } = await b.serve(site);
  const chrome = await b.launch();
  try {
    // Each size in a fresh origin of its own (another port), so each starts from an empty save.
    await play(chrome.port, url, { width: 390, height: 844, scale: 2, touch: true, earn: true }, "phone-390x844");
    const second = await b.serve(site);
    await play(chrome.port, second.url, { width: 1080, height: 1920, scale: 1, touch: true }, "touch-1080x1920");
    second.server.close();
    const third = await b.serve(site);
    await play(chrome.port, third.url, { width: 540, height: 960, scale: 1, touch: false }, "mouse-540x960");
    third.server.close();
    await noStorage(chrome.port, url);
    const fourth = await b.serve(site);
    await twoTabs(chrome.port, fourth.url);
    fourth.server.close();
    const fifth = await b.serve(site);
    await gamepad(chrome.port, fifth.url);
    fifth.server.close();
    // "Add to home screen": the manifest and every icon it names are there.
    const manifest = await (await fetch(new URL("manifest.webmanifest", url))).json();
    for (const icon of manifest.icons) {
      const got = await fetch(new URL(icon.src, url));
      check(got.ok && (await got.arrayBuffer()).byteLength > 1000, `the manifest's icon ${icon.src} is there`);
    }
    check(manifest.display === "fullscreen", "the manifest asks for full screen");
  } catch (e) {
    check(false, "the page plays", e.stack || String(e));
  } finally {
    chrome.stop();
    server.close();
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
})();
