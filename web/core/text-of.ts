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
