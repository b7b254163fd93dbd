import { textOf } from "./text-of";

const PERSIAN_DIGITS = "۰۱۲۳۴۵۶۷۸۹";

/** The value as text with every Latin digit 0-9 replaced by its Persian digit; nothing else changes. */
export function toPersianDigits(value: unknown): string {
  return textOf(value).replace(/[0-9]/g, (digit) => PERSIAN_DIGITS[Number(digit)]);
}

/** The reverse for Persian digits only (U+06F0-U+06F9), as scales and users type them. */
export function toLatinDigits(text: string): string {
  return text.replace(/[۰-۹]/g, (digit) => String(digit.charCodeAt(0) - 0x06f0));
}
