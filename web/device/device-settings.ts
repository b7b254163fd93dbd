import type { PrinterKind } from "./device";

export const DEVICE_SETTINGS_KEY = "zolan.device";

export type Paper = "80" | "58";

export interface PrinterSettings {
  kind: PrinterKind;
  /** Spooler printer name, "host[:port]" or Bluetooth address; empty until chosen. */
  address: string;
  paper: Paper;
}

/** This device's printer and scale choices; every member is optional. */
export interface DeviceSettings {
  printer?: PrinterSettings;
  autoPrint?: boolean;
  openDrawerOnCash?: boolean;
  scalePort?: string;
  /** No screen sets it; absent means 9600. */
  scaleBaud?: number;
}

/** The stored record, or {} when there is none, it is not a JSON object, or storage cannot be read. */
export function loadDeviceSettings(): DeviceSettings {
  try {
    const text = globalThis.localStorage.getItem(DEVICE_SETTINGS_KEY);
    if (text === null) return {};
    const value: unknown = JSON.parse(text);
    // Pages read members straight off the record; null, a number or a list would break them.
    return typeof value === "object" && value !== null && !Array.isArray(value) ? (value as DeviceSettings) : {};
  } catch {
    return {};
  }
}

/** Replaces the stored record; a full or disabled storage keeps the previous text, silently. */
export function saveDeviceSettings(settings: DeviceSettings): void {
  try {
    globalThis.localStorage.setItem(DEVICE_SETTINGS_KEY, JSON.stringify(settings));
  } catch {
    // Nothing to tell the user: the device simply keeps its previous settings.
  }
}
