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
  const words = pixelWords(pixels, width, height);
  if (words) packWords(words, width, height, threshold, bits, widthBytes);
  else packValues(pixels, width, height, threshold, bits, widthBytes);
  return { bits, widthBytes };
}

// The canvas's bytes read four at a time: red in the low byte, alpha in the high one.
const LITTLE_ENDIAN = new Uint8Array(new Uint32Array([1]).buffer)[0] === 1;
const OPAQUE_WHITE = -1;

function luminance(red: number, green: number, blue: number): number {
  return 0.299 * red + 0.587 * green + 0.114 * blue;
}

/** The pixels as one 32-bit word each, where their bytes allow it without a copy. */
function pixelWords(pixels: ArrayLike<number>, width: number, height: number): Int32Array | undefined {
  if (!LITTLE_ENDIAN || !(pixels instanceof Uint8ClampedArray || pixels instanceof Uint8Array)) return undefined;
  if (!Number.isInteger(width) || !Number.isInteger(height) || width <= 0 || height <= 0) return undefined;
  const count = width * height;
  if (pixels.byteOffset % 4 !== 0 || pixels.length < count * 4) return undefined;
  return new Int32Array(pixels.buffer, pixels.byteOffset, count);
}

// For a given red and green the floating-point luminance never falls as blue rises (each step of
// the sum rounds monotonically), so the blues that make a black dot are 0 up to a limit. The table
// holds that limit for every red and green, found with the rule itself: a pixel is then one look-up
// and one subtraction, with no branch to mispredict. It is made once per threshold (128 KiB).
let limitsThreshold = Number.NaN;
const blackBlueLimits = new Int16Array(1 << 16);

function blackBlueLimitsFor(threshold: number): Int16Array {
  if (Object.is(threshold, limitsThreshold)) return blackBlueLimits;
  for (let red = 0; red < 256; red++) {
    // The limit never rises with green either, so one walk down serves the whole row.
    let limit = 256;
    for (let green = 0; green < 256; green++) {
      while (limit > 0 && !(luminance(red, green, limit - 1) < threshold)) limit--;
      blackBlueLimits[red | (green << 8)] = limit;
    }
  }
  limitsThreshold = threshold;
  return blackBlueLimits;
}

/** 1 for a black dot, else 0: blue below its limit, unless the pixel is fully transparent. */
function dot(word: number, limits: Int16Array): number {
  return ((((word >>> 16) & 0xff) - limits[word & 0xffff]) & -(word >>> 24)) >>> 31;
}

// Most of a receipt is white paper: eight opaque white pixels are one test and one byte left 0,
// where the threshold keeps white paper white.
function packWords(
  words: Int32Array,
  width: number,
  height: number,
  threshold: number,
  bits: Uint8Array,
  widthBytes: number,
): void {
  const limits = blackBlueLimitsFor(threshold);
  const whiteIsWhite = !(luminance(255, 255, 255) < threshold);
  const whole = width >> 3;
  const rest = width & 7;
  let p = 0;
  for (let y = 0; y < height; y++) {
    let out = y * widthBytes;
    for (let k = 0; k < whole; k++, out++, p += 8) {
      const w0 = words[p], w1 = words[p + 1], w2 = words[p + 2], w3 = words[p + 3];
      const w4 = words[p + 4], w5 = words[p + 5], w6 = words[p + 6], w7 = words[p + 7];
      if ((w0 & w1 & w2 & w3 & w4 & w5 & w6 & w7) === OPAQUE_WHITE && whiteIsWhite) continue;
      // Eight independent terms: the dots do not wait on one another.
      bits[out] =
        (dot(w0, limits) << 7) |
        (dot(w1, limits) << 6) |
        (dot(w2, limits) << 5) |
        (dot(w3, limits) << 4) |
        (dot(w4, limits) << 3) |
        (dot(w5, limits) << 2) |
        (dot(w6, limits) << 1) |
        dot(w7, limits);
    }
    if (rest > 0) {
      let byte = 0;
      for (let i = 0; i < rest; i++, p++) byte |= dot(words[p], limits) << (7 - i);
      bits[out] = byte;
    }
  }
}

// Any other array of values, one by one, exactly as the rule reads.
function packValues(
  pixels: ArrayLike<number>,
  width: number,
  height: number,
  threshold: number,
  bits: Uint8Array,
  widthBytes: number,
): void {
  let pixel = 0;
  for (let y = 0; y < height; y++) {
    const row = y * widthBytes;
    for (let x = 0; x < width; x++, pixel += 4) {
      const dark = luminance(pixels[pixel], pixels[pixel + 1], pixels[pixel + 2]) < threshold;
      if (pixels[pixel + 3] > 0 && dark) bits[row + (x >> 3)] |= 0x80 >> (x & 7);
    }
  }
}
