/** The Android app's native runtime and the two plug-ins the pages call through it. */

export interface NativePrinter {
  name: string;
  address: string;
}

export interface ZolanPrinterPlugin {
  list(): Promise<{ devices: NativePrinter[] }>;
  print(job: { address: string; kind: string; data: string }): Promise<unknown>;
}

export interface BarcodeScannerPlugin {
  scan(): Promise<{ barcodes?: { rawValue?: string }[] }>;
}

export interface NativeRuntime {
  isNativePlatform(): boolean;
  Plugins: {
    ZolanPrinter: ZolanPrinterPlugin;
    BarcodeScanner: BarcodeScannerPlugin;
  };
}

/** The runtime, only when it says the page runs inside the native app. */
export function findNativeRuntime(): NativeRuntime | undefined {
  const candidate: unknown = Reflect.get(globalThis, "Capacitor");
  if (typeof candidate !== "object" || candidate === null) return undefined;
  const isNative: unknown = Reflect.get(candidate, "isNativePlatform");
  if (typeof isNative !== "function" || isNative.call(candidate) !== true) return undefined;
  return candidate as NativeRuntime;
}
