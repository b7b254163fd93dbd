import { toLatinDigits } from "../core/persian-digits";

export const NO_SCALE_NUMBER = "عدد معتبری از باسکول دریافت نشد";

/** The first decimal number in a scale's reply; throws NO_SCALE_NUMBER when there is none. */
export function parseScaleReading(reply: string): number {
  const normalised = toLatinDigits(reply).replace(/[٫/]/g, ".").replace(/[,٬]/g, "");
  const match = /[0-9]+(?:\.[0-9]+)?/.exec(normalised);
  if (!match) throw new Error(NO_SCALE_NUMBER);
  return Number(match[0]);
}
