import { textOf } from "../../core/text-of";
import { toPersianDigits } from "../../core/persian-digits";
import type { Platform, PrinterInfo, PrinterKind } from "../../device/device";
import type { Paper } from "../../device/device-settings";
import { offeredKinds } from "./settings-changes";

/** One entry of a select list on the device card. */
export interface CardOption {
  value: string;
  label: string;
}

const KIND_LABEL: Record<PrinterKind, string> = {
  usb: "چاپگر نصب شده در ویندوز",
  network: "چاپگر شبکه",
  bluetooth: "چاپگر بلوتوث",
};

const PAPERS: Paper[] = ["80", "58"];

// A stored value the lists do not offer is still shown as the chosen one, marked, so that the card
// never shows another value than the one every receipt is printed with.
const KIND_UNAVAILABLE = " (در این دستگاه در دسترس نیست)";
const PRINTER_NOT_FOUND = " (در فهرست چاپگرها پیدا نشد)";
const PAPER_UNSUPPORTED = " (پشتیبانی نمیشود)";
const PAPER_NOT_SET = "تعیین نشده";

const isPrinterKind = (kind: string): kind is PrinterKind => Object.hasOwn(KIND_LABEL, kind);

/** No printer, then the kinds this platform reaches. */
export function kindOptions(platform: Platform, stored: string | undefined): CardOption[] {
  const options: CardOption[] = [{ value: "", label: "بدون چاپگر" }];
  const offered = offeredKinds(platform);
  for (const kind of offered) options.push({ value: kind, label: KIND_LABEL[kind] });
  if (stored !== undefined && !(offered as string[]).includes(stored)) {
    options.push({ value: stored, label: (isPrinterKind(stored) ? KIND_LABEL[stored] : stored) + KIND_UNAVAILABLE });
  }
  return options;
}

/** The listed printers of the kind; `listed` is null while the list has not arrived. */
export function printerOptions(listed: PrinterInfo[] | null, stored: string): CardOption[] {
  const options: CardOption[] = [{ value: "", label: "انتخاب کنید" }];
  for (const printer of listed ?? []) options.push({ value: printer.address, label: printer.name });
  if (stored !== "" && !options.some((option) => option.value === stored)) {
    options.push({ value: stored, label: stored + (listed === null ? "" : PRINTER_NOT_FOUND) });
  }
  return options;
}

/** The two paper widths the receipt knows. */
export function paperOptions(stored: unknown): CardOption[] {
  const options: CardOption[] = PAPERS.map((paper) => ({ value: paper, label: toPersianDigits(paper) + " میلیمتر" }));
  if (stored === undefined || stored === null || stored === "") {
    options.push({ value: "", label: PAPER_NOT_SET });
  } else if (!(PAPERS as string[]).includes(textOf(stored))) {
    options.push({ value: textOf(stored), label: toPersianDigits(stored) + " میلیمتر" + PAPER_UNSUPPORTED });
  }
  return options;
}
