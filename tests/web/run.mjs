// The browser build in a real browser: headless chromium (software WebGL2) on a touch phone's
// viewport. The page loads, the home screen matches its reference picture, a touch on TAP TO
// PLAY starts a level, and coins and level survive a reload.
//
//   node run.mjs BUILD_WEB_DIR          (scripts/web.sh test runs it)
//   CHITIN_WEB_UPDATE_REFERENCE=1 ...   rewrites home.png from this run
//   CHITIN_CHROMIUM=/path/to/chromium   a browser elsewhere than on PATH
//   CHITIN_WEB_SHOTS=DIR                keeps every screenshot taken
import { spawn } from "node:child_process";
import { accessSync, constants, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const buildDir = path.resolve(process.argv[2] || path.join(here, "../../build-web"));
const referencePath = path.join(here, "reference/home.png");
const shotsDir = process.env.CHITIN_WEB_SHOTS || "";
const viewport = { width: 360, height: 640 };
// The page is drawn by SwiftShader on the CPU: starting takes a while on two cores.
const startTimeoutMs = 180_000;

// A pixel differs when a channel is further off than this; the picture matches while few do.
const channelTolerance = 40;
const coinKey = "Coin";
const levelKey = "InsectScene";
const maxDifferingShare = 0.03;

let failures = 0;
let passes = 0;
const began = Date.now();
function check(name, ok, detail = "") {
  if (ok) passes++;
  else failures++;
  const at = ((Date.now() - began) / 1000).toFixed(0).padStart(4);
  console.log(`${ok ? "ok  " : "FAIL"} ${at} s  ${name}${detail ? ": " + detail : ""}`);
}

function findChromium() {
  if (process.env.CHITIN_CHROMIUM) return process.env.CHITIN_CHROMIUM;
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
      const candidate = path.join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  throw new Error("no chromium on PATH (apt-get install chromium, or set CHITIN_CHROMIUM)");
}

// Starts app/web/serve.py on a free port and resolves with its address.
function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(here, "../../app/web/serve.py"), buildDir, "0"], {
      stdio: ["ignore", "pipe", "inherit"],
    });
    let out = "";
    server.stdout.on("data", (chunk) => {
      out += chunk;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve({ server, url: m[0] });
    });
    server.on("exit", (code) => reject(new Error(`serve.py ended (${code}) before serving`)));
  });
}

let shotCount = 0;
async function shot(page, name) {
  const png = await page.screenshot();
  if (shotsDir) {
    mkdirSync(shotsDir, { recursive: true });
    writeFileSync(path.join(shotsDir, `${String(++shotCount).padStart(2, "0")}-${name}.png`), png);
  }
  return png;
}

// Compares two PNGs pixel by pixel inside the page (no image library needed; a second page
// would put the game's in the background, where the browser slows its frames). Resolves with
// the share of differing pixels, 1 for different sizes.
async function differingShare(page, a, b) {
  return page.evaluate(
    async ({ a, b, tolerance }) => {
      async function pixels(b64) {
        const blob = await (await fetch("data:image/png;base64," + b64)).blob();
        const bitmap = await createImageBitmap(blob);
        const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
        const ctx = canvas.getContext("2d");
        ctx.drawImage(bitmap, 0, 0);
        return ctx.getImageData(0, 0, bitmap.width, bitmap.height);
      }
      const [pa, pb] = [await pixels(a), await pixels(b)];
      if (pa.width !== pb.width || pa.height !== pb.height) return 1;
      let differing = 0;
      for (let i = 0; i < pa.data.length; i += 4) {
        for (let c = 0; c < 3; c++) {
          if (Math.abs(pa.data[i + c] - pb.data[i + c]) > tolerance) {
            differing++;
            break;
          }
        }
      }
      return differing / (pa.width * pa.height);
    },
    { a: a.toString("base64"), b: b.toString("base64"), tolerance: channelTolerance },
  );
}

const call = (page, fn, ...args) =>
  page.evaluate(({ fn, args }) => window.Module["_" + fn](...args), { fn, args });
const prefInt = (page, key) =>
  page.evaluate((key) => window.Module.ccall("chitin_web_pref_int", "number", ["string", "number"], [key, -1]), key);
const setPrefInt = (page, key, value) =>
  page.evaluate(
    ({ key, value }) => window.Module.ccall("chitin_web_pref_set_int", "number", ["string", "number"], [key, value]),
    { key, value },
  );
const objectActive = (page, path) =>
  page.evaluate((path) => window.Module.ccall("chitin_web_object_active", "number", ["string"], [path]), path);
const sceneName = (page) => page.evaluate(() => window.Module.ccall("chitin_web_scene", "string", [], []));

async function waitFor(what, fn, timeoutMs, stepMs = 250) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, stepMs));
  }
}

// Loads the page and waits until the game runs its frames.
async function open(page, url) {
  await page.goto(url, { waitUntil: "load" });
  await page.waitForFunction(() => document.body.dataset.chitin, null, { timeout: startTimeoutMs });
  const state = await page.evaluate(() => document.body.dataset.chitin);
  if (state !== "running") {
    const why = await page.evaluate(() => document.getElementById("status").textContent);
    throw new Error(`the game did not start: ${why}`);
  }
}

// Where the page is touched, as shares of the viewport: the consent form's Accept button, an
// ad's Close button and TAP TO PLAY (a full-screen button whose label sits above the middle).
const acceptAt = { x: 0.72, y: 0.697 };
const closeAdAt = { x: 0.767, y: 0.078 };
const tapToPlayAt = { x: 0.5, y: 0.464 };
// Covers the home screen while the level loads.
const loadingScreen = "/MainCanvas/GameplayLoadingScreen";
const tap = (page, at) => page.touchscreen.tap(viewport.width * at.x, viewport.height * at.y);

// Answers the first-launch consent form and closes the app-open ad on the way to the home
// screen's scene.
async function reachHome(page) {
  return waitFor(
    "the home screen's scene",
    async () => {
      const scene = await sceneName(page);
      if (process.env.CHITIN_WEB_TRACE) console.log(`  ${((Date.now() - began) / 1000).toFixed(1)} s: ${scene}`);
      if (scene === "InsectScene") return (await objectActive(page, loadingScreen)) === 0;
      await tap(page, scene === "Consent" ? acceptAt : closeAdAt);
      return false;
    },
    startTimeoutMs,
    1500,
  );
}

async function main() {
  const { server, url } = await serve();
  const profile = mkdtempSync(path.join(tmpdir(), "chitin-web-test-"));
  const browser = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    headless: true,
    viewport,
    deviceScaleFactor: 1,
    hasTouch: true,
    isMobile: true,
    args: [
      "--use-gl=angle",
      "--use-angle=swiftshader",
      "--enable-unsafe-swiftshader",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--disable-quic",
      "--no-first-run",
    ],
  });
  const consoleLines = [];
  try {
    const page = browser.pages()[0] || (await browser.newPage());
    page.on("console", (m) => consoleLines.push(m.text()));
    page.on("pageerror", (e) => consoleLines.push("page error: " + e.message));

    const t0 = Date.now();
    await open(page, url);
    check("the page loads and the game runs", true, `${((Date.now() - t0) / 1000).toFixed(1)} s`);
    check("the store is backed by a file", (await call(page, "chitin_web_store_open")) === 1);
    check("WebGL2 context", await page.evaluate(() => !!document.createElement("canvas").getContext("webgl2")));

    await reachHome(page);
    check("consent and splash lead to the home screen", true);
    // Browsers keep sound off until the page is touched; the consent answer was a touch.
    const sound = await page.evaluate(() => window.Module.SDL2 && window.Module.SDL2.audioContext
      ? window.Module.SDL2.audioContext.state : "no audio context");
    check("sound is on after the first touch", sound === "running", sound);
    check("the game waits on the home screen", (await call(page, "chitin_web_game_state")) === 0);
    const navFailures = consoleLines.filter((l) => l.includes("navigation mesh not built"));
    check("the level's navigation mesh is baked", navFailures.length === 0, navFailures[0] || "");

    // The home screen settles (intro tweens) before its picture is taken.
    let home;
    let share = 1;
    let reference = null;
    try {
      reference = readFileSync(referencePath);
    } catch {}
    const update = process.env.CHITIN_WEB_UPDATE_REFERENCE === "1";
    if (update || !reference) {
      await new Promise((r) => setTimeout(r, 3000));
      home = await shot(page, "home");
      mkdirSync(path.dirname(referencePath), { recursive: true });
      writeFileSync(referencePath, home);
      // A picture nobody looked at is no reference: without the flag this run still fails.
      console.log(`wrote the reference ${referencePath}${update ? "" : " (none was there: look at it, then commit it)"}`);
      share = update ? 0 : 1;
    } else {
      // The label breathes: it counts as wrong only when no picture within the time matches.
      const end = Date.now() + 30_000;
      do {
        home = await shot(page, "home");
        share = await differingShare(page, home, reference);
        if (share > maxDifferingShare) await new Promise((r) => setTimeout(r, 500));
      } while (share > maxDifferingShare && Date.now() < end);
    }
    check("the home screen matches its reference", share <= maxDifferingShare,
      `${(share * 100).toFixed(2)}% of pixels differ (at most ${maxDifferingShare * 100}%)`);

    await tap(page, tapToPlayAt);
    const started = await waitFor("a level to start", async () => (await call(page, "chitin_web_game_state")) === 1, 20_000)
      .then(() => true, () => false);
    check("a touch on TAP TO PLAY starts a level", started);
    const playing = await shot(page, "playing");
    check("the screen changed from the home screen", (await differingShare(page, playing, home)) > 0.01);

    // Coins and level: the game's own keys (the level under the track scene's name), moved to
    // values a fresh store never has.
    const coinsBefore = await prefInt(page, coinKey);
    const levelBefore = await prefInt(page, levelKey);
    check("a fresh store starts with coins", coinsBefore > 0, String(coinsBefore));
    const coins = Math.max(0, coinsBefore) + 1234;
    const level = Math.max(0, levelBefore) + 3;
    check("coins are written to the store", (await setPrefInt(page, coinKey, coins)) === 1);
    check("the level is written to the store", (await setPrefInt(page, levelKey, level)) === 1);
    await waitFor("the settings copy to IndexedDB", () =>
      page.evaluate(() => { const s = window.Module.chitinPrefsSync; return s && !s.running && !s.again && s.copies > 0; }), 10_000);

    // The level plays on meanwhile and may pay a coin or two: what must survive is what the
    // store held when the page went away.
    const coinsAtReload = await prefInt(page, coinKey);
    check("the written coins are kept while playing", coinsAtReload >= coins, `${coinsAtReload} (want at least ${coins})`);
    await page.reload({ waitUntil: "load" });
    await page.waitForFunction(() => document.body.dataset.chitin, null, { timeout: startTimeoutMs });
    check("the game starts again after a reload", (await page.evaluate(() => document.body.dataset.chitin)) === "running");
    check("coins survive a reload", (await prefInt(page, coinKey)) === coinsAtReload, `${await prefInt(page, coinKey)} (want ${coinsAtReload})`);
    check("the level survives a reload", (await prefInt(page, levelKey)) === level,
      `${await prefInt(page, levelKey)} (want ${level})`);
    await reachHome(page);
    check("a reload lands on the home screen again", true);
    await shot(page, "after-reload");

    // The back gesture reaches the game as its back key, and the page stays.
    await page.goBack().catch(() => {});
    await new Promise((r) => setTimeout(r, 500));
    check("the back gesture keeps the page", (await page.evaluate(() => document.body.dataset.chitin)) === "running"
      && page.url().startsWith(url));
  } catch (e) {
    check("browser run", false, e.message);
  } finally {
    if (failures) for (const line of consoleLines.slice(-40)) console.log("  page: " + line);
    await browser.close();
    server.kill();
    rmSync(profile, { recursive: true, force: true });
  }
  console.log(`${passes} passed, ${failures} failed`);
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
