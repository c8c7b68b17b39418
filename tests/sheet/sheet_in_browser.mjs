// velumar sheet as a user sees it, in headless Chromium driven over the DevTools protocol on a
// pipe (no npm package, no port): a sheet of the samples and of damaged, foreign, missing and
// oddly named files, then its DOM (one card per input in capture-time and in name order, the
// names, times, sources and badges), a click on a thumbnail (the full-size picture, and none
// before), a thumbnail's pixels against a downscaled render, the printed pages, and no request
// but the page itself.
//
// node sheet_in_browser.mjs VELUMAR CHROMIUM SAMPLES_DIR SCRATCH_DIR
import { spawn, execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { pathToFileURL } from "node:url";

const [velumar, chromium, samples, scratch] = process.argv.slice(2);
let failures = 0;
function check(ok, what) {
  if (!ok) {
    failures++;
    console.error("FAIL: " + what);
  }
}
function same(actual, expected, what) {
  const a = JSON.stringify(actual), e = JSON.stringify(expected);
  check(a === e, `${what}\n  actual:   ${a}\n  expected: ${e}`);
}

// --- The series: each file's capture time a minute apart, in an order unlike the names'.
fs.rmSync(scratch, { recursive: true, force: true });
const series = path.join(scratch, "series");
fs.mkdirSync(series, { recursive: true });
const sample = (name) => fs.readFileSync(path.join(samples, name));
const withCrLf = (bytes) => Buffer.from(bytes.toString("latin1").replace(/\n/g, "\r\n"), "latin1");
const topBitCleared = (bytes) => Buffer.from(bytes.map((b) => b & 0x7f));
const oddName = '<b>&"x.dump';
const latin1Name = Buffer.from("caf\xe9.dump", "latin1");  // not UTF-8
const files = [
  // [name as written, bytes, the card's name, badge, what its tooltip starts with]
  ["zz_two_channel.dump", sample("two_channel.dump"), "zz_two_channel.dump", "sound", null],
  [oddName, sample("busy_screen.dump"), oddName, "sound", null],
  ["restored.dump", withCrLf(sample("logic_probe.dump")), "restored.dump", "restored", "a CR added"],
  ["seven_bit.dump", topBitCleared(sample("xy_lissajous.dump")), "seven_bit.dump", "damaged", "the top bit"],
  ["cut.dump", sample("two_channel.dump").subarray(0, 300), "cut.dump", "no picture", "the file is cut short"],
  ["foreign.dump", Buffer.from("GIF89a...."), "foreign.dump", "no picture", "a GIF picture"],
  [latin1Name, sample("math_and_reference.dump"), "caf\u00e9.dump", "sound", null],
  ["a_labels.dump", sample("labels_and_markers.dump"), "a_labels.dump", "sound", null],
  ["notes.txt", Buffer.from("not taken: not a .dump file"), null, null, null],
];
const start = Date.UTC(2026, 11, 22, 11, 17, 0) / 1000;
files.forEach(([name, bytes], i) => {
  const file = Buffer.isBuffer(name) ? Buffer.concat([Buffer.from(series + "/"), name]) : path.join(series, name);
  fs.writeFileSync(file, bytes);
  fs.utimesSync(file, start + 60 * i, start + 60 * i);
});
const missing = path.join(scratch, "missing.dump");
const cards = files.filter(([, , shown]) => shown !== null);
const timeOf = (i) => new Date((start + 60 * i) * 1000).toISOString().replace(".000", "");

function velumarRun(args) {
  try {
    return { status: 0, err: execFileSync(velumar, args, { stdio: ["ignore", "ignore", "pipe"] }).toString() };
  } catch (error) {
    return { status: error.status, err: error.stderr.toString() };
  }
}
const byTime = path.join(scratch, "by-time.html");
const byName = path.join(scratch, "by-name.html");
const fourPerPage = path.join(scratch, "four.html");
const empty = path.join(scratch, "empty");
fs.mkdirSync(empty);
fs.writeFileSync(path.join(empty, "readme.txt"), "no answer files here");
const run = velumarRun(["sheet", "-j", "2", series, missing, "-o", byTime]);
same(run.status, 1, "exit status with inputs that give no picture");
check(run.err.includes("cut.dump: the file is cut short"), "the cut file is told: " + run.err);
same(velumarRun(["sheet", "--sort", "name", series, "-o", byName]).status, 1, "exit status by name");
same(velumarRun(["sheet", "--per-page", "4", series, "-o", fourPerPage]).status, 1, "exit status, 4 a page");
const emptyRun = velumarRun(["sheet", series, empty, "-o", path.join(scratch, "none.html")]);
check(emptyRun.status === 1 && /holds no answer files/.test(emptyRun.err), "a folder without answer files: " + emptyRun.err);
check(!fs.existsSync(path.join(scratch, "none.html")), "no sheet for a folder without answer files");
const overRun = velumarRun(["sheet", series, "-o", path.join(series, "a_labels.dump")]);
check(overRun.status === 1 && /would replace the input/.test(overRun.err), "-o over an input: " + overRun.err);
same(fs.readFileSync(path.join(series, "a_labels.dump")).equals(sample("labels_and_markers.dump")), true, "the input left as it was");

// --- The browser, over the DevTools protocol on fds 3 (to it) and 4 (from it).
const browser = spawn(chromium, ["--headless=new", "--no-sandbox", "--disable-gpu", "--remote-debugging-pipe",
  `--user-data-dir=${path.join(scratch, "profile")}`, "--window-size=1200,900", "--hide-scrollbars",
  "--force-device-scale-factor=1", "about:blank"], { stdio: ["ignore", "ignore", "ignore", "pipe", "pipe"] });
const toBrowser = browser.stdio[3], fromBrowser = browser.stdio[4];
let nextId = 1, buffered = "";
const pending = new Map(), listeners = [];
fromBrowser.on("data", (chunk) => {
  buffered += chunk.toString();
  let end;
  while ((end = buffered.indexOf("\0")) >= 0) {
    const message = JSON.parse(buffered.slice(0, end));
    buffered = buffered.slice(end + 1);
    if (message.id && pending.has(message.id)) {
      const { resolve, reject } = pending.get(message.id);
      pending.delete(message.id);
      message.error ? reject(new Error(JSON.stringify(message.error))) : resolve(message.result);
    } else {
      listeners.forEach((listen) => listen(message));
    }
  }
});
function send(method, params = {}, sessionId = undefined) {
  const id = nextId++;
  toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + "\0");
  return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
}
function nextEvent(name) {
  return new Promise((resolve) => listeners.push((m) => m.method === name && resolve(m.params)));
}
const timeout = setTimeout(() => { console.error("FAIL: the browser took too long"); process.exit(1); }, 90000);

const requests = [], complaints = [];
listeners.push((m) => {
  if (m.method === "Network.requestWillBeSent") requests.push(m.params.request.url);
  if (m.method === "Log.entryAdded") complaints.push(m.params.entry.text);
  if (m.method === "Runtime.exceptionThrown") complaints.push(m.params.exceptionDetails.text);
});

const { targetId } = await send("Target.createTarget", { url: "about:blank" });
const { sessionId } = await send("Target.attachToTarget", { targetId, flatten: true });
const page = (method, params) => send(method, params, sessionId);
await Promise.all(["Page.enable", "Network.enable", "Log.enable", "Runtime.enable"].map((m) => page(m)));
async function open(file) {
  const loaded = nextEvent("Page.loadEventFired");
  await page("Page.navigate", { url: pathToFileURL(file).href });
  await loaded;
}
async function evaluate(expression) {
  const { result, exceptionDetails } = await page("Runtime.evaluate", { expression, returnByValue: true, awaitPromise: true });
  if (exceptionDetails) throw new Error(JSON.stringify(exceptionDetails));
  return result.value;
}
const cardFacts = `[...document.querySelectorAll("figure.card")].map(c => ({
  name: c.querySelector(".name").textContent,
  time: c.querySelector("time")?.getAttribute("datetime") ?? null,
  badge: c.querySelector(".badge").textContent,
  tooltip: c.querySelector(".badge").getAttribute("title"),
  picture: !!c.querySelector("button.thumb img"),
  sources: c.querySelector(".sources")?.textContent ?? null,
  reason: c.querySelector(".none")?.textContent ?? null}))`;

// --- Capture-time order, texts and badges.
await open(byTime);
const shown = await evaluate(cardFacts);
same(shown.map((c) => c.name), [...cards.map(([, , name]) => name), "missing.dump"], "cards in capture-time order");
same(shown.map((c) => c.badge), [...cards.map(([, , , badge]) => badge), "no picture"], "badges");
same(shown.map((c) => c.time), [...cards.map((_, i) => timeOf(i)), null], "capture times");
same(shown.map((c) => c.picture), shown.map((c) => c.badge !== "no picture"), "a picture on every card with one");
cards.forEach(([, , name, , tooltip], i) => {
  if (tooltip) check((shown[i].tooltip ?? "").startsWith(tooltip), `${name}'s tooltip: ${shown[i].tooltip}`);
  else same(shown[i].tooltip, null, `${name} has no tooltip`);
});
same(shown[0].sources, "CH1, CH2", "the sources of the catalog");
check(/^cannot open/.test(shown.at(-1).reason ?? ""), "the missing file says why: " + shown.at(-1).reason);
check((shown[4].reason ?? "").startsWith("the file is cut short"), "the cut file's card says why");
same(await evaluate(`document.querySelector("#card-2 .name").innerHTML`), "&lt;b&gt;&amp;\"x.dump", "the odd name as text");
same(await evaluate(`document.querySelectorAll("b").length`), 0, "no element from a file name");

// The policy allows the one script by its hash, and nothing was refused or thrown.
const policy = await evaluate(`document.querySelector('meta[http-equiv="Content-Security-Policy"]').content`);
const script = await evaluate(`document.querySelector("script").textContent`);
check(policy.startsWith("default-src 'none'"), "the policy forbids fetching: " + policy);
check(policy.includes("'sha256-" + createHash("sha256").update(script).digest("base64") + "'"), "the script's hash in the policy");

// --- The full-size view: nothing before the click; the thumbnail's picture at its own size after.
same(await evaluate(`document.querySelector("#viewer img").hasAttribute("src")`), false, "no full picture before a click");
const box = await evaluate(`(() => { const r = document.querySelector("#card-1 .thumb img").getBoundingClientRect();
  return { x: r.x, y: r.y, width: r.width, height: r.height }; })()`);
for (const type of ["mousePressed", "mouseReleased"])
  await page("Input.dispatchMouseEvent", { type, x: box.x + box.width / 2, y: box.y + box.height / 2, button: "left", clickCount: 1 });
const full = await evaluate(`new Promise(done => { const img = document.querySelector("#viewer img");
  const facts = () => done({ hidden: document.getElementById("viewer").hidden, width: img.naturalWidth,
    same: img.src === document.querySelector("#card-1 .thumb img").src, shownWidth: img.getBoundingClientRect().width });
  img.complete && img.naturalWidth ? facts() : img.addEventListener("load", facts); })`);
same(full, { hidden: false, width: 1024, same: true, shownWidth: 1024 }, "the full-size view after a click");
await page("Input.dispatchKeyEvent", { type: "keyDown", key: "Escape", code: "Escape", windowsVirtualKeyCode: 27 });
same(await evaluate(`[document.getElementById("viewer").hidden, document.querySelector("#viewer img").hasAttribute("src")]`),
  [true, false], "Escape closes the view and lets the picture go");

// --- The first thumbnail's pixels against the render of its file, downscaled to the same size.
await evaluate(`Promise.all([...document.querySelectorAll(".thumb img")].slice(0, 2).map(i => i.decode()))`);
// Drawn at the render's own resolution (a vector picture at a quarter of its size drops lines
// that fall between pixels), then both averaged down to the same small size.
const shot = await page("Page.captureScreenshot", { format: "png", clip: { ...box, scale: 1024 / box.width } });
const size = "128x128!";
const thumbFile = path.join(scratch, "thumb.png");
fs.writeFileSync(path.join(scratch, "thumb-full.png"), Buffer.from(shot.data, "base64"));
execFileSync("convert", [path.join(scratch, "thumb-full.png"), "-filter", "Box", "-resize", size, thumbFile]);
function downscaledRender(name) {
  const picture = path.join(scratch, name + ".png");
  execFileSync(velumar, ["render", path.join(samples, name), "-o", picture]);
  const small = path.join(scratch, name + "-small.png");
  execFileSync("convert", [picture, "-filter", "Box", "-resize", size, small]);
  return small;
}
function difference(a, b) {
  let out;
  try { out = execFileSync("compare", ["-metric", "RMSE", a, b, "null:"], { stdio: ["ignore", "pipe", "pipe"] }).toString(); }
  catch (error) { out = error.stderr.toString(); }
  return Number(/\(([0-9.e-]+)\)/.exec(out)[1]);
}
const own = difference(thumbFile, downscaledRender("two_channel.dump"));
const other = difference(thumbFile, downscaledRender("busy_screen.dump"));
console.log(`thumbnail against its own render: ${own}, against another: ${other}`);
check(own < 0.05 && own < other / 2, `the thumbnail shows its own picture (${own} against ${other})`);

// --- Name order, and the printed pages: six cards a page by default, --per-page otherwise.
await open(byName);
same((await evaluate(cardFacts)).map((c) => c.name),
  cards.map(([, , name]) => name).sort((a, b) => Buffer.compare(Buffer.from(a), Buffer.from(b))), "cards in name order");
async function printedPages(file) {
  await open(file);
  const { data } = await page("Page.printToPDF", { preferCSSPageSize: true });
  const pdf = file.replace(/\.html$/, ".pdf");
  fs.writeFileSync(pdf, Buffer.from(data, "base64"));
  return Number(/Pages:\s+(\d+)/.exec(execFileSync("pdfinfo", [pdf]).toString())[1]);
}
same(await printedPages(byTime), Math.ceil((cards.length + 1) / 6), "printed pages, six cards a page");
same(await printedPages(fourPerPage), Math.ceil(cards.length / 4), "printed pages, four cards a page");

const foreign = requests.filter((url) => !url.startsWith("data:") && !url.startsWith("file:") && url !== "about:blank");
same(foreign, [], "requests beyond the page");
same(complaints.filter((text) => /Content Security Policy|Refused/.test(text)), [], "nothing refused by the policy");

clearTimeout(timeout);
await send("Browser.close").catch(() => {});
browser.kill();
if (failures > 0) process.exit(1);
console.log("all checks passed");
