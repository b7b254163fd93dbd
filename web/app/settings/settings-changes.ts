import type { Platform, PrinterKind } from "../../device/device";
import type { DeviceSettings, Paper, PrinterSettings } from "../../device/device-settings";

/** The printer kinds this platform can reach; a network printer is typed in anywhere. */
export function offeredKinds(platform: Platform): PrinterKind[] {
  if (platform === "windows") return ["usb", "network"];
  if (platform === "android") return ["bluetooth", "network"];
  return ["network"];
}

/** The record with the changed members merged in; a member changed to undefined is removed. */
export function merge(settings: DeviceSettings, changes: Partial<DeviceSettings>): DeviceSettings {
  const next: Record<string, unknown> = { ...settings, ...changes };
  for (const key of Object.keys(next)) if (next[key] === undefined) delete next[key];
  return next as DeviceSettings;
}

/** A newly chosen kind starts with no address and keeps the paper; no kind means no printer. */
export function choosePrinterKind(settings: DeviceSettings, kind: PrinterKind | ""): DeviceSettings {
  if (kind === "") return merge(settings, { printer: undefined });
  const paper: Paper = settings.printer?.paper ?? "80";
  return merge(settings, { printer: { kind, address: "", paper } });
}

export function changePrinter(settings: DeviceSettings, changes: Partial<PrinterSettings>): DeviceSettings {
  if (!settings.printer) return settings;
  return merge(settings, { printer: { ...settings.printer, ...changes } });
}

export function changeScalePort(settings: DeviceSettings, port: string): DeviceSettings {
  return merge(settings, { scalePort: port === "" ? undefined : port });
}
