// Reads the receipt that reached the test's printer with npos, an ESC/POS reader of its own, draws
// the same sale in Debian's Chromium through the same harness bundle, and compares the two
// pictures dot for dot. Saves both pictures, their difference and the findings for the test to
// judge (receipt-findings.json) in the output folder.
//   node compare-receipt.mjs RECEIVED_FILE PAGES_DIR FIXED_TIME_MS OUTPUT_DIR
import { readFile, writeFile } from "node:fs/promises";
import { createServer } from "node:http";
import { createRequire } from "node:module";
import { dirname, extname, join, normalize } from "node:path";
import { fileURLToPath } from "node:url";

// This folder has no packages of its own: they are the web project's development packages.
const web = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "web");
const require = createRequire(join(web, "package.json"));
const npos = require("npos");
const { chromium } = require("playwright-core");

const [receivedPath, pagesDir, fixedTime, outputDir] = process.argv.slice(2);

/** A stream as npos reads it: its commands with their parameter bytes, and each raster's dots. */
async function decode(bytes) {
  const parser = npos.parser();
  const ast = parser.analyze(Buffer.from(bytes));
  if (ast.error) throw new Error("npos cannot read the stream: " + ast.error.message);
  const commands = ast.tree.map((node) => {
    const start = node.offset + 1 + (node.fn ?? "").length;
    const params = [...ast.raw.subarray(start, node.offset + node.length)];
    return { command: node.ascii + " " + node.fn, params: node.fn === "v0" ? params.slice(0, 5) : params };
  });
  await parser.parse(ast);
  const rasters = ast.entries
    .filter((entry) => entry.type === "raster")
    .map(({ data: image }) => {
      const dots = new Uint8Array(image.width * image.height);
      for (let y = 0; y < image.height; ++y)
        for (let x = 0; x < image.width; ++x) dots[y * image.width + x] = image.getPixel(x, y) === 0 ? 1 : 0;
      return { width: image.width, height: image.height, dots };
    });
  return { commands, rasters };
}

/** The pages folder on a loopback port, "/x/" answered with "/x/index.html". */
function serve(root) {
  const types = { ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css", ".woff2": "font/woff2" };
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url ?? "/", "http://127.0.0.1").pathname);
    const file = normalize(join(root, path.endsWith("/") ? path + "index.html" : path));
    const body = file.startsWith(root) ? await readFile(file).catch(() => null) : null;
    if (!body) return response.writeHead(404).end();
    response.writeHead(200, { "content-type": types[extname(file)] ?? "application/octet-stream" }).end(body);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

/** The sale's receipt bytes as Chromium draws them, at the same moment of printing. */
async function chromiumReceipt(page, origin) {
  await page.goto(origin + "/e2e/");
  await page.waitForFunction(() => window.counter !== undefined);
  return page.evaluate(async (at) => {
    const { counter } = window;
    counter.fixClock(at);
    const bytes = await counter.renderReceipt(counter.sampleSale, counter.sampleShop, "80", { openDrawer: true });
    return { bytes: Array.from(bytes), webFont: counter.webFontLoaded() };
  }, Number(fixedTime));
}

/** A PNG of dots: black where both have ink, or the colour of the one picture that has it. */
function picture(page, width, height, layers) {
  return page.evaluate(
    ({ width, height, layers }) => {
      const canvas = document.createElement("canvas");
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext("2d");
      const image = context.createImageData(width, height);
      for (let i = 0; i < width * height; ++i) {
        const inked = layers.filter((layer) => layer.dots[i] === 1);
        const [r, g, b] = inked.length === 0 ? [255, 255, 255] : inked.length > 1 ? [0, 0, 0] : inked[0].colour;
        image.data.set([r, g, b, 255], i * 4);
      }
      context.putImageData(image, 0, 0);
      return canvas.toDataURL("image/png");
    },
    { width, height, layers: layers.map((layer) => ({ colour: layer.colour, dots: Array.from(layer.dots) })) },
  );
}

async function savePicture(name, dataUrl) {
  await writeFile(join(outputDir, name), Buffer.from(dataUrl.split(",")[1], "base64"));
}

const inked = (raster) => raster.dots.reduce((sum, dot) => sum + dot, 0);

// Text that both engines set in the same face still drifts up to two dots along a long line, as
// they round glyph advances differently.
const REACH = 2;

/**
 * Dots of one picture that the other matches nowhere within REACH dots around. The drift leaves
 * a few (about 0.04 % of the receipt); another face leaves some 1.4 %, and a missing row or other
 * text far more.
 */
function unmatched(one, other) {
  const { width, height } = one;
  const near = (x, y, value) => {
    for (let dy = -REACH; dy <= REACH; ++dy)
      for (let dx = -REACH; dx <= REACH; ++dx) {
        const [nx, ny] = [x + dx, y + dy];
        if (nx >= 0 && ny >= 0 && nx < width && ny < height && other.dots[ny * width + nx] === value) return true;
      }
    return false;
  };
  let count = 0;
  for (let y = 0; y < height; ++y)
    for (let x = 0; x < width; ++x) if (!near(x, y, one.dots[y * width + x])) ++count;
  return count;
}

const summary = (stream) => ({
  commands: stream.commands,
  rasters: stream.rasters.map((raster) => ({ width: raster.width, height: raster.height, inked: inked(raster) })),
});

const server = await serve(normalize(pagesDir));
const args = ["--disable-gpu", "--no-first-run", "--disable-background-networking", "--disable-component-update"];
if (process.getuid?.() === 0) args.push("--no-sandbox");
const browser = await chromium.launch({ executablePath: process.env.ZOLAN_CHROMIUM ?? "/usr/bin/chromium", headless: true, args });
try {
  const page = await browser.newPage();
  const received = await decode([...(await readFile(receivedPath))]);
  const drawn = await chromiumReceipt(page, "http://127.0.0.1:" + server.address().port);
  const chromiumStream = await decode(drawn.bytes);
  const findings = { webkit: summary(received), chromium: summary(chromiumStream), chromiumWebFont: drawn.webFont };

  const [ours, theirs] = [received.rasters[0], chromiumStream.rasters[0]];
  if (ours && theirs && ours.width === theirs.width && ours.height === theirs.height) {
    findings.dots = ours.dots.length;
    findings.differing = ours.dots.reduce((sum, dot, i) => sum + (dot !== theirs.dots[i] ? 1 : 0), 0);
    findings.unmatched = unmatched(ours, theirs) + unmatched(theirs, ours);
    const { width, height } = ours;
    const black = [0, 0, 0];
    await savePicture("receipt-webkit.png", await picture(page, width, height, [{ colour: black, dots: ours.dots }]));
    await savePicture("receipt-chromium.png", await picture(page, width, height, [{ colour: black, dots: theirs.dots }]));
    await savePicture(
      "receipt-difference.png",
      await picture(page, width, height, [
        { colour: [220, 0, 0], dots: ours.dots },
        { colour: [0, 90, 220], dots: theirs.dots },
      ]),
    );
  }
  await writeFile(join(outputDir, "receipt-findings.json"), JSON.stringify(findings, null, 2));
} finally {
  await browser.close();
  server.close();
}
