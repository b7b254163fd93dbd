import { describe, expect, it } from "vitest";
import { parseScaleReading } from "../../device/scale-reading";
import { TEXTS } from "../fixtures/texts";

describe("parseScaleReading", () => {
  it.each<[string, number]>([
    ["ST,GS,+  12.345kg", 12.345],
    ["1,250.5 kg", 1250.5],
    ["۱۲٫۵ کیلوگرم", 12.5],
    ["وزن: ۱٬۲۵۰/۷۵", 1250.75],
    ["۲۴۰۰", 2400],
    ["W 0007.", 7],
    ["N 3.5 T 1.0", 3.5],
  ])("%s gives %d", (reply, expected) => {
    expect(parseScaleReading(reply)).toBe(expected);
  });

  it.each(["", "ERR", "kg .", "—"])("rejects %j", (reply) => {
    expect(() => parseScaleReading(reply)).toThrow(new Error(TEXTS.noScaleNumber));
  });
});
