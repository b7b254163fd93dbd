import { describe, expect, it } from "vitest";
import type { Invoice } from "../../core/invoice";
import { layoutReceipt, UNSUPPORTED_PAPER, type ReceiptDrawing } from "../../device/receipt-layout";
import { receiptRows, SEPARATOR_TEXT, type ReceiptHeader } from "../../device/receipt-rows";
import { line, oneLineSale, SHOP } from "../fixtures/invoices";

// 1404/01/01 09:05 in Tehran.
const PRINTED_AT = new Date(2025, 2, 21, 9, 5);

const rows = (invoice: Invoice, header: ReceiptHeader = SHOP) => receiptRows(invoice, header, PRINTED_AT);

/** Each drawing as text: a rule as the separator, a value after a bar. */
function texts(drawings: ReceiptDrawing[]): string[] {
  return drawings.map((d) => (d.kind === "rule" ? SEPARATOR_TEXT : d.text + (d.value ? " | " + d.value.text : "")));
}

describe("receipt rows", () => {
  it("lays out the smallest sale row by row", () => {
    expect(rows(oneLineSale())).toEqual([
      { text: "داروخانه زولان", size: 30, bold: true, align: "center" },
      { text: "۰۲۱-۸۸۰۰۱۲۳۴", size: 22, align: "center" },
      { text: "فاکتور فروش ۱۰۲۴", right: "۱۴۰۴/۰۱/۰۱ ۰۹:۰۵", size: 22 },
      { text: SEPARATOR_TEXT, size: 10 },
      { text: "استامینوفن ۵۰۰", size: 24, bold: true },
      { text: "۲ × ۱۲۵٬۰۰۰", right: "۲۵۰٬۰۰۰", size: 22 },
      { text: SEPARATOR_TEXT, size: 10 },
      { text: "جمع کل", right: "۲۵۰٬۰۰۰", size: 32, bold: true },
      { text: "پرداختی", right: "۲۵۰٬۰۰۰", size: 22 },
      { text: "از خرید شما سپاسگزاریم", size: 22, align: "center" },
    ]);
  });

  it.each<[string, Partial<Invoice>, ReceiptHeader, string[], string[]]>([
    ["discount of 0 + 0", {}, SHOP, [], ["تخفیف"]],
    ["discount of 0 + 1000", { discount: "1000" }, SHOP, ["تخفیف | ۱٬۰۰۰"], []],
    ["discounts summed", { lineDiscount: "2500", discount: "1000" }, SHOP, ["تخفیف | ۳٬۵۰۰"], []],
    ["discounts cancelling out", { lineDiscount: "500", discount: "-500" }, SHOP, [], ["تخفیف"]],
    ["tax of 0", { taxTotal: "0" }, SHOP, [], ["مالیات"]],
    ["tax written 00", { taxTotal: "00" }, SHOP, ["مالیات | ۰"], []],
    ["negative tax", { taxTotal: "-9000" }, SHOP, ["مالیات | -۹٬۰۰۰"], []],
    ["a customer", { person: { displayName: "علی رضایی" } }, SHOP, ["مشتری: علی رضایی"], []],
    ["quantities 3.000 and 0.250", { lines: [line("الف", "3.000"), line("ب", "0.250")] }, SHOP, ["۳ × ۱۲۵٬۰۰۰ | ۳۷۵٬۰۰۰", "۰.۲۵ × ۱۲۵٬۰۰۰ | ۳۱٬۲۵۰"], []],
    ["a return", { type: "sale-return", number: 7 }, SHOP, ["برگشت از فروش ۷ | ۱۴۰۴/۰۱/۰۱ ۰۹:۰۵"], []],
    ["no phone", {}, { name: "X", phone: "" }, [], ["۰۲۱-۸۸۰۰۱۲۳۴"]],
    ["a footer", {}, { name: "X", footer: "شب بخیر" }, ["شب بخیر"], ["از خرید شما سپاسگزاریم"]],
  ])("%s", (_, invoice, header, present, absent) => {
    const shown = texts(layoutReceipt(rows(oneLineSale(invoice), header), "80").drawings);
    for (const text of present) expect(shown).toContain(text);
    for (const text of absent) expect(shown.some((s) => s.startsWith(text))).toBe(false);
  });

  it("refuses an amount that is not an integer, in Persian", () => {
    expect(() => rows(oneLineSale({ total: "12.5" }))).toThrow("مبلغ نامعتبر در فاکتور: «12.5»");
  });
});

describe("receipt layout", () => {
  const heights = (paper: string, invoice = oneLineSale(), header = SHOP) => {
    const layout = layoutReceipt(rows(invoice, header), paper);
    return { width: layout.width, height: layout.height, first: layout.drawings[0], fonts: layout.fonts };
  };

  it("sizes the smallest sale on 80 mm: 576 x 346, first baseline 43", () => {
    const { width, height, first, fonts } = heights("80");
    expect([width, height]).toEqual([576, 346]);
    expect(first).toEqual({ kind: "text", text: "داروخانه زولان", font: '700 30px "Vazirmatn Variable", Tahoma, sans-serif', x: 288, baseline: 43, align: "center" });
    expect(fonts).toEqual([
      '700 30px "Vazirmatn Variable", Tahoma, sans-serif',
      '400 22px "Vazirmatn Variable", Tahoma, sans-serif',
      '700 24px "Vazirmatn Variable", Tahoma, sans-serif',
      '700 32px "Vazirmatn Variable", Tahoma, sans-serif',
    ]);
  });

  it("sizes the smallest sale on 58 mm: 384 x 265 with the scaled fonts", () => {
    const { width, height, first, fonts } = heights("58");
    expect([width, height]).toEqual([384, 265]);
    expect(first).toMatchObject({ x: 192, baseline: 10 + 32 - 0.4 * 22 });
    expect(fonts.map((f) => f.split('"')[0].trim())).toEqual(["700 22px", "400 16px", "700 17px", "700 23px"]);
  });

  it("places rules, right-aligned texts and left values", () => {
    const { drawings } = layoutReceipt(rows(oneLineSale()), "80");
    // name 45, phone 33, title 33 → the rule starts 6 below y = 121.
    expect(drawings[3]).toEqual({ kind: "rule", x: 8, y: 127, width: 560, height: 2 });
    expect(drawings[2]).toMatchObject({ x: 568, align: "right", baseline: 121 - 0.4 * 22, value: { x: 8 } });
  });

  it("draws a line described as an em dash as a 16-dot rule", () => {
    const invoice = oneLineSale({ lines: [line("—")] });
    const layout = layoutReceipt(rows(invoice), "80");
    expect(layout.height).toBe(346 - 36 + 16);
    expect(layout.drawings.filter((d) => d.kind === "rule")).toHaveLength(3);
  });

  it("keeps the height of an empty shop name", () => {
    expect(heights("80", oneLineSale(), { name: "", phone: "1" }).height).toBe(346);
  });

  it.each(["", "57", "80mm", "toString", "__proto__"])("refuses paper %j", (paper) => {
    expect(() => layoutReceipt(rows(oneLineSale()), paper)).toThrow(UNSUPPORTED_PAPER(paper));
  });
});
