import { describe, expect, it } from "vitest";
import { errorText } from "../../core/error-text";
import { TEXTS } from "../fixtures/texts";

describe("errorText", () => {
  it.each<[string, unknown, string]>([
    ["an Error", new Error("چاپگر پیدا نشد"), "چاپگر پیدا نشد"],
    ["the host's text", "چاپگر «POS80» در دسترس نیست", "چاپگر «POS80» در دسترس نیست"],
    ["undefined", undefined, TEXTS.errorWithoutText],
    ["null", null, TEXTS.errorWithoutText],
    ["an empty text", "", TEXTS.errorWithoutText],
    ["an Error without a message", new Error(), TEXTS.errorWithoutText],
    ["an object without a prototype", Object.create(null), "[object Object]"],
  ])("%s", (_, error, expected) => {
    expect(errorText(error)).toBe(expected);
  });
});
