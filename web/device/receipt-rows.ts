import type { RialAmount, Quantity } from "../core/amounts";
import { formatAmount } from "../core/format-amount";
import { formatJalali } from "../core/format-jalali";
import type { Invoice } from "../core/invoice";
import { toPersianDigits } from "../core/persian-digits";
import { givenText, isMissing, textOf } from "../core/text-of";
import { DOC_TYPE_LABEL } from "../editions/doc-type-label";

/** The shop's lines at the head and foot of a receipt. */
export interface ReceiptHeader {
  name: string;
  phone?: string;
  footer?: string;
}

/** One line of the receipt: text at the right margin (or centred), an optional value at the left. */
export interface ReceiptRow {
  text: string;
  right?: string;
  /** Nominal font size in pixels on 80 mm paper. */
  size: number;
  bold?: boolean;
  align?: "center";
}

/** A row with this text is drawn as a horizontal rule. */
export const SEPARATOR_TEXT = "—";

const SEPARATOR: ReceiptRow = { text: SEPARATOR_TEXT, size: 10 };
const THANKS = "از خرید شما سپاسگزاریم";

const DECIMAL_INTEGER = /^-?[0-9]+$/;
const DECIMAL_NUMBER = /^-?[0-9]+(?:\.[0-9]+)?$/;

export const INVALID_AMOUNT = (value: unknown) => "مبلغ نامعتبر در فاکتور: " + givenText(value);
export const INVALID_QUANTITY = (value: unknown) => "مقدار نامعتبر در فاکتور: " + givenText(value);
export const INVALID_LINES = (value: unknown) => "اقلام نامعتبر در فاکتور: " + givenText(value);

// BigInt alone also takes "", " 12 " and "0x10", which would print as amounts.
function rial(text: RialAmount): bigint {
  if (typeof text !== "string" || !DECIMAL_INTEGER.test(text)) throw new Error(INVALID_AMOUNT(text));
  return BigInt(text);
}

function amount(text: RialAmount): string {
  return formatAmount(rial(text));
}

/** 2.000 prints as 2 and 1.500 as 1.5: the number's shortest text, in Persian digits. */
function quantity(text: Quantity): string {
  if (typeof text !== "string" || !DECIMAL_NUMBER.test(text)) throw new Error(INVALID_QUANTITY(text));
  return toPersianDigits(Number(text));
}

/** A text member as it prints: a missing one prints as nothing, never as "undefined". */
function printed(value: unknown): string {
  return isMissing(value) ? "" : textOf(value);
}

/** The document's label and number; a type without a label or a missing number is left out. */
function title(invoice: Invoice): string {
  const label = Object.hasOwn(DOC_TYPE_LABEL, invoice.type) ? DOC_TYPE_LABEL[invoice.type] : "";
  const number = isMissing(invoice.number) ? "" : toPersianDigits(invoice.number);
  return [label, number].filter((part) => part !== "").join(" ");
}

/** The rows of a sale's receipt, in print order; `printedAt` is the moment of printing. */
export function receiptRows(invoice: Invoice, header: ReceiptHeader, printedAt: Date): ReceiptRow[] {
  const rows: ReceiptRow[] = [{ text: printed(header.name), size: 30, bold: true, align: "center" }];
  if (header.phone) rows.push({ text: toPersianDigits(header.phone), size: 22, align: "center" });
  rows.push({
    text: title(invoice),
    right: formatJalali(printedAt, "yyyy/MM/dd HH:mm"),
    size: 22,
  });
  // A customer without a name gets no row rather than "مشتری: undefined".
  const name = invoice.person?.displayName;
  if (!isMissing(name)) rows.push({ text: "مشتری: " + textOf(name), size: 22 });
  rows.push(SEPARATOR);
  // Only a list: a text would be walked letter by letter (an empty one printing no lines at all).
  if (!Array.isArray(invoice.lines)) throw new Error(INVALID_LINES(invoice.lines));
  for (const line of invoice.lines) {
    if (typeof line !== "object" || line === null) throw new Error(INVALID_LINES(line));
    rows.push({ text: printed(line.description), size: 24, bold: true });
    rows.push({
      text: quantity(line.qty) + " × " + amount(line.unitPrice),
      right: amount(line.lineTotal),
      size: 22,
    });
  }
  rows.push(SEPARATOR);
  const discount = rial(invoice.lineDiscount) + rial(invoice.discount);
  if (discount !== 0n) rows.push({ text: "تخفیف", right: formatAmount(discount), size: 22 });
  if (invoice.taxTotal !== "0") rows.push({ text: "مالیات", right: amount(invoice.taxTotal), size: 22 });
  rows.push({ text: "جمع کل", right: amount(invoice.total), size: 32, bold: true });
  rows.push({ text: "پرداختی", right: amount(invoice.paidAmount), size: 22 });
  rows.push({ text: header.footer || THANKS, size: 22, align: "center" });
  return rows;
}
