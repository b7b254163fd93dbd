import { afterEach, describe, expect, it, vi } from "vitest";
import { getDevice } from "../../device/device";
import { HOST_BRIDGE_GLOBAL } from "../../device/host-bridge";
import { TEXTS } from "../fixtures/texts";

type Call = [string, object];

function fakeHost(answer: (command: string) => unknown = () => null) {
  const calls: Call[] = [];
  vi.stubGlobal(HOST_BRIDGE_GLOBAL, {
    invoke: async (command: string, args: object) => {
      calls.push([command, args]);
      return answer(command);
    },
  });
  return calls;
}

function fakeRuntime(native: boolean, scan: unknown = { barcodes: [] }) {
  const calls: Call[] = [];
  vi.stubGlobal("Capacitor", {
    isNativePlatform: () => native,
    Plugins: {
      ZolanPrinter: {
        list: async () => ({ devices: [{ name: "BT-58", address: "AA:BB" }] }),
        print: async (job: object) => void calls.push(["print", job]),
      },
      BarcodeScanner: { scan: async () => scan },
    },
  });
  return calls;
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe("getDevice", () => {
  it("prefers the desktop host when both the bridge and the native runtime exist", () => {
    fakeHost();
    fakeRuntime(true);
    expect(getDevice().platform).toBe("windows");
  });

  it.each([
    ["no host at all", () => {}],
    ["a runtime that is not native", () => fakeRuntime(false)],
    ["a bridge object without invoke", () => vi.stubGlobal(HOST_BRIDGE_GLOBAL, {})],
  ])("is an ordinary browser with %s", (_, install) => {
    install();
    const device = getDevice();
    expect(device.platform).toBe("web");
    expect(device.readScale).toBeUndefined();
    expect(device.scanBarcode).toBeUndefined();
  });

  it("sends the desktop host the exact commands and arguments", async () => {
    const printers = [{ name: "POS-80", kind: "usb", address: "POS-80" }];
    const calls = fakeHost((command) => (command === "list_printers" ? printers : command === "read_scale" ? "12.5 kg" : null));
    const device = getDevice();
    expect(device.scanBarcode).toBeUndefined();
    expect(await device.listPrinters()).toEqual(printers);
    await expect(device.printRaw({ kind: "network", address: "127.0.0.1:9100" }, new Uint8Array([0x1b, 0x40]))).resolves.toBeUndefined();
    await device.printRaw({ kind: "usb", address: "" }, new Uint8Array());
    expect(await device.readScale?.("COM3")).toBe("12.5 kg");
    await device.readScale?.("COM3", null);
    await device.readScale?.("COM4", 0);
    await device.readScale?.("COM4", 4800);
    expect(calls).toEqual([
      ["list_printers", {}],
      ["print_raw", { kind: "network", address: "127.0.0.1:9100", data: [27, 64] }],
      ["print_raw", { kind: "usb", address: "", data: [] }],
      ["read_scale", { port: "COM3", baud: 9600 }],
      ["read_scale", { port: "COM3", baud: 9600 }],
      ["read_scale", { port: "COM4", baud: 0 }],
      ["read_scale", { port: "COM4", baud: 4800 }],
    ]);
  });

  it("passes the host's error text on unchanged", async () => {
    vi.stubGlobal(HOST_BRIDGE_GLOBAL, { invoke: () => Promise.reject("چاپگر پیدا نشد") });
    await expect(getDevice().printRaw({ kind: "usb", address: "X" }, new Uint8Array([1]))).rejects.toBe("چاپگر پیدا نشد");
  });

  it("lists Bluetooth printers and prints Base64 through the Android plug-in", async () => {
    const calls = fakeRuntime(true);
    const device = getDevice();
    expect(device.platform).toBe("android");
    expect(device.readScale).toBeUndefined();
    expect(await device.listPrinters()).toEqual([{ name: "BT-58", address: "AA:BB", kind: "bluetooth" }]);
    await device.printRaw({ kind: "bluetooth", address: "AA:BB" }, new Uint8Array([0x1b, 0x40, 0xff]));
    await device.printRaw({ kind: "bluetooth", address: "AA:BB" }, new Uint8Array());
    await device.printRaw({ kind: "bluetooth", address: "AA:BB" }, new Uint8Array([0x41]));
    expect(calls).toEqual([
      ["print", { address: "AA:BB", kind: "bluetooth", data: "G0D/" }],
      ["print", { address: "AA:BB", kind: "bluetooth", data: "" }],
      ["print", { address: "AA:BB", kind: "bluetooth", data: "QQ==" }],
    ]);
  });

  it("encodes a receipt-sized stream as standard Base64", async () => {
    const calls = fakeRuntime(true);
    const bytes = new Uint8Array(100_003).map((_, i) => (i * 31) % 256);
    await getDevice().printRaw({ kind: "bluetooth", address: "AA:BB" }, bytes);
    expect(calls[0][1]).toMatchObject({ data: Buffer.from(bytes).toString("base64") });
  });

  // ESC @ as every kind of array of 8-bit values a caller may hold.
  const escAt: [string, ArrayLike<number>][] = [
    ["a plain array", [27, 64]],
    ["a Uint8Array", new Uint8Array([27, 64])],
    ["a Uint8ClampedArray", new Uint8ClampedArray([27, 64])],
    ["a Node Buffer", Buffer.from([27, 64])],
  ];

  it.each(escAt)("sends %s to the desktop host as the JSON list [27, 64]", async (_, bytes) => {
    const calls = fakeHost();
    await getDevice().printRaw({ kind: "usb", address: "P" }, bytes);
    expect(calls).toEqual([["print_raw", { kind: "usb", address: "P", data: [27, 64] }]]);
  });

  it.each(escAt)("sends %s to the Android plug-in as the Base64 text G0A=", async (_, bytes) => {
    const calls = fakeRuntime(true);
    await getDevice().printRaw({ kind: "bluetooth", address: "AA:BB" }, bytes);
    expect(calls).toEqual([["print", { address: "AA:BB", kind: "bluetooth", data: "G0A=" }]]);
  });

  it("sends the bytes 0 and 255 to the Android plug-in as they are", async () => {
    const calls = fakeRuntime(true);
    await getDevice().printRaw({ kind: "bluetooth", address: "AA:BB" }, [0, 255]);
    expect(calls).toEqual([["print", { address: "AA:BB", kind: "bluetooth", data: "AP8=" }]]);
  });

  // Each would reach the printer as another byte: 256 as 0, -1 as 255, 12.7 as 12, "12" as 12.
  it.each<[string, ArrayLike<unknown>, string]>([
    ["256", [27, 256], TEXTS.invalidPrintByte("256")],
    ["-1", [-1], TEXTS.invalidPrintByte("-1")],
    ["12.7", [27, 12.7], TEXTS.invalidPrintByte("12.7")],
    ["NaN", [NaN], TEXTS.invalidPrintByte("NaN")],
    ["the text 12", [27, "12"], TEXTS.invalidPrintByte("12")],
    ["nothing in a hole of the list", [27, , 64], TEXTS.missingPrintByte],
    ["null", [27, null], TEXTS.missingPrintByte],
    ["300 in a Uint16Array", new Uint16Array([27, 300]), TEXTS.invalidPrintByte("300")],
    ["1.5 in a Float64Array", new Float64Array([1.5]), TEXTS.invalidPrintByte("1.5")],
  ])("refuses to send %s to the Android plug-in, in Persian", async (_, bytes, message) => {
    const calls = fakeRuntime(true);
    await expect(getDevice().printRaw({ kind: "bluetooth", address: "AA:BB" }, bytes as ArrayLike<number>)).rejects.toThrow(
      new Error(message),
    );
    expect(calls).toEqual([]);
  });

  it.each<[unknown, string | null]>([
    [{ barcodes: [{ rawValue: "6260100" }, { rawValue: "2" }] }, "6260100"],
    [{}, null],
    [{ barcodes: [] }, null],
    [{ barcodes: [{}] }, null],
  ])("scanBarcode of %j gives %s", async (result, expected) => {
    fakeRuntime(true, result);
    expect(await getDevice().scanBarcode?.()).toBe(expected);
  });

  it("rejects printing in a browser and lists no printers", async () => {
    const device = getDevice();
    expect(await device.listPrinters()).toEqual([]);
    await expect(device.printRaw({ kind: "network", address: "127.0.0.1" }, new Uint8Array([1]))).rejects.toThrow(
      new Error(TEXTS.browserPrintUnsupported),
    );
  });
});
