import type { Invoice } from "../core/invoice";
import { getDevice } from "./device";
import { loadDeviceSettings } from "./device-settings";
import { EscPos } from "./escpos";
import { toRaster } from "./raster";
import { layoutReceipt, type ReceiptLayout } from "./receipt-layout";
import { receiptRows, type ReceiptHeader } from "./receipt-rows";

export interface ReceiptOptions {
  /** Append a cash-drawer pulse after the cut. */
  openDrawer?: boolean;
}

// document.fonts.ready alone does not load a face nothing on the page has used yet, so the faces
// the receipt needs are asked for first, with the receipt's own text to pick the subsets.
async function waitForFonts(layout: ReceiptLayout): Promise<void> {
  const fonts = globalThis.document?.fonts;
  if (!fonts) return;
  const sample = layout.drawings.map((d) => (d.kind === "text" ? d.text + (d.value?.text ?? "") : "")).join("");
  await Promise.all(layout.fonts.map((font) => fonts.load(font, sample)));
  await fonts.ready;
}

function draw(layout: ReceiptLayout): ImageData {
  const canvas = document.createElement("canvas");
  canvas.width = layout.width;
  canvas.height = layout.height;
  const context = canvas.getContext("2d", { willReadFrequently: true });
  if (!context) throw new Error("رسم رسید ممکن نشد: این محیط بوم دوبعدی ندارد");
  context.fillStyle = "#fff";
  context.fillRect(0, 0, layout.width, layout.height);
  context.fillStyle = "#000";
  context.direction = "rtl";
  context.textBaseline = "alphabetic";
  for (const drawing of layout.drawings) {
    if (drawing.kind === "rule") {
      context.fillRect(drawing.x, drawing.y, drawing.width, drawing.height);
      continue;
    }
    context.font = drawing.font;
    context.textAlign = drawing.align;
    context.fillText(drawing.text, drawing.x, drawing.baseline);
    if (drawing.value) {
      context.textAlign = "left";
      context.fillText(drawing.value.text, drawing.value.x, drawing.baseline);
    }
  }
  return context.getImageData(0, 0, layout.width, layout.height);
}

/** The receipt drawn with the web font as one raster image, then feed, cut and the optional drawer pulse. */
export async function renderReceipt(
  invoice: Invoice,
  header: ReceiptHeader,
  paper: string,
  options: ReceiptOptions = {},
): Promise<Uint8Array> {
  const layout = layoutReceipt(receiptRows(invoice, header, new Date()), paper);
  await waitForFonts(layout);
  const image = draw(layout);
  const { bits, widthBytes } = toRaster(image.data, image.width, image.height);
  const escpos = new EscPos().init().raster(bits, widthBytes, image.height).feed(4).cut();
  if (options.openDrawer) escpos.openDrawer();
  return escpos.bytes();
}

/**
 * Prints a confirmed sale's receipt when this device has a printer and automatic printing on.
 * Resolves false when it printed nothing by choice; a drawing or printing failure rejects.
 */
export async function autoPrintReceipt(invoice: Invoice, header: ReceiptHeader, paidInCash: boolean): Promise<boolean> {
  const settings = loadDeviceSettings();
  const printer = settings.printer;
  if (!printer || !settings.autoPrint) return false;
  const openDrawer = paidInCash && Boolean(settings.openDrawerOnCash);
  const bytes = await renderReceipt(invoice, header, printer.paper, { openDrawer });
  await getDevice().printRaw(printer, bytes);
  return true;
}
