#!/usr/bin/env node
// The receipt pipeline in Debian's Chromium: renderReceipt for a 30-line invoice, and toRaster per
// megapixel beside a bare loop over the same pixels (the floor for any per-pixel pass), in one run.
// Prints figures; never passes or fails. Run by hand: node bench/web/receipt.mjs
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

try {
  const page = await browser.newPage();
  await page.goto("http://127.0.0.1:" + server.address().port + "/");
  await page.waitForFunction(() => window.receiptBench !== undefined);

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

  const receipt = await page.evaluate((inv) => window.receiptBench.receipt(inv, 40), invoice);
  const rasters = [];
  for (const kind of ["receipt", "random"]) rasters.push([kind, await page.evaluate((k) => window.receiptBench.raster(k, 30), kind)]);

  const ms = (t) => t.medianMs.toFixed(3) + " ms median, " + t.p90Ms.toFixed(3) + " ms p90 (" + t.runs + " samples)";
  console.log("Chromium " + browser.version());
  console.log("renderReceipt, 30-line invoice, 80 mm (" + receipt.bytes + " bytes): " + ms(receipt));
  for (const [kind, r] of rasters) {
    const perMp = (t) => ({ ...t, medianMs: t.medianMs / r.megapixels, p90Ms: t.p90Ms / r.megapixels });
    console.log("toRaster per MP, " + kind + " pixels: " + ms(perMp(r.raster)));
    console.log("bare loop per MP, same pixels:    " + ms(perMp(r.bare)));
    console.log("toRaster / bare loop (" + kind + "): " + (r.raster.medianMs / r.bare.medianMs).toFixed(2) + "x");
  }
} finally {
  await browser.close();
  server.close();
  await rm(outDir, { recursive: true, force: true });
}
