import { toPersianDigits } from "./persian-digits";

type JalaliField = "yyyy" | "MM" | "dd" | "HH" | "mm";

// The browser's own Persian calendar (ICU) does the Solar Hijri conversion; Latin digits here,
// so that padding works on plain digits before the optional Persian conversion.
function jalaliFields(date: Date): Record<JalaliField, string> {
  const parts = new Intl.DateTimeFormat("en-u-ca-persian-nu-latn", {
    year: "numeric",
    month: "numeric",
    day: "numeric",
    hour: "numeric",
    minute: "numeric",
    hourCycle: "h23",
  }).formatToParts(date);
  const part = (type: Intl.DateTimeFormatPartTypes) => parts.find((p) => p.type === type)?.value ?? "0";
  return {
    yyyy: part("year").padStart(4, "0"),
    MM: part("month").padStart(2, "0"),
    dd: part("day").padStart(2, "0"),
    HH: part("hour").padStart(2, "0"),
    mm: part("minute").padStart(2, "0"),
  };
}

/** The date's local-time fields in the Solar Hijri calendar, laid out by the pattern. */
export function formatJalali(date: Date, pattern = "yyyy/MM/dd", persian = true): string {
  const fields = jalaliFields(date);
  const text = pattern.replace(/yyyy|MM|dd|HH|mm/g, (token) => fields[token as JalaliField]);
  return persian ? toPersianDigits(text) : text;
}
