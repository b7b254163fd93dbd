import { describe, expect, it } from "vitest";
import type { Invoice } from "../../core/invoice";
import { layoutReceipt, type ReceiptDrawing } from "../../device/receipt-layout";
import { receiptRows, type ReceiptHeader } from "../../device/receipt-rows";
import { DOC_TYPE_LABEL } from "../../editions/doc-type-label";
import { line, oneLineSale, SHOP } from "../fixtures/invoices";
import { TEXTS } from "../fixtures/texts";

const { customer, discount, tax, total, paid, thanks, times, separator } = TEXTS.receipt;
const errors = TEXTS.receiptErrors;

// 1404/01/01 09:05 in Tehran.
const PRINTED_AT = new Date(2025, 2, 21, 9, 5);

const rows = (invoice: Invoice, header: ReceiptHeader = SHOP) => receiptRows(invoice, header, PRINTED_AT);

/** Each drawing as text: a rule as the separator, a value after a bar. */
function texts(drawings: ReceiptDrawing[]): string[] {
  return drawings.map((d) => (d.kind === "rule" ? separator : d.text + (d.value ? " | " + d.value.text : "")));
}

describe("receipt rows", () => {
  it("lays out the smallest sale row by row", () => {
    expect(rows(oneLineSale())).toEqual([
      { text: "داروخانه زولان", size: 30, bold: true, align: "center" },
      { text: "۰۲۱-۸۸۰۰۱۲۳۴", size: 22, align: "center" },
      { text: TEXTS.docTypeLabel.sale + " ۱۰۲۴", right: "۱۴۰۴/۰۱/۰۱ ۰۹:۰۵", size: 22 },
      { text: separator, size: 10 },
      { text: "استامینوفن ۵۰۰", size: 24, bold: true },
      { text: "۲" + times + "۱۲۵٬۰۰۰", right: "۲۵۰٬۰۰۰", size: 22 },
      { text: separator, size: 10 },
      { text: total, right: "۲۵۰٬۰۰۰", size: 32, bold: true },
      { text: paid, right: "۲۵۰٬۰۰۰", size: 22 },
      { text: thanks, size: 22, align: "center" },
    ]);
  });

  it.each<[string, Partial<Invoice>, ReceiptHeader, string[], string[]]>([
    ["discount of 0 + 0", {}, SHOP, [], [discount]],
    ["discount of 0 + 1000", { discount: "1000" }, SHOP, [discount + " | ۱٬۰۰۰"], []],
    ["discounts summed", { lineDiscount: "2500", discount: "1000" }, SHOP, [discount + " | ۳٬۵۰۰"], []],
    ["discounts cancelling out", { lineDiscount: "500", discount: "-500" }, SHOP, [], [discount]],
    ["tax of 0", { taxTotal: "0" }, SHOP, [], [tax]],
    ["tax written 00", { taxTotal: "00" }, SHOP, [tax + " | ۰"], []],
    ["negative tax", { taxTotal: "-9000" }, SHOP, [tax + " | -۹٬۰۰۰"], []],
    ["a customer", { person: { displayName: "علی رضایی" } }, SHOP, [customer + "علی رضایی"], []],
    ["quantities 3.000 and 0.250", { lines: [line("الف", "3.000"), line("ب", "0.250")] }, SHOP, ["۳" + times + "۱۲۵٬۰۰۰ | ۳۷۵٬۰۰۰", "۰.۲۵" + times + "۱۲۵٬۰۰۰ | ۳۱٬۲۵۰"], []],
    ["no phone", {}, { name: "X", phone: "" }, [], ["۰۲۱-۸۸۰۰۱۲۳۴"]],
    ["a footer", {}, { name: "X", footer: "شب بخیر" }, ["شب بخیر"], [thanks]],
  ])("%s", (_, invoice, header, present, absent) => {
    const shown = texts(layoutReceipt(rows(oneLineSale(invoice), header), "80").drawings);
    for (const text of present) expect(shown).toContain(text);
    for (const text of absent) expect(shown.some((s) => s.startsWith(text))).toBe(false);
  });

  it("labels the documents as the editions name them", () => {
    expect(DOC_TYPE_LABEL).toEqual(TEXTS.docTypeLabel);
  });

  it.each(Object.entries(TEXTS.docTypeLabel))("titles a %s with its label and number", (type, label) => {
    const title = rows(oneLineSale({ type: type as Invoice["type"], number: 7 }))[2];
    expect(title).toEqual({ text: label + " ۷", right: "۱۴۰۴/۰۱/۰۱ ۰۹:۰۵", size: 22 });
  });

  // BigInt alone would take "", " 12 " and "0x10" and print them as amounts.
  it.each<[string, unknown, string]>([
    ["an empty text", "", errors.invalidAmount("")],
    ["hexadecimal", "0x10", errors.invalidAmount("0x10")],
    ["binary", "0b11", errors.invalidAmount("0b11")],
    ["spaces around digits", " 12 ", errors.invalidAmount(" 12 ")],
    ["a plus sign", "+5", errors.invalidAmount("+5")],
    ["a decimal point", "12.5", errors.invalidAmount("12.5")],
    ["an exponent", "1e3", errors.invalidAmount("1e3")],
    ["Persian digits", "۱۲", errors.invalidAmount("۱۲")],
    ["a number, not a text", 250000, errors.invalidAmount("250000")],
    ["no amount", undefined, errors.missingAmount],
    ["null", null, errors.missingAmount],
  ])("refuses %s as the total, in Persian", (_, value, message) => {
    expect(() => rows(oneLineSale({ total: value as string }))).toThrow(new Error(message));
  });

  it.each(["lineDiscount", "discount", "taxTotal", "paidAmount"] as const)("refuses 0x10 as %s", (member) => {
    expect(() => rows(oneLineSale({ [member]: "0x10" }))).toThrow(new Error(errors.invalidAmount("0x10")));
  });

  it.each(["unitPrice", "lineTotal"] as const)("refuses an empty %s of a line", (member) => {
    const sale = oneLineSale({ lines: [{ ...line("الف"), [member]: "" }] });
    expect(() => rows(sale)).toThrow(new Error(errors.invalidAmount("")));
  });

  it.each<[string, string]>([
    ["-0", "۰"],
    ["007", "۷"],
    ["-1250000", "-۱٬۲۵۰٬۰۰۰"],
  ])("prints the decimal integer %s as %s", (text, shown) => {
    expect(rows(oneLineSale({ total: text })).find((row) => row.text === total)?.right).toBe(shown);
  });

  it.each<[string, unknown, string]>([
    ["empty", "", errors.invalidQuantity("")],
    ["a word", "two", errors.invalidQuantity("two")],
    ["an exponent", "1e3", errors.invalidQuantity("1e3")],
    ["missing", undefined, errors.missingQuantity],
  ])("refuses a quantity that is %s", (_, qty, message) => {
    const sale = oneLineSale({ lines: [{ ...line("الف"), qty: qty as string }] });
    expect(() => rows(sale)).toThrow(new Error(message));
  });
});

describe("receipt rows of incomplete records", () => {
  const bad = (invoice: Partial<Record<keyof Invoice, unknown>>) => oneLineSale(invoice as Partial<Invoice>);

  it.each<[string, unknown, string]>([
    ["missing", undefined, errors.missingLines],
    ["null", null, errors.missingLines],
    ["an object", { description: "الف" }, errors.invalidLines("[object Object]")],
    ["an empty text", "", errors.invalidLines("")],
    ["a text", "abc", errors.invalidLines("abc")],
    ["a number", 2, errors.invalidLines("2")],
    ["a list holding null", [null], errors.missingLines],
    ["a list holding a text", ["الف"], errors.invalidLines("الف")],
  ])("refuses an invoice whose lines are %s, in Persian", (_, lines, message) => {
    expect(() => rows(bad({ lines }))).toThrow(new Error(message));
  });

  it.each<[string, Invoice, ReceiptHeader, string[], string[]]>([
    ["a type without a label", bad({ type: "credit-note" }), SHOP, ["۱۰۲۴ | ۱۴۰۴/۰۱/۰۱ ۰۹:۰۵"], []],
    ["a type named like an object member", bad({ type: "toString" }), SHOP, ["۱۰۲۴ | ۱۴۰۴/۰۱/۰۱ ۰۹:۰۵"], []],
    ["no invoice number", bad({ number: undefined }), SHOP, [TEXTS.docTypeLabel.sale + " | ۱۴۰۴/۰۱/۰۱ ۰۹:۰۵"], []],
    ["a person without a name", bad({ person: {} }), SHOP, [], [customer]],
    ["a person whose name is null", bad({ person: { displayName: null } }), SHOP, [], [customer]],
    ["a line without a description", bad({ lines: [{ ...line(""), description: undefined }] }), SHOP, [""], []],
    ["a shop without a name", oneLineSale(), { phone: "1" } as ReceiptHeader, [""], []],
  ])("%s: prints no undefined or null", (_, invoice, header, present, absent) => {
    const layout = layoutReceipt(rows(invoice, header), "80");
    const shown = texts(layout.drawings);
    for (const text of present) expect(shown).toContain(text);
    for (const text of absent) expect(shown.some((s) => s.startsWith(text))).toBe(false);
    expect(shown.filter((s) => /undefined|null|NaN|function/.test(s))).toEqual([]);
    // The smallest sale's height: a nameless customer adds no row, an empty text keeps its row.
    expect(layout.height).toBe(346);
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
    expect(() => layoutReceipt(rows(oneLineSale()), paper)).toThrow(new Error(errors.unsupportedPaper(paper)));
  });

  // A hand-written record may hold the paper as a number; width and scale must both follow it.
  it.each<[number, number, number, string[]]>([
    [80, 576, 346, ["700 30px", "400 22px", "700 24px", "700 32px"]],
    [58, 384, 265, ["700 22px", "400 16px", "700 17px", "700 23px"]],
  ])("reads the number %i as that paper: %i x %i", (paper, width, height, fonts) => {
    const layout = heights(paper as unknown as string);
    expect([layout.width, layout.height]).toEqual([width, height]);
    expect(layout.fonts.map((f) => f.split('"')[0].trim())).toEqual(fonts);
  });

  it.each<[string, unknown]>([
    ["the number 57", 57],
    ["the number 80.5", 80.5],
    ["a list holding the text 80", ["80"]],
  ])("refuses %s as a paper", (_, paper) => {
    expect(() => layoutReceipt(rows(oneLineSale()), paper as string)).toThrow(new Error(errors.unsupportedPaper(String(paper))));
  });

  it.each([undefined, null])("names a paper that is not set (%s) instead of printing it", (paper) => {
    expect(() => layoutReceipt(rows(oneLineSale()), paper as unknown as string)).toThrow(new Error(errors.paperNotSet));
  });
});
