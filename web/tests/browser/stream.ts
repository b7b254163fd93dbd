/** A receipt stream taken apart: ESC @, the raster bands, and what follows the last band. */
export interface ReceiptStream {
  bands: { widthBytes: number; rows: number; bits: Uint8Array }[];
  tail: number[];
}

export function parseReceiptStream(bytes: number[]): ReceiptStream {
  if (bytes[0] !== 0x1b || bytes[1] !== 0x40) throw new Error("the stream does not start with ESC @");
  const bands: ReceiptStream["bands"] = [];
  let at = 2;
  while (bytes[at] === 0x1d && bytes[at + 1] === 0x76 && bytes[at + 2] === 0x30 && bytes[at + 3] === 0x00) {
    const widthBytes = bytes[at + 4] | (bytes[at + 5] << 8);
    const rows = bytes[at + 6] | (bytes[at + 7] << 8);
    const size = widthBytes * rows;
    bands.push({ widthBytes, rows, bits: Uint8Array.from(bytes.slice(at + 8, at + 8 + size)) });
    at += 8 + size;
  }
  return { bands, tail: bytes.slice(at) };
}

/** Whether dot x of a raster row is black. */
export function isBlack(bits: Uint8Array, widthBytes: number, x: number, y: number): boolean {
  return (bits[y * widthBytes + (x >> 3)] & (0x80 >> (x & 7))) !== 0;
}
