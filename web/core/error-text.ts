import { textOf } from "./text-of";

/** Shown when a rejection carries no text of its own, rather than "undefined" or nothing. */
export const ERROR_WITHOUT_TEXT = "خطایی بدون شرح رخ داد";

/** The text to show for a rejection: an Error's message, or the value itself (the host rejects with text). */
export function errorText(error: unknown): string {
  const text = error instanceof Error ? error.message : error === undefined || error === null ? "" : textOf(error);
  return text === "" ? ERROR_WITHOUT_TEXT : text;
}
