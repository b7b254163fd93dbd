import { toPersianDigits } from "./persian-digits";

export interface AmountFormat {
  persian?: boolean;
  separator?: string;
}

/** Digits of the absolute value grouped in threes from the right, "-" in front when negative. */
export function formatAmount(value: bigint, { persian = true, separator = "٬" }: AmountFormat = {}): string {
  const negative = value < 0n;
  const digits = (negative ? -value : value).toString();
  const groups: string[] = [];
  for (let end = digits.length; end > 0; end -= 3) {
    groups.unshift(digits.slice(Math.max(0, end - 3), end));
  }
  const text = (negative ? "-" : "") + groups.join(separator);
  return persian ? toPersianDigits(text) : text;
}
