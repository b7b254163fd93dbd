import { textOf } from "../core/text-of";
import { PAPER_DOTS } from "./escpos";
import { SEPARATOR_TEXT, type ReceiptRow } from "./receipt-rows";

const MARGIN_Y = 10;
const MARGIN_X = 8;
const SEPARATOR_HEIGHT = 16;
const FONT_FAMILIES = '"Vazirmatn Variable", Tahoma, sans-serif';

export type ReceiptDrawing =
  | { kind: "rule"; x: number; y: number; width: number; height: number }
  | {
      kind: "text";
      text: string;
      font: string;
      x: number;
      baseline: number;
      align: "center" | "right";
      value?: { text: string; x: number };
    };

export interface ReceiptLayout {
  width: number;
  height: number;
  drawings: ReceiptDrawing[];
  /** Every font text the drawings use, once each. */
  fonts: string[];
}

export const UNSUPPORTED_PAPER = (paper: string) =>
  "عرض کاغذ «" + paper + "» پشتیبانی نمیشود؛ کاغذ ۸۰ یا ۵۸ میلیمتری را انتخاب کنید";
export const PAPER_NOT_SET = "عرض کاغذ چاپگر تعیین نشده است؛ کاغذ ۸۰ یا ۵۸ میلیمتری را انتخاب کنید";

function paperError(paper: unknown): Error {
  return new Error(paper === undefined || paper === null ? PAPER_NOT_SET : UNSUPPORTED_PAPER(textOf(paper)));
}

function isSeparator(row: ReceiptRow): boolean {
  return row.text === SEPARATOR_TEXT;
}

/** Places the rows on a canvas as wide as the paper's print head; throws for an unknown paper. */
export function layoutReceipt(rows: ReceiptRow[], paper: string): ReceiptLayout {
  // A record written by hand may hold the paper as the number 80 or 58; the device card shows it as
  // that paper, so the receipt reads it the same way, width and scale alike.
  const name: unknown = typeof paper === "number" ? String(paper) : paper;
  const width = typeof name === "string" && Object.hasOwn(PAPER_DOTS, name) ? PAPER_DOTS[name] : undefined;
  if (width === undefined) throw paperError(paper);
  const scale = name === "80" ? 1 : 0.72;
  // Math.round is half up for these positive sizes.
  const rowHeight = (row: ReceiptRow) => (isSeparator(row) ? SEPARATOR_HEIGHT : Math.round(row.size * scale * 1.5));

  const drawings: ReceiptDrawing[] = [];
  const fonts = new Set<string>();
  let y = MARGIN_Y;
  for (const row of rows) {
    if (isSeparator(row)) {
      drawings.push({ kind: "rule", x: MARGIN_X, y: y + 6, width: width - 2 * MARGIN_X, height: 2 });
      y += SEPARATOR_HEIGHT;
      continue;
    }
    const fontSize = Math.round(row.size * scale);
    const font = (row.bold ? "700" : "400") + " " + fontSize + "px " + FONT_FAMILIES;
    fonts.add(font);
    y += rowHeight(row);
    const baseline = y - 0.4 * fontSize;
    if (row.align === "center") {
      drawings.push({ kind: "text", text: row.text, font, x: width / 2, baseline, align: "center" });
    } else {
      drawings.push({
        kind: "text",
        text: row.text,
        font,
        x: width - MARGIN_X,
        baseline,
        align: "right",
        value: row.right === undefined ? undefined : { text: row.right, x: MARGIN_X },
      });
    }
  }
  return { width, height: y + MARGIN_Y, drawings, fonts: [...fonts] };
}
