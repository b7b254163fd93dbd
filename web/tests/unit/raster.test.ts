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
