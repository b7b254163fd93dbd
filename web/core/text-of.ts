/**
 * The value as text; never throws. String() fails on objects without a usable toString (such as
 * Object.create(null)), which then read as "[object Object]", or "" when even that fails.
 */
export function textOf(value: unknown): string {
  try {
    return String(value);
  } catch {
    try {
      return Object.prototype.toString.call(value);
    } catch {
      return "";
    }
  }
}

/** A value that was not given at all. */
export const isMissing = (value: unknown) => value === undefined || value === null;

/** What an error shows of a bad value: the text given, in «», or that none was given. */
export function givenText(value: unknown): string {
  return isMissing(value) ? "خالی" : "«" + textOf(value) + "»";
}
