import { describe, expect, it } from "vitest";
import { EscPos, MAX_RASTER_ROWS, PAPER_DOTS } from "../../device/escpos";
import { testPrintBytes } from "../../device/test-print";
import { TEXTS } from "../fixtures/texts";

// Typed-array deep equality in the matcher is slow on receipt-sized bitmaps.
const same = (a: Uint8Array, b: Uint8Array) => Buffer.from(a).equals(Buffer.from(b));
const hex = (bytes: Uint8Array) => Array.from(bytes, (b) => b.toString(16).padStart(2, "0").toUpperCase()).join(" ");

describe("EscPos", () => {
  it.each<[string, (e: EscPos) => EscPos, string]>([
    ["new builder", (e) => e, ""],
    ["init", (e) => e.init(), "1B 40"],
    ["raw", (e) => e.raw(1, 2, 255), "01 02 FF"],
    ["align left", (e) => e.align("left"), "1B 61 00"],
    ["align center", (e) => e.align("center"), "1B 61 01"],
    ["align right", (e) => e.align("right"), "1B 61 02"],
    ["align other text", (e) => e.align("middle"), "1B 61 02"],
    ["text Latin then Persian", (e) => e.text("Aب"), "41 3F"],
    ["text emoji is one character", (e) => e.text("😀"), "3F"],
    ["text control characters pass", (e) => e.text("a\nb\t"), "61 0A 62 09"],
    ["newline default", (e) => e.newline(), "0A"],
    ["newline 3", (e) => e.newline(3), "0A 0A 0A"],
    ["feed 4", (e) => e.feed(4), "1B 64 04"],
    ["feed capped at 255", (e) => e.feed(300), "1B 64 FF"],
    ["cut default", (e) => e.cut(), "1D 56 42 00"],
    ["cut true", (e) => e.cut(true), "1D 56 42 00"],
    ["cut false", (e) => e.cut(false), "1D 56 41 00"],
    ["openDrawer default", (e) => e.openDrawer(), "1B 70 00 19 FA"],
    ["openDrawer connector 1", (e) => e.openDrawer(1), "1B 70 01 19 FA"],
    ["bytes keep the low 8 bits", (e) => e.raw(256, 257, -1), "00 01 FF"],
  ])("%s", (_, build, expected) => {
    expect(hex(build(new EscPos()).bytes())).toBe(expected);
  });

  it("chains and bytes returns a fresh copy", () => {
    const escpos = new EscPos();
    expect(escpos.init().align("left")).toBe(escpos);
    const first = escpos.bytes();
    first[0] = 0;
    expect(escpos.bytes()[0]).toBe(0x1b);
    expect(escpos.chunks).toEqual([0x1b, 0x40, 0x1b, 0x61, 0x00]);
  });

  it("builds the device card's test print stream", () => {
    const title = Array.from("ZOLAN TEST PRINT", (c) => c.charCodeAt(0).toString(16).toUpperCase()).join(" ");
    expect(hex(testPrintBytes())).toBe(
      "1B 40 1B 61 01 " + title + " 0A 31 32 33 34 35 36 37 38 39 30 1B 64 04 1D 56 42 00",
    );
  });

  it("writes one raster command for a 576 x 700 image", () => {
    const bits = new Uint8Array(72 * 700).map((_, i) => i % 251);
    const bytes = new EscPos().raster(bits, 72, 700).bytes();
    expect(hex(bytes.subarray(0, 8))).toBe("1D 76 30 00 48 00 BC 02");
    expect(bytes.length).toBe(8 + 50_400);
    expect(same(bytes.subarray(8), bits)).toBe(true);
  });

  it.each([
    [MAX_RASTER_ROWS, [MAX_RASTER_ROWS]],
    [MAX_RASTER_ROWS + 1, [MAX_RASTER_ROWS, 1]],
    [2 * MAX_RASTER_ROWS + 100, [MAX_RASTER_ROWS, MAX_RASTER_ROWS, 100]],
  ])("splits a bitmap of %i rows into bands %j", (height, bands) => {
    const widthBytes = 48;
    const bits = new Uint8Array(widthBytes * height).map((_, i) => (i * 7) % 256);
    const bytes = new EscPos().raster(bits, widthBytes, height).bytes();
    let offset = 0;
    let row = 0;
    for (const rows of bands) {
      expect(Array.from(bytes.subarray(offset, offset + 8))).toEqual([
        0x1d, 0x76, 0x30, 0x00, widthBytes, 0, rows & 0xff, rows >> 8,
      ]);
      offset += 8;
      const band = bits.subarray(row * widthBytes, (row + rows) * widthBytes);
      expect(same(bytes.subarray(offset, offset + band.length), band)).toBe(true);
      offset += band.length;
      row += rows;
    }
    expect(offset).toBe(bytes.length);
  });

  it.each<[string, ArrayLike<number>, number, number, string]>([
    ["two bytes too many", [1, 2, 3, 4], 1, 2, TEXTS.receiptErrors.rasterSize("۴", "۱", "۲")],
    ["two bytes too few", [1], 1, 3, TEXTS.receiptErrors.rasterSize("۱", "۱", "۳")],
    ["a row short on 80 mm", new Uint8Array(72 * 699), 72, 700, TEXTS.receiptErrors.rasterSize("۵۰۳۲۸", "۷۲", "۷۰۰")],
    ["an empty bitmap for one row", [], 48, 1, TEXTS.receiptErrors.rasterSize("۰", "۴۸", "۱")],
  ])("refuses a bitmap of the wrong length (%s) and writes nothing", (_, bits, widthBytes, height, message) => {
    const escpos = new EscPos().init();
    expect(() => escpos.raster(bits, widthBytes, height)).toThrow(new Error(message));
    expect(hex(escpos.bytes())).toBe("1B 40");
  });

  it("knows the two paper widths and nothing else", () => {
    expect(PAPER_DOTS["80"]).toBe(576);
    expect(PAPER_DOTS["58"]).toBe(384);
    expect(Object.keys(PAPER_DOTS).sort()).toEqual(["58", "80"]);
  });
});
