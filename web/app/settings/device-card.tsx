"use client";

import { useEffect, useState } from "react";
import { errorText } from "../../core/error-text";
import { getDevice, type Device, type PrinterInfo, type PrinterKind } from "../../device/device";
import { loadDeviceSettings, saveDeviceSettings, type DeviceSettings, type Paper } from "../../device/device-settings";
import { testPrintBytes } from "../../device/test-print";
import { kindOptions, paperOptions, printerOptions, type CardOption } from "./card-options";
import { changePrinter, changeScalePort, choosePrinterKind, merge } from "./settings-changes";

type Status = { text: string; failed: boolean } | null;

function Options({ options }: { options: CardOption[] }) {
  return options.map((option) => (
    <option key={option.value} value={option.value}>
      {option.label}
    </option>
  ));
}

/** This device's receipt printer and scale; every change is stored at once. */
export function DeviceCard() {
  const [device, setDevice] = useState<Device | null>(null);
  const [settings, setSettings] = useState<DeviceSettings>({});
  // null until the host has answered, so that a stored printer is not marked missing too early.
  const [printers, setPrinters] = useState<PrinterInfo[] | null>(null);
  const [status, setStatus] = useState<Status>(null);

  // The host and the stored record exist only in the page, never in the prerendered HTML.
  useEffect(() => {
    const found = getDevice();
    setDevice(found);
    setSettings(loadDeviceSettings());
    let open = true;
    found.listPrinters().then(
      (list) => open && setPrinters(list),
      () => open && setPrinters([]),
    );
    return () => {
      open = false;
    };
  }, []);

  if (!device) return null;

  const save = (next: DeviceSettings) => {
    saveDeviceSettings(next);
    setSettings(next);
  };

  const printer = settings.printer;
  const listed = printers && printers.filter((p) => p.kind === printer?.kind);

  const testPrint = async () => {
    if (!printer) return;
    setStatus(null);
    try {
      await device.printRaw(printer, testPrintBytes());
      setStatus({ text: "ارسال شد", failed: false });
    } catch (error) {
      setStatus({ text: errorText(error), failed: true });
    }
  };

  return (
    <section className="card" aria-labelledby="device-card-title">
      <h2 id="device-card-title">سختافزار این دستگاه</h2>

      <label className="field">
        <span>چاپگر رسید</span>
        <select
          name="printerKind"
          value={printer?.kind ?? ""}
          onChange={(e) => save(choosePrinterKind(settings, e.target.value as PrinterKind | ""))}
        >
          <Options options={kindOptions(device.platform, printer?.kind)} />
        </select>
      </label>

      {printer && printer.kind === "network" && (
        <label className="field">
          <span>نشانی چاپگر</span>
          <input
            type="text"
            name="printerAddress"
            dir="ltr"
            placeholder="192.168.1.50:9100"
            value={printer.address ?? ""}
            onChange={(e) => save(changePrinter(settings, { address: e.target.value }))}
          />
        </label>
      )}

      {printer && printer.kind !== "network" && (
        <label className="field">
          <span>چاپگر</span>
          <select
            name="printerAddress"
            value={printer.address ?? ""}
            onChange={(e) => save(changePrinter(settings, { address: e.target.value }))}
          >
            <Options options={printerOptions(listed, printer.address ?? "")} />
          </select>
        </label>
      )}

      {printer && (
        <label className="field">
          <span>عرض کاغذ</span>
          <select
            name="paper"
            value={printer.paper ?? ""}
            onChange={(e) => save(changePrinter(settings, { paper: e.target.value as Paper }))}
          >
            <Options options={paperOptions(printer.paper)} />
          </select>
        </label>
      )}

      <label className="check">
        <input
          type="checkbox"
          name="autoPrint"
          checked={settings.autoPrint === true}
          onChange={(e) => save(merge(settings, { autoPrint: e.target.checked }))}
        />
        <span>چاپ خودکار رسید پس از هر فروش</span>
      </label>

      <label className="check">
        <input
          type="checkbox"
          name="openDrawerOnCash"
          checked={settings.openDrawerOnCash === true}
          onChange={(e) => save(merge(settings, { openDrawerOnCash: e.target.checked }))}
        />
        <span>باز کردن کشوی پول در فروش نقدی</span>
      </label>

      {device.platform === "windows" && (
        <label className="field">
          <span>درگاه باسکول</span>
          <input
            type="text"
            name="scalePort"
            dir="ltr"
            placeholder="COM3"
            value={settings.scalePort ?? ""}
            onChange={(e) => save(changeScalePort(settings, e.target.value))}
          />
        </label>
      )}

      <button type="button" onClick={testPrint} disabled={!printer}>
        چاپ آزمایشی
      </button>
      {status && (
        <p className={status.failed ? "status error" : "status"} role="status">
          {status.text}
        </p>
      )}
    </section>
  );
}
