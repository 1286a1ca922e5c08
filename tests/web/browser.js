// What the page's browser tests share: a static server for the built page (as any static host
// would serve it: no special headers), and Debian's Chromium started headless in its own
// process group, driven through the DevTools protocol (chrome-remote-interface).
"use strict";
const { spawn } = require("child_process");
const fs = require("fs");
const http = require("http");
const os = require("os");
const path = require("path");
const CDP = require("chrome-remote-interface");

const kTypes = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css",
  ".wasm": "application/wasm", ".data": "application/octet-stream", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".json": "application/json",
};

// Serves `root` on 127.0.0.1 at a free port; resolves to { server, url }.
function serve(root) {
  const base = path.resolve(root);
  const server = http.createServer((req, res) => {
    let name = decodeURIComponent(new URL(req.url, "http://x").pathname);
    if (name.endsWith("/")) name += "index.html";
    const file = path.resolve(base, "." + name);
    if (!file.startsWith(base + path.sep)) {
      res.writeHead(403);
      res.end();
      return;
    }
    fs.readFile(file, (err, body) => {
      if (err) {
        res.writeHead(404);
        res.end();
        return;
      }
      res.writeHead(200, { "Content-Type": kTypes[path.extname(file)] || "application/octet-stream",
                           "Cache-Control": "no-cache" });
      res.end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () =>
    resolve({ server, url: `http://127.0.0.1:${server.address().port}/` })));
}

// Starts Chromium headless on a new empty profile; resolves to { port, stop }.
function launch(options = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "gelmo-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--no-default-browser-check",
    "--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
    "--disable-backgrounding-occluded-windows", "--autoplay-policy=user-gesture-required",
    `--user-data-dir=${profile}`, "--remote-debugging-port=0", "about:blank",
  ];
  if (process.getuid && process.getuid() === 0) args.unshift("--no-sandbox");
  // Debian's chromium is a wrapper script: the browser is its child. Its own process group is
  // ended whole, or an orphaned browser would keep the port and its stale page.
  const child = spawn(options.chromium || "/usr/bin/chromium", args, { detached: true, stdio: ["ignore", "ignore", "pipe"] });
  let stopped = false;
  const stop = () => {
    if (stopped) return;
    stopped = true;
    try { process.kill(-child.pid, "SIGKILL"); } catch (e) { /* gone already */ }
    fs.rmSync(profile, { recursive: true, force: true });
  };
  process.on("exit", stop);
  return new Promise((resolve, reject) => {
    let text = "";
    const timer = setTimeout(() => { stop(); reject(new Error("chromium did not start:\n" + text)); }, 30000);
    child.stderr.on("data", (chunk) => {
      text += chunk;
      const m = /DevTools listening on ws:\/\/[^:]+:(\d+)\//.exec(text);
      if (m) {
        clearTimeout(timer);
        child.stderr.resume();
        resolve({ port: Number(m[1]), stop });
      }
    });
    child.on("exit", (code) => { clearTimeout(timer); if (!stopped) reject(new Error(`chromium exited (${code}):\n${text}`)); });
  });
}

// A new tab of the given size; resolves to the protocol client with its domains enabled.
async function openTab(port, view) {
  const target = await CDP.New({ port });
  const client = await CDP({ port, target });
  // Closing the connection leaves the tab open (its page running on, holding what it holds, the
  // save's lock among them): the tab is closed with it.
  const disconnect = client.close.bind(client);
  client.close = async () => {
    try {
      await disconnect();
    } finally {
      await CDP.Close({ port, id: target.id }).catch(() => {});
    }
  };
  const { Page, Runtime, Emulation } = client;
  client.logs = [];
  Runtime.consoleAPICalled(({ type, args }) => client.logs.push(`${type}: ${args.map((a) => a.value).join(" ")}`));
  Runtime.exceptionThrown(({ exceptionDetails }) => client.logs.push(`exception: ${exceptionDetails.text} ${
    exceptionDetails.exception ? exceptionDetails.exception.description : ""}`));
  await Promise.all([Page.enable(), Runtime.enable()]);
  await Emulation.setDeviceMetricsOverride({ width: view.width, height: view.height,
    deviceScaleFactor: view.scale || 1, mobile: !!view.touch });
  if (view.touch) await Emulation.setTouchEmulationEnabled({ enabled: true, maxTouchPoints: 5 });
  client.view = view;
  return client;
}

async function evaluate(client, expression) {
  const { result, exceptionDetails } = await client.Runtime.evaluate({ expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(`${expression}: ${exceptionDetails.text}`);
  return result.value;
}

async function waitFor(client, expression, seconds, what) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await evaluate(client, expression);
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what || expression}\n${client.logs.join("\n")}`);
    await sleep(50);
  }
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

async function screenshot(client, file) {
  const { data } = await client.Page.captureScreenshot({ format: "png" });
  fs.writeFileSync(file, Buffer.from(data, "base64"));
}

module.exports = { serve, launch, openTab, evaluate, waitFor, sleep, screenshot };
