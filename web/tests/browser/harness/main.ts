// The receipt modules as the pages use them, with the stylesheet's font faces, plus a probe on
// the canvas so that tests can see what was drawn and where.
import "@fontsource-variable/vazirmatn";
import { autoPrintReceipt, renderReceipt } from "../../../device/receipt";

export interface DrawnText {
  text: string;
  x: number;
  y: number;
  font: string;
  align: string;
  direction: string;
}

export interface ReadCanvas {
  width: number;
  height: number;
  png: string;
}

const drawn: DrawnText[] = [];
const canvases: ReadCanvas[] = [];

const prototype = CanvasRenderingContext2D.prototype;
const fillText = prototype.fillText;
prototype.fillText = function (this: CanvasRenderingContext2D, text: string, x: number, y: number, maxWidth?: number) {
  drawn.push({ text, x, y, font: this.font, align: this.textAlign, direction: this.direction });
  fillText.call(this, text, x, y, maxWidth);
};
const getImageData = prototype.getImageData;
prototype.getImageData = function (this: CanvasRenderingContext2D, ...args: Parameters<typeof getImageData>) {
  canvases.push({ width: this.canvas.width, height: this.canvas.height, png: this.canvas.toDataURL("image/png") });
  return getImageData.apply(this, args);
};

const harness = {
  renderReceipt,
  autoPrintReceipt,
  /** What was drawn since the last call, and the canvases read. */
  takeProbe: () => ({ drawn: drawn.splice(0), canvases: canvases.splice(0) }),
};

declare global {
  interface Window {
    receiptHarness: typeof harness;
  }
}

window.receiptHarness = harness;
