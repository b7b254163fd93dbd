import { mkdir, writeFile } from "node:fs/promises";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Browser, BrowserContext, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import type { Invoice } from "../../core/invoice";
import { DEVICE_SETTINGS_KEY, type DeviceSettings } from "../../device/device-settings";
import { MAX_RASTER_ROWS } from "../../device/escpos";
import { HOST_BRIDGE_GLOBAL } from "../../device/host-bridge";
import type { ReceiptHeader } from "../../device/receipt-rows";
import { line, manyLineSale, oneLineSale, SHOP } from "../fixtures/invoices";
import { TEXTS } from "../fixtures/texts";
import { launchChromium } from "./chromium";
import { serveReceiptHarness } from "./harness";
import type { StaticServer } from "./static-server";
import { isBlack, parseReceiptStream } from "./stream";

const OUTPUT = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..", "test-output", "web");
const CUT = [0x1b, 0x64, 0x04, 0x1d, 0x56, 0x42, 0x00];
const DRAWER = [0x1b, 0x70, 0x00, 0x19, 0xfa];

let browser: Browser;
let harness: StaticServer;

beforeAll(async () => {
  [browser, harness] = await Promise.all([launchChromium(), serveReceiptHarness()]);
  await mkdir(OUTPUT, { recursive: true });
});

afterAll(async () => {
  await browser?.close();
  await harness?.close();
});

interface HostCall {
  command: string;
  args: { kind?: string; address?: string; data?: number[] };
}

/**
 * How the page gets the web font: served as built, its files answered 404 or with bytes that are
 * no font, or no font faces declared at all (the stylesheet answered 404), the plain fall-back.
 */
type Fonts = "served" | "missing" | "corrupt" | "undeclared";

async function answerFonts(context: BrowserContext, fonts: Fonts) {
  if (fonts === "missing") await context.route("**/*.woff2", (route) => route.fulfill({ status: 404, body: "not found" }));
  if (fonts === "corrupt") {
    const body = Buffer.from("wOF2 these bytes are not a font at all");
    await context.route("**/*.woff2", (route) => route.fulfill({ status: 200, contentType: "font/woff2", body }));
  }
  if (fonts === "undeclared") await context.route("**/*.css", (route) => route.fulfill({ status: 404, body: "" }));
}

/** A fresh page on the harness, optionally with stored settings and a fake desktop bridge. */
async function openHarness(setup: { settings?: DeviceSettings; host?: boolean; fonts?: Fonts } = {}): Promise<Page> {
  const context = await browser.newContext();
  await context.clock.setFixedTime(new Date(2025, 2, 21, 9, 5));
  await answerFonts(context, setup.fonts ?? "served");
  const page = await context.newPage();
  await page.addInitScript(
    ({ settings, host, key, bridge }) => {
      if (settings) localStorage.setItem(key, JSON.stringify(settings));
      if (host) {
        const calls: unknown[] = [];
        Object.assign(window, {
          hostCalls: calls,
          [bridge]: { invoke: async (command: string, args: object) => void calls.push({ command, args }) },
        });
      }
    },
    { settings: setup.settings, host: setup.host ?? false, key: DEVICE_SETTINGS_KEY, bridge: HOST_BRIDGE_GLOBAL },
  );
  await page.goto(harness.origin + "/");
  await page.waitForFunction(() => window.receiptHarness !== undefined);
  return page;
}

async function render(page: Page, invoice: Invoice, paper: string, openDrawer = false, header: ReceiptHeader = SHOP) {
  const bytes = await page.evaluate(
    async (a) => Array.from(await window.receiptHarness.renderReceipt(a.invoice, a.header, a.paper, { openDrawer: a.openDrawer })),
    { invoice, header, paper, openDrawer },
  );
  const probe = await page.evaluate(() => window.receiptHarness.takeProbe());
  return { bytes, stream: parseReceiptStream(bytes), ...probe };
}

async function savePng(name: string, dataUrl: string) {
  await writeFile(join(OUTPUT, name + ".png"), Buffer.from(dataUrl.split(",")[1], "base64"));
}

/** Prints a sale through autoPrintReceipt on a fresh page: whether it printed, its error and the host calls. */
async function autoPrint(
  settings: DeviceSettings,
  paidInCash: boolean,
  { host = true, invoice = oneLineSale(), fonts }: { host?: boolean; invoice?: Invoice; fonts?: Fonts } = {},
) {
  const page = await openHarness({ settings, host, fonts });
  const result = await page.evaluate(
    (a) =>
      window.receiptHarness.autoPrintReceipt(a.invoice, a.header, a.paidInCash).then(
        (printed) => ({ printed, error: null }),
        (e: Error) => ({ printed: null, error: e.message }),
      ),
    { invoice, header: SHOP, paidInCash },
  );
  const calls = host ? await page.evaluate(() => (window as unknown as { hostCalls: HostCall[] }).hostCalls) : [];
  return { ...result, calls, page };
}

describe("renderReceipt in Chromium", () => {
  // The canvas reports weight 700 as "bold".
  it.each([
    ["80", 576, 346, 43, 'bold 30px "Vazirmatn Variable", Tahoma, sans-serif'],
    ["58", 384, 265, 10 + 32 - 0.4 * 22, 'bold 22px "Vazirmatn Variable", Tahoma, sans-serif'],
  ])("draws the smallest sale on %s mm paper at %i x %i", async (paper, width, height, baseline, font) => {
    const page = await openHarness();
    const { bytes, stream, drawn, canvases } = await render(page, oneLineSale(), paper);
    await savePng("receipt-" + paper, canvases[0].png);

    expect(canvases.map((c) => [c.width, c.height])).toEqual([[width, height]]);
    expect(Array.from(bytes.slice(0, 10))).toEqual([0x1b, 0x40, 0x1d, 0x76, 0x30, 0x00, width / 8, 0, height & 0xff, height >> 8]);
    expect(stream.bands).toHaveLength(1);
    expect(stream.tail).toEqual(CUT);
    expect(drawn[0]).toEqual({ text: SHOP.name, x: width / 2, y: baseline, font, align: "center", direction: "rtl" });
    expect(drawn.find((d) => d.text === TEXTS.receipt.total)).toMatchObject({ x: width - 8, align: "right" });
    expect(drawn.find((d) => d.text === "۲۵۰٬۰۰۰")).toMatchObject({ x: 8, align: "left" });
    // Black ink where the name is, none in the margins.
    const { bits, widthBytes } = stream.bands[0];
    const inked = (y: number) => Array.from({ length: width }, (_, x) => isBlack(bits, widthBytes, x, y)).some(Boolean);
    expect(Array.from({ length: 45 }, (_, y) => inked(10 + y)).some(Boolean)).toBe(true);
    expect(Array.from({ length: 8 }, (_, y) => inked(y)).some(Boolean)).toBe(false);
  });

  it("shows the discount row for 0 + 1000 and no tax row for a tax of 0", async () => {
    const page = await openHarness();
    const { drawn, canvases } = await render(page, oneLineSale({ lineDiscount: "0", discount: "1000", taxTotal: "0" }), "80");
    await savePng("receipt-discount", canvases[0].png);
    const texts = drawn.map((d) => d.text);
    expect(texts).toContain(TEXTS.receipt.discount);
    expect(texts[texts.indexOf(TEXTS.receipt.discount) + 1]).toBe("۱٬۰۰۰");
    expect(texts).not.toContain(TEXTS.receipt.tax);
    expect(canvases[0].height).toBe(346 + 33);
  });

  it("draws a line described as an em dash as a rule", async () => {
    const page = await openHarness();
    const { stream, drawn } = await render(page, oneLineSale({ lines: [line(TEXTS.receipt.separator)] }), "80");
    expect(drawn.map((d) => d.text)).not.toContain(TEXTS.receipt.separator);
    const { bits, widthBytes, rows } = stream.bands[0];
    expect(rows).toBe(346 - 36 + 16);
    // name 45 + phone 33 + title 33 + rule 16 = 127 + 10 margin: this line's rule is 6 further down.
    for (const y of [143, 144]) {
      expect(isBlack(bits, widthBytes, 8, y) && isBlack(bits, widthBytes, 567, y)).toBe(true);
      expect(isBlack(bits, widthBytes, 7, y) || isBlack(bits, widthBytes, 568, y)).toBe(false);
    }
    expect(isBlack(bits, widthBytes, 300, 145)).toBe(false);
  });

  it("splits a 40-line receipt into bands of at most 2048 rows, feed and cut after the last", async () => {
    const page = await openHarness();
    const { stream, canvases } = await render(page, manyLineSale(40), "80", true);
    await savePng("receipt-40-lines", canvases[0].png);
    const height = 45 + 33 + 33 + 33 + 16 + 40 * (36 + 33) + 16 + 48 + 33 + 33 + 20;
    expect(canvases[0].height).toBe(height);
    expect(stream.bands.map((b) => [b.widthBytes, b.rows])).toEqual([
      [72, MAX_RASTER_ROWS],
      [72, height - MAX_RASTER_ROWS],
    ]);
    expect(stream.tail).toEqual([...CUT, ...DRAWER]);
  });

  it("draws the first receipt after load in the web font, as it draws the next", async () => {
    const page = await openHarness();
    const first = await render(page, oneLineSale(), "80");
    const second = await render(page, oneLineSale(), "80");
    expect(Buffer.from(first.stream.bands[0].bits).equals(Buffer.from(second.stream.bands[0].bits))).toBe(true);
    const loaded = await page.evaluate(() =>
      [...document.fonts].filter((f) => f.family.includes("Vazirmatn Variable") && f.status === "loaded").length,
    );
    expect(loaded).toBeGreaterThanOrEqual(2);
  });

  it("refuses a paper it has no width for, in Persian", async () => {
    const page = await openHarness();
    const message = await page.evaluate(
      (invoice) => window.receiptHarness.renderReceipt(invoice, { name: "X" }, "60").then(() => "", (e: Error) => e.message),
      oneLineSale(),
    );
    expect(message).toBe(TEXTS.receiptErrors.unsupportedPaper("60"));
  });
});

describe("autoPrintReceipt in Chromium", () => {
  const printer = { kind: "network" as const, address: "127.0.0.1:9100", paper: "80" as const };

  it.each([
    ["cash sale, drawer on", true, true, true],
    ["cash sale, drawer off", true, false, false],
    ["card sale, drawer on", false, true, false],
  ])("%s", async (_, cash, drawerOnCash, pulse) => {
    const { printed, calls } = await autoPrint({ printer, autoPrint: true, openDrawerOnCash: drawerOnCash }, cash);
    expect(printed).toBe(true);
    expect(calls).toHaveLength(1);
    expect(calls[0]).toMatchObject({ command: "print_raw", args: { kind: "network", address: "127.0.0.1:9100" } });
    const data = calls[0].args.data ?? [];
    expect(parseReceiptStream(data).tail).toEqual(pulse ? [...CUT, ...DRAWER] : CUT);
  });

  it.each<[string, DeviceSettings]>([
    ["no printer", { autoPrint: true }],
    ["automatic printing off", { printer, autoPrint: false }],
    ["nothing stored", {}],
  ])("does nothing with %s", async (_, settings) => {
    const { printed, calls } = await autoPrint(settings, true);
    expect(printed).toBe(false);
    expect(calls).toEqual([]);
  });

  it.each<[string, object, string]>([
    ["an unknown paper", { ...printer, paper: "60" }, TEXTS.receiptErrors.unsupportedPaper("60")],
    ["a printer without a paper", { kind: "usb", address: "POS80" }, TEXTS.receiptErrors.paperNotSet],
  ])("sends nothing for %s and rejects in Persian", async (_, stored, message) => {
    const { error, calls } = await autoPrint({ printer: stored as DeviceSettings["printer"], autoPrint: true }, true);
    expect(error).toBe(message);
    expect(calls).toEqual([]);
  });

  // Stored as a number by hand: the receipt still fits the paper, 72 or 48 bytes a row at full or 0.72 scale.
  it.each([
    [80, 72, 346],
    [58, 48, 265],
  ])("prints for the paper stored as the number %i", async (paper, widthBytes, rows) => {
    const stored = { ...printer, paper: paper as unknown as "80" };
    const { printed, calls } = await autoPrint({ printer: stored, autoPrint: true }, false);
    expect(printed).toBe(true);
    expect(parseReceiptStream(calls[0].args.data ?? []).bands.map((b) => [b.widthBytes, b.rows])).toEqual([[widthBytes, rows]]);
  });

  it.each<[string, unknown, string]>([
    ["null", null, TEXTS.receiptErrors.missingLines],
    ["an object", { description: "الف" }, TEXTS.receiptErrors.invalidLines("[object Object]")],
  ])("sends nothing for an invoice whose lines are %s and rejects in Persian", async (_, lines, message) => {
    const invoice = { ...oneLineSale(), lines } as unknown as Invoice;
    const { error, calls } = await autoPrint({ printer, autoPrint: true }, true, { invoice });
    expect(error).toBe(message);
    expect(calls).toEqual([]);
  });

  it("rejects with the browser's message outside the hosts", async () => {
    const { error } = await autoPrint({ printer, autoPrint: true }, true, { host: false });
    expect(error).toBe(TEXTS.browserPrintUnsupported);
  });
});

describe("autoPrintReceipt under faults, in Chromium", () => {
  const settings: DeviceSettings = { printer: { kind: "usb", address: "POS80", paper: "80" }, autoPrint: true };
  const bitmap = (calls: HostCall[]) => Buffer.from(parseReceiptStream(calls[0].args.data ?? []).bands[0].bits);
  const faces = (page: Page) =>
    page.evaluate(() => [...document.fonts].filter((f) => f.family.includes("Vazirmatn Variable")).map((f) => f.status));

  it.each<[string, Fonts]>([
    ["answered 404", "missing"],
    ["corrupt", "corrupt"],
  ])("prints in the fall-back face when the font files are %s", async (_, fonts) => {
    const faulty = await autoPrint(settings, false, { fonts });
    expect(faulty.error).toBe(null);
    expect(faulty.printed).toBe(true);
    expect(faulty.calls).toHaveLength(1);
    const tried = await faces(faulty.page);
    expect(tried).toContain("error");
    expect(tried).not.toContain("loaded");
    await savePng("receipt-font-" + fonts, (await faulty.page.evaluate(() => window.receiptHarness.takeProbe())).canvases[0].png);

    // Dot for dot the receipt of a page that declares no web font at all, and not the web font's.
    const plain = await autoPrint(settings, false, { fonts: "undeclared" });
    const served = await autoPrint(settings, false, { fonts: "served" });
    expect(await faces(plain.page)).toEqual([]);
    expect(await faces(served.page)).toContain("loaded");
    expect(bitmap(faulty.calls).equals(bitmap(plain.calls))).toBe(true);
    expect(bitmap(faulty.calls).equals(bitmap(served.calls))).toBe(false);
  });

  // 45 + 33 + 33 + 33 (customer) + 16 + lines x (36 + 33) + 16 + 48 + 33 + 33 + 20.
  const heightOf = (lines: number) => 310 + lines * 69;

  it("refuses a 1,000-line receipt on 80 mm in Persian and sends nothing", async () => {
    expect(heightOf(1000)).toBe(69_310);
    const { printed, error, calls } = await autoPrint(settings, true, { invoice: manyLineSale(1000) });
    expect(printed).toBe(null);
    expect(error).toBe(TEXTS.receiptErrors.canvasFailed("۵۷۶", "۶۹۳۱۰"));
    expect(calls).toEqual([]);
  });

  it("prints a 900-line receipt on 80 mm in bands, every band drawn", async () => {
    const height = heightOf(900);
    const { printed, calls } = await autoPrint(settings, true, { invoice: manyLineSale(900) });
    expect(printed).toBe(true);
    const stream = parseReceiptStream(calls[0].args.data ?? []);
    const full = Math.floor(height / MAX_RASTER_ROWS);
    expect(stream.bands.map((b) => b.rows)).toEqual([...Array(full).fill(MAX_RASTER_ROWS), height - full * MAX_RASTER_ROWS]);
    expect(stream.tail).toEqual(CUT);
    // Every band carries ink: the item rows run through all of them, the totals end the last.
    for (const band of stream.bands) expect(band.bits.some((byte) => byte !== 0)).toBe(true);
  });
});
