// Prints receipts as the point of sale does, with autoPrintReceipt, to the benchmark's loopback
// printer, and notes with performance.now() when each step of a receipt ended: the pixels read
// from the canvas, the raster made (EscPos's init follows toRaster), the bytes encoded, and the
// print resolved. The marks wrap the prototypes the receipt code calls; nothing else changes.
import "@fontsource-variable/vazirmatn";
import type { Invoice } from "../../../web/core/invoice";
import { saveDeviceSettings } from "../../../web/device/device-settings";
import { EscPos } from "../../../web/device/escpos";
import { findHostBridge } from "../../../web/device/host-bridge";
import { autoPrintReceipt } from "../../../web/device/receipt";

const WARMUP = 3;
const ROUNDS = 25;

type Marks = {
  start: number;
  pixels: number;
  rasterDone: number;
  encoded: number;
  /** `encoded` on the wall clock, to split the bridge's time by direction. */
  encodedEpoch: number;
  resolved: number;
};
let marks: Partial<Marks> = {};

function markCall<T extends object, K extends keyof T>(target: T, name: K, mark: keyof Marks, when: "before" | "after") {
  const original = target[name] as unknown as (...args: unknown[]) => unknown;
  Object.defineProperty(target, name, {
    configurable: true,
    writable: true,
    value: function (this: unknown, ...args: unknown[]) {
      if (when === "before") marks[mark] = performance.now();
      const result = original.apply(this, args);
      if (when === "after") marks[mark] = performance.now();
      return result;
    },
  });
}

markCall(CanvasRenderingContext2D.prototype, "getImageData", "pixels", "after");
markCall(EscPos.prototype, "init", "rasterDone", "before");
markCall(EscPos.prototype, "bytes", "encoded", "after");

function invoice(lineCount: number): Invoice {
  const lines = Array.from({ length: lineCount }, (_, i) => ({
    description: "قلم دارویی شماره " + (i + 1),
    qty: String(1 + (i % 3)) + ".000",
    unitPrice: "125000",
    lineTotal: String(125000 * (1 + (i % 3))),
  }));
  const total = String(lines.reduce((sum, line) => sum + Number(line.lineTotal), 0));
  return {
    type: "sale",
    number: 4821,
    person: { displayName: "مریم احمدی" },
    lines,
    lineDiscount: "0",
    discount: "5000",
    taxTotal: "90000",
    total,
    paidAmount: total,
  };
}

async function main(): Promise<void> {
  const host = findHostBridge();
  if (!host) throw new Error("no host bridge");
  try {
    const { address } = (await host.invoke("bench_printer", {})) as { address: string };
    saveDeviceSettings({ printer: { kind: "network", address, paper: "80" }, autoPrint: true });
    const sale = invoice(40);
    const rounds: Partial<Marks>[] = [];
    for (let i = 0; i < WARMUP + ROUNDS; i++) {
      marks = { start: performance.now() };
      if (!(await autoPrintReceipt(sale, { name: "داروخانه زولان", phone: "021-88001234" }, false)))
        throw new Error("autoPrintReceipt printed nothing");
      marks.resolved = performance.now();
      marks.encodedEpoch = performance.timeOrigin + (marks.encoded ?? Number.NaN);
      rounds.push(marks);
    }
    await host.invoke("bench_report", { warmup: WARMUP, rounds });
  } catch (error) {
    await host.invoke("bench_report", { error: String(error) });
  }
}

void main();
