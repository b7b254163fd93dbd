import { describe, expect, it } from "vitest";
import { toRaster } from "../../device/raster";

function image(width: number, height: number, pixel: (x: number, y: number) => number[]): Uint8ClampedArray {
  const data = new Uint8ClampedArray(width * height * 4);
  for (let y = 0; y < height; y++) for (let x = 0; x < width; x++) data.set(pixel(x, y), (y * width + x) * 4);
  return data;
}

describe("toRaster", () => {
  it.each([
    ["mid-grey", [128, 128, 128, 255], 0x80],
    ["grey 160 is exactly the threshold", [160, 160, 160, 255], 0],
    ["transparent black", [0, 0, 0, 0], 0],
    ["faint but opaque black", [0, 0, 0, 1], 0x80],
    ["white", [255, 255, 255, 255], 0],
    // Weighted, not averaged: the mean 170 would be white.
    ["magenta", [255, 0, 255, 255], 0x80],
    // L = 159.886 is black; a rounded luminance would make it 160 and white.
    ["just under the threshold", [160, 160, 159, 255], 0x80],
  ])("%s", (_, pixel, expected) => {
    const { bits, widthBytes } = toRaster(new Uint8ClampedArray(pixel), 1, 1);
    expect(widthBytes).toBe(1);
    expect(bits[0]).toBe(expected);
  });

  it("honours a given threshold strictly", () => {
    const grey = new Uint8ClampedArray([100, 100, 100, 255]);
    expect(toRaster(grey, 1, 1, 100).bits[0]).toBe(0);
    expect(toRaster(grey, 1, 1, 100.5).bits[0]).toBe(0x80);
  });

  it("packs a 10-pixel row into 2 bytes, leftmost dot in the top bit, the rest of the last byte 0", () => {
    // Row 0 all black; row 1 black only at x = 0, 7, 8 and 9.
    const pixels = image(10, 2, (x, y) => (y === 0 || [0, 7, 8, 9].includes(x) ? [0, 0, 0, 255] : [255, 255, 255, 255]));
    const { bits, widthBytes } = toRaster(pixels, 10, 2);
    expect(widthBytes).toBe(2);
    expect(Array.from(bits)).toEqual([0xff, 0xc0, 0x81, 0xc0]);
  });
});

// The rule as written, one pixel at a time: the yardstick the fast conversion must match bit for bit.
function referenceRaster(pixels: ArrayLike<number>, width: number, height: number, threshold = 160): Uint8Array {
  const widthBytes = Math.ceil(width / 8);
  const bits = new Uint8Array(widthBytes * height);
  for (let y = 0; y < height; y++) {
    for (let x = 0; x < width; x++) {
      const i = (y * width + x) * 4;
      const luminance = 0.299 * pixels[i] + 0.587 * pixels[i + 1] + 0.114 * pixels[i + 2];
      if (pixels[i + 3] > 0 && luminance < threshold) bits[y * widthBytes + (x >> 3)] |= 0x80 >> (x & 7);
    }
  }
  return bits;
}

function lcg(seed: number): () => number {
  return () => (seed = (Math.imul(seed, 1103515245) + 12345) >>> 0) >>> 24;
}

/**
 * What a drawn receipt holds: white paper, separator rules, and strokes of black whose edges are
 * every grey of anti-aliasing; stroke ends fall anywhere inside a byte of eight dots.
 */
function receiptPixels(width: number, height: number): Uint8ClampedArray {
  const next = lcg(1108);
  const data = new Uint8ClampedArray(width * height * 4).fill(255);
  const paint = (x: number, y: number, grey: number) => data.set([grey, grey, grey, 255], (y * width + x) * 4);
  for (let y = 0; y < height; y++) {
    if (y % 40 === 6 || y % 40 === 7) {
      for (let x = 8; x < width - 8; x++) paint(x, y, 0);
      continue;
    }
    if (y % 40 < 12) continue;
    for (let x = next() % 24; x < width; x += 3 + (next() % 30)) {
      const length = 1 + (next() % 14);
      paint(x, y, next());
      for (let i = 1; i < length && x + i < width; i++) paint(x + i, y, i === length - 1 ? next() : 0);
    }
  }
  return data;
}

function randomPixels(count: number): Uint8ClampedArray {
  const next = lcg(42);
  return Uint8ClampedArray.from({ length: count * 4 }, next);
}

/** Every opaque colour whose luminance lies within 1 of the threshold, where rounding would show. */
function coloursNearThreshold(threshold: number): Uint8ClampedArray {
  const near: number[] = [];
  for (let r = 0; r < 256; r++)
    for (let g = 0; g < 256; g++)
      for (let b = 0; b < 256; b++) {
        const luminance = 0.299 * r + 0.587 * g + 0.114 * b;
        if (Math.abs(luminance - threshold) <= 1) near.push(r, g, b, 255);
      }
  return Uint8ClampedArray.from(near);
}

const same = (a: Uint8Array, b: Uint8Array) => Buffer.from(a).equals(Buffer.from(b));

describe("toRaster against the plain rule", () => {
  it.each([
    ["receipt pixels, 80 mm", receiptPixels(576, 240), 576, 240],
    ["receipt pixels, 58 mm", receiptPixels(384, 160), 384, 160],
    // A width that is not a whole number of bytes leaves a tail in every row.
    ["receipt pixels, 575 wide", receiptPixels(575, 90), 575, 90],
    ["random pixels", randomPixels(576 * 200), 576, 200],
    ["random pixels, 13 wide", randomPixels(13 * 57), 13, 57],
  ])("%s", (_, pixels, width, height) => {
    expect(same(toRaster(pixels, width, height).bits, referenceRaster(pixels, width, height))).toBe(true);
  });

  it("agrees on every colour within 1 of the threshold", () => {
    const colours = coloursNearThreshold(160);
    const width = 1003;
    const height = Math.floor(colours.length / 4 / width);
    expect(height).toBeGreaterThan(100);
    expect(same(toRaster(colours, width, height).bits, referenceRaster(colours, width, height))).toBe(true);
  });

  // White is not white and black not black at every threshold: 255 lies within rounding of the
  // white paper's own luminance.
  it.each([0, 0.5, 160, 254.99, 255, 256, Number.NaN])("agrees at threshold %s", (threshold) => {
    const pixels = receiptPixels(576, 120);
    pixels.set([0, 0, 0, 0, 0, 0, 0, 0], 576 * 4 * 6 + 64); // transparent black inside a rule
    const bits = toRaster(pixels, 576, 120, threshold).bits;
    expect(same(bits, referenceRaster(pixels, 576, 120, threshold))).toBe(true);
  });

  it.each([
    ["a plain array", (p: Uint8ClampedArray) => Array.from(p)],
    ["a view that does not start on a word", (p: Uint8ClampedArray) => {
      const shifted = new Uint8ClampedArray(p.length + 1);
      shifted.set(p, 1);
      return shifted.subarray(1);
    }],
    ["pixels that stop short of the image", (p: Uint8ClampedArray) => p.subarray(0, p.length - 40)],
  ])("agrees on %s", (_, form) => {
    const pixels = receiptPixels(40, 30);
    const given = form(pixels);
    expect(same(toRaster(given, 40, 30).bits, referenceRaster(given, 40, 30))).toBe(true);
  });
});
