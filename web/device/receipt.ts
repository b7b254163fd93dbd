import type { Invoice } from "../core/invoice";
import { toPersianDigits } from "../core/persian-digits";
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

export const CANVAS_FAILED = (width: number, height: number) =>
  "رسم رسید ممکن نشد: بوم " +
  toPersianDigits(width) +
  " در " +
  toPersianDigits(height) +
  " نقطه در این مرورگر ساخته نشد؛ رسید بیش از حد بلند است";

// document.fonts.ready alone does not load a face nothing on the page has used yet, so the faces
// the receipt needs are asked for first, with the receipt's own text to pick the subsets. A face
// that fails to load (missing or corrupt file) is skipped: the text falls to Tahoma, sans-serif.
async function waitForFonts(layout: ReceiptLayout): Promise<void> {
  const fonts = globalThis.document?.fonts;
  if (!fonts) return;
  const sample = layout.drawings.map((d) => (d.kind === "text" ? d.text + (d.value?.text ?? "") : "")).join("");
  await Promise.allSettled(layout.fonts.map((font) => fonts.load(font, sample)));
  await fonts.ready;
}

// A canvas beyond the browser's limits (Chromium: 65,535 dots high) is made without complaint but
// lost: it draws nothing and reads back transparent, which would print as metres of white paper.
// The white background reaching the read pixels shows the drawing happened.
function readBack(context: CanvasRenderingContext2D, layout: ReceiptLayout): ImageData {
  const failed = () => new Error(CANVAS_FAILED(layout.width, layout.height));
  if (context.isContextLost?.()) throw failed();
  const image = context.getImageData(0, 0, layout.width, layout.height);
  const data = image.data;
  const whole = image.width === layout.width && image.height === layout.height && data.length > 0;
  if (!whole || data[3] !== 255 || data[data.length - 1] !== 255) throw failed();
  return image;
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
  return readBack(context, layout);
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
