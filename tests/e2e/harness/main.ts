// The counter's modules as the pages use them, with the stylesheet's font faces, on one global
// that the end-to-end scripts call. The same bundle runs in the program's web view and in Chromium.
import "@fontsource-variable/vazirmatn";
import { getDevice } from "../../../web/device/device";
import { loadDeviceSettings } from "../../../web/device/device-settings";
import { autoPrintReceipt, renderReceipt } from "../../../web/device/receipt";
import { parseScaleReading } from "../../../web/device/scale-reading";
import { SAMPLE_SALE, SAMPLE_SHOP } from "./sample-sale";

const RealDate = Date;

// A receipt prints the moment of printing; both browsers must print the same minute to be
// compared dot for dot, so `new Date()` and `Date.now()` answer `at` from here on.
function fixClock(at: number): void {
  class FixedDate extends RealDate {
    constructor(...args: ConstructorParameters<DateConstructor> | []) {
      if (args.length === 0) super(at);
      else super(...(args as ConstructorParameters<DateConstructor>));
    }
    static now(): number {
      return at;
    }
  }
  globalThis.Date = FixedDate as DateConstructor;
}

const counter = {
  sampleSale: SAMPLE_SALE,
  sampleShop: SAMPLE_SHOP,
  fixClock,
  getDevice,
  loadDeviceSettings,
  autoPrintReceipt,
  renderReceipt,
  parseScaleReading,
  /** Whether a face of the web font has loaded, so the receipt was not drawn in a fall-back face. */
  webFontLoaded: () =>
    [...document.fonts].some((face) => face.family.includes("Vazirmatn Variable") && face.status === "loaded"),
};

declare global {
  interface Window {
    counter: typeof counter;
  }
}

window.counter = counter;
