import { afterEach, describe, expect, it, vi } from "vitest";
import { DEVICE_SETTINGS_KEY, loadDeviceSettings, saveDeviceSettings } from "../../device/device-settings";

function memoryStorage(initial: Record<string, string> = {}) {
  const items = new Map(Object.entries(initial));
  const storage = {
    getItem: (key: string) => items.get(key) ?? null,
    setItem: (key: string, value: string) => void items.set(key, value),
  };
  vi.stubGlobal("localStorage", storage);
  return items;
}

function throwingStorage() {
  vi.stubGlobal("localStorage", {
    getItem: () => {
      throw new Error("SecurityError");
    },
    setItem: () => {
      throw new Error("QuotaExceededError");
    },
  });
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("device settings", () => {
  it.each<[string, Record<string, string>, object]>([
    ["absent key", {}, {}],
    ["a bare word", { [DEVICE_SETTINGS_KEY]: "printer" }, {}],
    ["JSON null", { [DEVICE_SETTINGS_KEY]: "null" }, {}],
    ["a JSON list", { [DEVICE_SETTINGS_KEY]: "[1]" }, {}],
    ["a JSON number", { [DEVICE_SETTINGS_KEY]: "80" }, {}],
    [
      "a record with members unknown to the card",
      { [DEVICE_SETTINGS_KEY]: '{"autoPrint":true,"printer":{"kind":"usb","address":"P","paper":"58"},"x":1}' },
      { autoPrint: true, printer: { kind: "usb", address: "P", paper: "58" }, x: 1 },
    ],
  ])("loads %s", (_, stored, expected) => {
    memoryStorage(stored);
    expect(loadDeviceSettings()).toEqual(expected);
  });

  it("reads {} when there is no storage or it throws", () => {
    expect(loadDeviceSettings()).toEqual({});
    throwingStorage();
    expect(loadDeviceSettings()).toEqual({});
  });

  it("stores the whole record, leaving out an absent printer", () => {
    const items = memoryStorage({ [DEVICE_SETTINGS_KEY]: '{"printer":{"kind":"usb","address":"P","paper":"80"}}' });
    saveDeviceSettings({ printer: undefined, autoPrint: false, scalePort: "COM3" });
    expect(items.get(DEVICE_SETTINGS_KEY)).toBe('{"autoPrint":false,"scalePort":"COM3"}');
    expect(loadDeviceSettings()).toEqual({ autoPrint: false, scalePort: "COM3" });
  });

  it("ignores a storage that refuses to save", () => {
    throwingStorage();
    expect(() => saveDeviceSettings({ autoPrint: true })).not.toThrow();
  });
});
