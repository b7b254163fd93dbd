// The receipt pipeline as the pages run it, timed inside the page with performance.now().
import "@fontsource-variable/vazirmatn";
import type { Invoice } from "../../../web/core/invoice";
import { toRaster } from "../../../web/device/raster";
import { renderReceipt } from "../../../web/device/receipt";

export interface Timing {
  medianMs: number;
  p90Ms: number;
  runs: number;
}

function summarise(samples: number[]): Timing {
  const sorted = [...samples].sort((a, b) => a - b);
  return {
    medianMs: sorted[Math.floor(sorted.length / 2)],
    p90Ms: sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * 0.9))],
    runs: sorted.length,
  };
}

// Each sample times `batch` calls, so that short bodies stay well above the page's coarse clock.
async function time(runs: number, batch: number, body: () => unknown): Promise<Timing> {
  for (let i = 0; i < batch * 2; i++) await body();
  const samples: number[] = [];
  for (let i = 0; i < runs; i++) {
    const start = performance.now();
    for (let j = 0; j < batch; j++) await body();
    samples.push((performance.now() - start) / batch);
  }
  return summarise(samples);
}

/** A 1-megapixel stretch of receipt: rows of Persian text on white, as the canvas gives them. */
function receiptPixels(width: number, height: number): Uint8ClampedArray {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const context = canvas.getContext("2d", { willReadFrequently: true });
  if (!context) throw new Error("no 2D canvas");
  context.fillStyle = "#fff";
  context.fillRect(0, 0, width, height);
  context.fillStyle = "#000";
  context.direction = "rtl";
  context.font = '400 22px "Vazirmatn Variable", Tahoma, sans-serif';
  for (let y = 33; y < height; y += 33) context.fillText("۲ × ۱۲۵٬۰۰۰ قلم دارویی شماره " + y, width - 8, y - 9);
  return context.getImageData(0, 0, width, height).data;
}

function randomPixels(count: number): Uint8ClampedArray {
  const pixels = new Uint8ClampedArray(count * 4);
  let seed = 12345;
  for (let i = 0; i < pixels.length; i++) {
    seed = (seed * 1103515245 + 12345) >>> 0;
    pixels[i] = seed >>> 24;
  }
  return pixels;
}

// The floor for any per-pixel pass: read every pixel once, as one 32-bit word, and nothing more.
// Folding the words with xor is the cheapest such loop; a running sum, the other obvious one,
// takes about twice as long in V8, so both are shown.
function wordFloor(pixels: Uint8ClampedArray): number {
  const words = new Int32Array(pixels.buffer, pixels.byteOffset, pixels.length >> 2);
  let folded = 0;
  for (let i = 0; i < words.length; i++) folded ^= words[i];
  return folded;
}

function wordSumFloor(pixels: Uint8ClampedArray): number {
  const words = new Int32Array(pixels.buffer, pixels.byteOffset, pixels.length >> 2);
  let sum = 0;
  for (let i = 0; i < words.length; i++) sum += words[i];
  return sum;
}

const passes = {
  toRaster: (pixels: Uint8ClampedArray, width: number, height: number) => toRaster(pixels, width, height).bits[0],
  wordFloor: (pixels: Uint8ClampedArray) => wordFloor(pixels),
  wordSumFloor: (pixels: Uint8ClampedArray) => wordSumFloor(pixels),
};

let sink = 0;

const bench = {
  async receipt(invoice: Invoice, runs: number) {
    let size = 0;
    const timing = await time(runs, 1, async () => {
      size = (await renderReceipt(invoice, { name: "داروخانه زولان", phone: "021-88001234" }, "80")).length;
    });
    return { ...timing, bytes: size };
  },

  /**
   * One pass over a 1-megapixel image, receipt-like or random. The runner opens a fresh page for
   * each call, so one function's compiled code never shapes another's.
   */
  async raster(pass: keyof typeof passes, kind: "receipt" | "random", runs: number) {
    const width = 576;
    const height = Math.round(1e6 / width);
    await document.fonts.load('400 22px "Vazirmatn Variable"', "۲ قلم");
    const pixels = kind === "receipt" ? receiptPixels(width, height) : randomPixels(width * height);
    const run = passes[pass];
    const timing = await time(runs, 10, () => (sink ^= run(pixels, width, height)));
    return { ...timing, megapixels: (width * height) / 1e6, sink };
  },
};

declare global {
  interface Window {
    receiptBench: typeof bench;
  }
}

window.receiptBench = bench;
