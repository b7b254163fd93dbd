/** A 1-bit image as GS v 0 takes it: rows from the top, most significant bit leftmost, 1 = black. */
export interface RasterBitmap {
  bits: Uint8Array;
  widthBytes: number;
}

/**
 * RGBA pixels to raster rows: a dot is black when its alpha is above 0 and its luminance is
 * strictly below the threshold. No dithering, so text edges fall one way or the other by their
 * own grey.
 */
export function toRaster(pixels: ArrayLike<number>, width: number, height: number, threshold = 160): RasterBitmap {
  const widthBytes = Math.ceil(width / 8);
  const bits = new Uint8Array(widthBytes * height);
  let pixel = 0;
  for (let y = 0; y < height; y++) {
    const row = y * widthBytes;
    for (let x = 0; x < width; x++, pixel += 4) {
      const luminance = 0.299 * pixels[pixel] + 0.587 * pixels[pixel + 1] + 0.114 * pixels[pixel + 2];
      if (pixels[pixel + 3] > 0 && luminance < threshold) bits[row + (x >> 3)] |= 0x80 >> (x & 7);
    }
  }
  return { bits, widthBytes };
}
