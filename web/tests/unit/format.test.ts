import { describe, expect, it } from "vitest";
import { formatAmount } from "../../core/format-amount";
import { formatJalali } from "../../core/format-jalali";
import { toPersianDigits } from "../../core/persian-digits";

describe("toPersianDigits", () => {
  it.each<[unknown, string]>([
    ["0123456789", "۰۱۲۳۴۵۶۷۸۹"],
    [1403.5, "۱۴۰۳.۵"],
    [-12n, "-۱۲"],
    ["۱٬۰۰۰ abc ٫", "۱٬۰۰۰ abc ٫"],
    [null, "null"],
    [undefined, "undefined"],
  ])("%s", (value, expected) => {
    expect(toPersianDigits(value)).toBe(expected);
  });

  const revoked = Proxy.revocable({}, {});
  revoked.revoke();
  it.each<[string, unknown, string]>([
    ["an object without a prototype", Object.create(null), "[object Object]"],
    ["an object whose toString throws", { toString: () => { throw new Error("no"); } }, "[object Object]"],
    ["a symbol", Symbol("x1"), "Symbol(x۱)"],
    ["a revoked proxy", revoked.proxy, ""],
    ["a list", [1, [2]], "۱,۲"],
  ])("never throws: %s", (_, value, expected) => {
    expect(toPersianDigits(value)).toBe(expected);
  });
});

describe("formatAmount", () => {
  it.each<[bigint, Parameters<typeof formatAmount>[1], string]>([
    [0n, undefined, "۰"],
    [999n, undefined, "۹۹۹"],
    [1000n, undefined, "۱٬۰۰۰"],
    [1250000n, undefined, "۱٬۲۵۰٬۰۰۰"],
    [-1250000n, undefined, "-۱٬۲۵۰٬۰۰۰"],
    [-100n, undefined, "-۱۰۰"],
    [12345678901234567890n, undefined, "۱۲٬۳۴۵٬۶۷۸٬۹۰۱٬۲۳۴٬۵۶۷٬۸۹۰"],
    [-98765432109876543210n, { persian: false }, "-98٬765٬432٬109٬876٬543٬210"],
    [1234567n, { persian: false, separator: "," }, "1,234,567"],
    [1234567n, { separator: "" }, "۱۲۳۴۵۶۷"],
  ])("%s %j", (value, options, expected) => {
    expect(formatAmount(value, options)).toBe(expected);
  });
});

describe("formatJalali in Tehran time", () => {
  it.each<[Date, string | undefined, boolean | undefined, string]>([
    // Esfand of leap year 1403 has 30 days; Nowruz 1404 falls on 21 March 2025.
    [new Date(2025, 2, 20, 23, 59), undefined, undefined, "۱۴۰۳/۱۲/۳۰"],
    [new Date(2025, 2, 21, 0, 0), undefined, undefined, "۱۴۰۴/۰۱/۰۱"],
    [new Date(2025, 2, 21, 0, 0), "yyyy/MM/dd HH:mm", false, "1404/01/01 00:00"],
    [new Date(2024, 2, 20, 9, 5), "yyyy/MM/dd HH:mm", undefined, "۱۴۰۳/۰۱/۰۱ ۰۹:۰۵"],
    // 1404 is not a leap year: its Esfand ends on the 29th.
    [new Date(2026, 2, 20, 12, 0), "yyyy-MM-dd", false, "1404-12-29"],
    [new Date(2026, 2, 21, 12, 0), "dd MM yyyy", false, "01 01 1405"],
    [new Date(2025, 0, 1, 15, 30), "HH:mm", false, "15:30"],
  ])("%s %s", (date, pattern, persian, expected) => {
    expect(formatJalali(date, pattern, persian)).toBe(expected);
  });

  it("uses the local time zone: 20:35 UTC on 20 March 2025 is already Nowruz in Tehran", () => {
    expect(formatJalali(new Date(Date.UTC(2025, 2, 20, 20, 35)), "yyyy/MM/dd HH:mm", false)).toBe("1404/01/01 00:05");
  });
});
