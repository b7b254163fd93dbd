import { givenText } from "../core/text-of";
import { bytesToBase64 } from "./base64";
import { findHostBridge, type HostBridge } from "./host-bridge";
import { findNativeRuntime, type NativeRuntime } from "./native-runtime";

export type Platform = "windows" | "android" | "web";
export type PrinterKind = "usb" | "network" | "bluetooth";

/** A printer as the desktop host or the Android printer plug-in lists it. */
export interface PrinterInfo {
  name: string;
  kind: PrinterKind;
  address: string;
}

/** What printRaw needs of a printer; callers pass the settings' `printer` record as it is. */
export interface PrinterTarget {
  kind: string;
  address: string;
}

/** The page's handle on this device's hardware; `readScale` and `scanBarcode` exist only where they work. */
export interface Device {
  platform: Platform;
  listPrinters(): Promise<PrinterInfo[]>;
  /** The bytes are any array of 8-bit values: a plain array or a typed array. */
  printRaw(printer: PrinterTarget, bytes: ArrayLike<number>): Promise<void>;
  readScale?(port: string, baud?: number | null): Promise<string>;
  scanBarcode?(): Promise<string | null>;
}

export const BROWSER_PRINT_UNSUPPORTED =
  "چاپ مستقیم در مرورگر پشتیبانی نمیشود؛ از نسخه ویندوز/اندروید یا چاپ معمولی استفاده کنید";

export const INVALID_PRINT_BYTE = (value: unknown) => "بایت نامعتبر در داده چاپ: " + givenText(value);

const DEFAULT_BAUD = 9600;

const isByte = (value: number) => Number.isInteger(value) && value >= 0 && value <= 255;

// Uint8Array.from would wrap 256 to 0 and cut 12.7 to 12, sending other bytes than asked for.
function exactBytes(bytes: ArrayLike<number>): Uint8Array {
  const exact = new Uint8Array(bytes.length);
  for (let i = 0; i < bytes.length; i++) {
    if (!isByte(bytes[i])) throw new Error(INVALID_PRINT_BYTE(bytes[i]));
    exact[i] = bytes[i];
  }
  return exact;
}

function desktopDevice(host: HostBridge): Device {
  return {
    platform: "windows",
    listPrinters: async () => (await host.invoke("list_printers", {})) as PrinterInfo[],
    printRaw: async (printer, bytes) => {
      await host.invoke("print_raw", { kind: printer.kind, address: printer.address, data: Array.from(bytes) });
    },
    readScale: async (port, baud) => String(await host.invoke("read_scale", { port, baud: baud ?? DEFAULT_BAUD })),
  };
}

function androidDevice(runtime: NativeRuntime): Device {
  return {
    platform: "android",
    listPrinters: async () => {
      const { devices } = await runtime.Plugins.ZolanPrinter.list();
      return devices.map((printer) => ({ ...printer, kind: "bluetooth" }));
    },
    printRaw: async (printer, bytes) => {
      await runtime.Plugins.ZolanPrinter.print({
        address: printer.address,
        kind: printer.kind,
        data: bytesToBase64(exactBytes(bytes)),
      });
    },
    scanBarcode: async () => {
      const { barcodes } = await runtime.Plugins.BarcodeScanner.scan();
      return barcodes?.[0]?.rawValue ?? null;
    },
  };
}

function browserDevice(): Device {
  return {
    platform: "web",
    listPrinters: async () => [],
    printRaw: async () => {
      throw new Error(BROWSER_PRINT_UNSUPPORTED);
    },
  };
}

/** Finds the host anew at every call: the desktop host's bridge first, then the Android app, else a browser. */
export function getDevice(): Device {
  const host = findHostBridge();
  if (host) return desktopDevice(host);
  const runtime = findNativeRuntime();
  if (runtime) return androidDevice(runtime);
  return browserDevice();
}
