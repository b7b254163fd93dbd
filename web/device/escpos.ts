import { toPersianDigits } from "../core/persian-digits";

/** Printable width in dots of each paper width in millimetres, as the device settings name it. */
export const PAPER_DOTS: Readonly<Record<string, number>> = Object.freeze({ "58": 384, "80": 576 });

/**
 * Rows per raster command. Common printers take about 2048 to 2303 rows in one GS v 0 and garble
 * taller images, so a taller bitmap goes out as consecutive bands of at most this many rows.
 */
export const MAX_RASTER_ROWS = 2048;

export const RASTER_SIZE_MISMATCH = (length: number, widthBytes: number, height: number) =>
  "تصویر رسید نادرست است: " +
  toPersianDigits(length) +
  " بایت به جای " +
  toPersianDigits(widthBytes) +
  " × " +
  toPersianDigits(height) +
  " بایت";

const ESC = 0x1b;
const GS = 0x1d;

/** Builds an ESC/POS byte stream; every operation but `bytes` appends and returns the builder. */
export class EscPos {
  readonly chunks: number[] = [];

  /** ESC @: initialise the printer. */
  init(): this {
    return this.raw(ESC, 0x40);
  }

  raw(...values: number[]): this {
    for (const value of values) this.chunks.push(value);
    return this;
  }

  /** ESC a n: 0 left, 1 centre, 2 right (any other text). */
  align(alignment: string): this {
    return this.raw(ESC, 0x61, alignment === "left" ? 0 : alignment === "center" ? 1 : 2);
  }

  /** One byte per code point: ASCII as is, anything else "?"; the printer's fonts have nothing more. */
  text(text: string): this {
    for (const character of text) {
      const code = character.codePointAt(0) ?? 0x3f;
      this.chunks.push(code < 128 ? code : 0x3f);
    }
    return this;
  }

  newline(count = 1): this {
    for (let i = 0; i < count; i++) this.chunks.push(0x0a);
    return this;
  }

  /** ESC d n: print and feed n lines; n has one byte. */
  feed(count: number): this {
    return this.raw(ESC, 0x64, Math.min(count, 255));
  }

  /** GS V B 0: feed to the cutter and cut, partially (66) by default or fully (65). */
  cut(partial = true): this {
    return this.raw(GS, 0x56, partial ? 0x42 : 0x41, 0x00);
  }

  /** ESC p m 25 250: a 50 ms pulse on drawer connector m, then 500 ms off. */
  openDrawer(connector = 0): this {
    return this.raw(ESC, 0x70, connector, 0x19, 0xfa);
  }

  /**
   * GS v 0 at normal size; bitmaps taller than MAX_RASTER_ROWS go out band after band. A bitmap
   * that is not exactly widthBytes x height bytes is refused: cut or padded it would print wrong.
   */
  raster(bits: ArrayLike<number>, widthBytes: number, height: number): this {
    if (bits.length !== widthBytes * height) throw new Error(RASTER_SIZE_MISMATCH(bits.length, widthBytes, height));
    let top = 0;
    do {
      const rows = Math.min(MAX_RASTER_ROWS, height - top);
      this.raw(GS, 0x76, 0x30, 0x00, widthBytes & 0xff, widthBytes >> 8, rows & 0xff, rows >> 8);
      const end = (top + rows) * widthBytes;
      for (let i = top * widthBytes; i < end; i++) this.chunks.push(bits[i]);
      top += rows;
    } while (top < height);
    return this;
  }

  /** The stream so far as a new array of 8-bit values (each value's low 8 bits). */
  bytes(): Uint8Array {
    return Uint8Array.from(this.chunks);
  }
}
