#!/usr/bin/env node
// The receipt pipeline in Debian's Chromium: renderReceipt for a 30-line invoice, and toRaster per
// megapixel beside the floor for any per-pixel pass (each pixel read once as a 32-bit word) on the
// same pixels. Every function runs on a fresh page, and the rounds alternate which goes first, so
// neither the JIT's state nor a busy moment of the machine favours one; the ratios are taken
// round by round. Prints figures; never passes or fails.
// Run by hand: node bench/web/receipt.mjs [rounds, default 7]
import { mkdtemp, readFile, rm } from "node:fs/promises";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { dirname, extname, join, normalize } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const here = dirname(fileURLToPath(import.meta.url));
const web = join(here, "..", "..", "web");
const require = createRequire(join(web, "package.json"));
const { chromium } = require("playwright-core");
const { build } = await import(pathToFileURL(require.resolve("vite")).href);

const outDir = await mkdtemp(join(tmpdir(), "zolan-receipt-bench-"));
await build({
  root: join(here, "page"),
  configFile: false,
  logLevel: "warn",
  resolve: { alias: { "@fontsource-variable/vazirmatn": join(web, "node_modules/@fontsource-variable/vazirmatn/index.css") } },
  build: { outDir, emptyOutDir: true },
});

const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css", ".woff2": "font/woff2" };
const server = createServer(async (request, response) => {
  const path = new URL(request.url, "http://127.0.0.1").pathname;
  const file = normalize(join(outDir, path.endsWith("/") ? path + "index.html" : path));
  const body = file.startsWith(outDir) ? await readFile(file).catch(() => null) : null;
  response.writeHead(body ? 200 : 404, { "content-type": types[extname(file)] ?? "application/octet-stream" });
  response.end(body ?? "");
});
await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));

const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update", "--disable-sync"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({ executablePath: process.env.ZOLAN_CHROMIUM ?? "/usr/bin/chromium", headless: true, args });

const rounds = Number(process.argv[2] ?? 7);
const url = "http://127.0.0.1:" + server.address().port + "/";

// A page of its own for one call of the bench's functions.
async function onFreshPage(call, ...args) {
  const page = await browser.newPage();
  try {
    await page.goto(url);
    await page.waitForFunction(() => window.receiptBench !== undefined);
    return await page.evaluate(call, args);
  } finally {
    await page.close();
  }
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const spread = (values) => median(values).toFixed(2) + " (" + Math.min(...values).toFixed(2) + "-" + Math.max(...values).toFixed(2) + ")";

try {
  const lines = Array.from({ length: 30 }, (_, i) => ({
    description: "قلم دارویی شماره " + (i + 1),
    qty: String(1 + (i % 3)) + ".000",
    unitPrice: "125000",
    lineTotal: String(125000 * (1 + (i % 3))),
  }));
  const total = String(lines.reduce((sum, l) => sum + Number(l.lineTotal), 0));
  const invoice = {
    type: "sale", number: 4821, person: { displayName: "مریم احمدی" }, lines,
    lineDiscount: "0", discount: "5000", taxTotal: "90000", total, paidAmount: total,
  };
  const receipt = await onFreshPage(([inv]) => window.receiptBench.receipt(inv, 40), invoice);

  const kinds = ["receipt", "random"];
  const passes = ["toRaster", "wordFloor", "wordSumFloor"];
  const floors = ["wordFloor", "wordSumFloor"];
  const perMp = {};
  const ratios = {};
  for (const pass of passes) perMp[pass] = { receipt: [], random: [] };
  for (const floor of floors) ratios[floor] = { receipt: [], random: [] };
  for (let round = 0; round < rounds; round++) {
    // Each round starts with another function.
    const order = passes.map((_, i) => passes[(i + round) % passes.length]);
    for (const kind of kinds) {
      const ms = {};
      for (const pass of order) {
        const r = await onFreshPage(([p, k]) => window.receiptBench.raster(p, k, 30), pass, kind);
        ms[pass] = r.medianMs / r.megapixels;
        perMp[pass][kind].push(ms[pass]);
      }
      for (const floor of floors) ratios[floor][kind].push(ms.toRaster / ms[floor]);
    }
  }

  const timing = (t) => t.medianMs.toFixed(3) + " ms median, " + t.p90Ms.toFixed(3) + " ms p90 (" + t.runs + " samples)";
  console.log("Chromium " + browser.version() + ", " + rounds + " interleaved rounds, a fresh page per function");
  console.log("renderReceipt, 30-line invoice, 80 mm (" + receipt.bytes + " bytes): " + timing(receipt));
  console.log("per megapixel, median (min-max) of the rounds:");
  for (const kind of kinds) {
    console.log("  " + kind + " pixels: toRaster " + spread(perMp.toRaster[kind]) + " ms, word floor (xor) " +
      spread(perMp.wordFloor[kind]) + " ms, word floor (sum) " + spread(perMp.wordSumFloor[kind]) + " ms");
    console.log("  toRaster / word floor (xor), " + kind + ": " + spread(ratios.wordFloor[kind]) + "x; " +
      "/ word floor (sum): " + spread(ratios.wordSumFloor[kind]) + "x");
  }
} finally {
  await browser.close();
  server.close();
  await rm(outDir, { recursive: true, force: true });
}
