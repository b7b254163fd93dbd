import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { mkdir } from "node:fs/promises";
import { DEVICE_SETTINGS_KEY } from "../../device/device-settings";
import { HOST_BRIDGE_GLOBAL } from "../../device/host-bridge";
import { testPrintBytes } from "../../device/test-print";
import { TEXTS } from "../fixtures/texts";
import { launchChromium } from "./chromium";
import { serveFolder, type StaticServer } from "./static-server";

// The pages as `npm run build` exports them.
const WEB_DIST = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..", "web-dist");
const OUTPUT = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..", "test-output", "web");
const { card: CARD } = TEXTS;

let browser: Browser;
let site: StaticServer;

beforeAll(async () => {
  if (!existsSync(join(WEB_DIST, "index.html"))) throw new Error(WEB_DIST + " is missing: run npm run build first");
  [browser, site] = await Promise.all([launchChromium(), serveFolder(WEB_DIST)]);
  await mkdir(OUTPUT, { recursive: true });
});

afterAll(async () => {
  await browser?.close();
  await site?.close();
});

interface HostCall {
  command: string;
  args: Record<string, unknown>;
}

type Host = "browser" | "windows" | "android";

/** A fresh page in the given host: fakes of the desktop bridge or the Android runtime record calls. */
async function open(path: string, host: Host = "browser", stored?: string, failPrint = false): Promise<Page> {
  const context = await browser.newContext();
  const page = await context.newPage();
  await page.addInitScript(
    ({ host, stored, key, bridge, failPrint }) => {
      if (stored !== undefined && sessionStorage.getItem("seeded") === null) {
        localStorage.setItem(key, stored);
        sessionStorage.setItem("seeded", "1");
      }
      const calls: unknown[] = [];
      Object.assign(window, { hostCalls: calls });
      if (host === "windows") {
        Object.assign(window, {
          [bridge]: {
            invoke: async (command: string, args: object) => {
              calls.push({ command, args });
              if (command === "list_printers") return [{ name: "Counter POS-80", kind: "usb", address: "POS80" }];
              if (failPrint) throw "چاپگر «POS80» در دسترس نیست";
              return null;
            },
          },
        });
      }
      if (host === "android") {
        Object.assign(window, {
          Capacitor: {
            isNativePlatform: () => true,
            Plugins: {
              ZolanPrinter: {
                list: async () => ({ devices: [{ name: "BT Printer", address: "66:11:22:33:44:55" }] }),
                print: async (job: object) => void calls.push({ command: "print", args: job }),
              },
              BarcodeScanner: { scan: async () => ({ barcodes: [] }) },
            },
          },
        });
      }
    },
    { host, stored, key: DEVICE_SETTINGS_KEY, bridge: HOST_BRIDGE_GLOBAL, failPrint },
  );
  await page.goto(site.origin + path);
  return page;
}

const card = (page: Page) => page.locator("section.card");
const stored = (page: Page) => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? "null"), DEVICE_SETTINGS_KEY);
const kinds = (page: Page) => card(page).locator('select[name="printerKind"] option').evaluateAll((o) => o.map((x) => (x as HTMLOptionElement).value));
const calls = (page: Page) => page.evaluate(() => (window as unknown as { hostCalls: HostCall[] }).hostCalls);

describe("start and not-found pages", () => {
  it("shows a right-to-left Persian start page with a way to the device card", async () => {
    const page = await open("/");
    expect(await page.locator("html").getAttribute("dir")).toBe("rtl");
    expect(await page.locator("html").getAttribute("lang")).toBe("fa");
    expect(await page.title()).toBe("زولان zavazezi");
    await page.getByRole("link", { name: CARD.title }).click();
    await page.waitForURL(site.origin + "/settings/");
    await expect.poll(() => card(page).locator("h2").textContent()).toBe(CARD.title);
  });

  it("uses the web font family from the stylesheet", async () => {
    const page = await open("/");
    expect(await page.evaluate(() => getComputedStyle(document.body).fontFamily)).toBe('"Vazirmatn Variable", Tahoma, sans-serif');
    const faces = await page.evaluate(() =>
      [...document.styleSheets]
        .flatMap((sheet) => [...sheet.cssRules])
        .filter((rule) => rule instanceof CSSFontFaceRule)
        .map((rule) => {
          const style = (rule as CSSFontFaceRule).style;
          const src = style.getPropertyValue("src");
          return [style.getPropertyValue("font-family"), style.getPropertyValue("font-weight"), src.slice(src.indexOf("format"))];
        }),
    );
    expect(faces).toEqual(Array(3).fill(['"Vazirmatn Variable"', "100 900", 'format("woff2-variations")']));
  });

  it("answers an unknown address with the Persian not-found page", async () => {
    const page = await open("/no-such-page/");
    expect(await page.locator("main").textContent()).toContain("این صفحه پیدا نشد.");
  });
});

describe("the device card", () => {
  it("in a browser offers only a network printer, saves the typed address and reports the browser's refusal", async () => {
    const page = await open("/settings/", "browser", '{"autoPrint":true,"keptMember":1}');
    await card(page).waitFor();
    expect(await kinds(page)).toEqual(["", "network"]);
    expect(await card(page).locator('input[name="scalePort"]').count()).toBe(0);

    await card(page).locator('select[name="printerKind"]').selectOption("network");
    const address = card(page).locator('input[name="printerAddress"]');
    expect(await address.getAttribute("placeholder")).toBe(CARD.networkAddressExample);
    await address.fill("127.0.0.1:9100");
    expect(await stored(page)).toEqual({
      autoPrint: true,
      keptMember: 1,
      printer: { kind: "network", address: "127.0.0.1:9100", paper: "80" },
    });

    await card(page).locator('select[name="paper"]').selectOption("58");
    expect(await card(page).locator('select[name="paper"] option').allTextContents()).toEqual(CARD.papers);
    expect((await stored(page)).printer.paper).toBe("58");

    await card(page).getByRole("button", { name: CARD.testPrint }).click();
    await expect.poll(() => card(page).getByRole("status").textContent()).toBe(TEXTS.browserPrintUnsupported);

    await page.reload();
    expect(await address.inputValue()).toBe("127.0.0.1:9100");
    await card(page).locator('select[name="printerKind"]').selectOption("");
    expect(await stored(page)).toEqual({ autoPrint: true, keptMember: 1 });
  });

  it("in the desktop host lists spooler printers, sends the test print and keeps the scale port", async () => {
    const page = await open("/settings/", "windows", '{"printer":{"kind":"network","address":"127.0.0.1","paper":"58"}}');
    await card(page).waitFor();
    expect(await kinds(page)).toEqual(["", "usb", "network"]);

    await card(page).locator('select[name="printerKind"]').selectOption("usb");
    expect(await stored(page)).toEqual({ printer: { kind: "usb", address: "", paper: "58" } });
    const printer = card(page).locator('select[name="printerAddress"]');
    await expect.poll(() => printer.locator("option").allTextContents()).toEqual([CARD.choose, "Counter POS-80"]);
    await printer.selectOption({ label: "Counter POS-80" });
    expect((await stored(page)).printer).toEqual({ kind: "usb", address: "POS80", paper: "58" });

    for (const name of ["autoPrint", "openDrawerOnCash"]) await card(page).locator(`input[name="${name}"]`).check();
    const port = card(page).locator('input[name="scalePort"]');
    await port.fill("COM3");
    expect(await stored(page)).toEqual({
      printer: { kind: "usb", address: "POS80", paper: "58" },
      autoPrint: true,
      openDrawerOnCash: true,
      scalePort: "COM3",
    });
    await port.fill("");
    expect(await stored(page)).not.toHaveProperty("scalePort");

    await card(page).getByRole("button", { name: CARD.testPrint }).click();
    await expect.poll(() => card(page).getByRole("status").textContent()).toBe(CARD.sent);
    expect(await calls(page)).toEqual([
      { command: "list_printers", args: {} },
      { command: "print_raw", args: { kind: "usb", address: "POS80", data: Array.from(testPrintBytes()) } },
    ]);
  });

  it("shows the host's error text when the test print fails", async () => {
    const page = await open("/settings/", "windows", '{"printer":{"kind":"usb","address":"POS80","paper":"80"}}', true);
    await card(page).getByRole("button", { name: CARD.testPrint }).click();
    await expect.poll(() => card(page).getByRole("status").textContent()).toBe("چاپگر «POS80» در دسترس نیست");
  });

  it("in the Android app offers Bluetooth printers and no scale", async () => {
    const page = await open("/settings/", "android");
    await card(page).waitFor();
    expect(await kinds(page)).toEqual(["", "bluetooth", "network"]);
    expect(await card(page).locator('input[name="scalePort"]').count()).toBe(0);
    await card(page).locator('select[name="printerKind"]').selectOption("bluetooth");
    await card(page).locator('select[name="printerAddress"]').selectOption({ label: "BT Printer" });
    await card(page).getByRole("button", { name: CARD.testPrint }).click();
    await expect.poll(() => card(page).getByRole("status").textContent()).toBe(CARD.sent);
    expect(await calls(page)).toEqual([
      {
        command: "print",
        args: { address: "66:11:22:33:44:55", kind: "bluetooth", data: Buffer.from(testPrintBytes()).toString("base64") },
      },
    ]);
  });

  it("reads a stored text that is not JSON as no settings", async () => {
    const page = await open("/settings/", "browser", "printer");
    await card(page).waitFor();
    expect(await card(page).locator('select[name="printerKind"]').inputValue()).toBe("");
    expect(await card(page).getByRole("button", { name: CARD.testPrint }).isDisabled()).toBe(true);
  });
});

describe("the device card's texts", () => {
  /** Every text the card shows, field by field, once the printer list has arrived. */
  async function shownTexts(page: Page) {
    const section = card(page);
    await section.waitFor();
    await expect.poll(() => section.locator('select[name="printerAddress"] option, input[name="printerAddress"]').count()).toBeGreaterThan(1);
    const options = (name: string) => section.locator(`select[name="${name}"] option`).allTextContents();
    return {
      title: await section.locator("h2").textContent(),
      fields: await section.locator(".field > span").allTextContents(),
      checks: await section.locator(".check > span").allTextContents(),
      kinds: await options("printerKind"),
      printers: await options("printerAddress"),
      papers: await options("paper"),
      button: await section.getByRole("button").textContent(),
    };
  }

  it.each<[Host, string, Partial<Awaited<ReturnType<typeof shownTexts>>>]>([
    [
      "windows",
      '{"printer":{"kind":"usb","address":"POS80","paper":"80"}}',
      {
        fields: [CARD.printerKind, CARD.printer, CARD.paper, CARD.scalePort],
        kinds: [CARD.noPrinter, CARD.kinds.usb, CARD.kinds.network],
        printers: [CARD.choose, "Counter POS-80"],
      },
    ],
    [
      "android",
      '{"printer":{"kind":"bluetooth","address":"66:11:22:33:44:55","paper":"58"}}',
      {
        fields: [CARD.printerKind, CARD.printer, CARD.paper],
        kinds: [CARD.noPrinter, CARD.kinds.bluetooth, CARD.kinds.network],
        printers: [CARD.choose, "BT Printer"],
      },
    ],
  ])("in the %s host shows its labels", async (host, settings, expected) => {
    const page = await open("/settings/", host, settings);
    expect(await shownTexts(page)).toEqual({
      title: CARD.title,
      checks: [CARD.autoPrint, CARD.openDrawerOnCash],
      papers: CARD.papers,
      button: CARD.testPrint,
      ...expected,
    });
    await page.screenshot({ path: join(OUTPUT, "card-labels-" + host + ".png"), fullPage: true });
  });

  it("labels a network printer's address field", async () => {
    const page = await open("/settings/", "browser", '{"printer":{"kind":"network","address":"","paper":"80"}}');
    await card(page).waitFor();
    expect(await card(page).locator(".field > span").allTextContents()).toEqual([CARD.printerKind, CARD.networkAddress, CARD.paper]);
    expect(await card(page).locator('select[name="printerKind"] option').allTextContents()).toEqual([CARD.noPrinter, CARD.kinds.network]);
  });
});

describe("the device card shows what is stored", () => {
  const chosen = (page: Page, name: string) =>
    card(page)
      .locator(`[name="${name}"]`)
      .evaluate((e) => (e instanceof HTMLSelectElement ? (e.selectedOptions[0]?.textContent ?? null) : (e as HTMLInputElement).value));
  const shown = async (page: Page) => ({
    kind: await chosen(page, "printerKind"),
    printer: await chosen(page, "printerAddress"),
    paper: await chosen(page, "paper"),
  });

  it.each<[string, Host, string, { kind: string; printer: string; paper: string }]>([
    [
      "a spooler printer that is gone and a paper of 76",
      "windows",
      '{"printer":{"kind":"usb","address":"GONE","paper":"76"}}',
      { kind: CARD.kinds.usb, printer: "GONE" + CARD.printerNotFound, paper: "۷۶ میلیمتر" + CARD.paperUnsupported },
    ],
    [
      "a listed spooler printer on 80 mm",
      "windows",
      '{"printer":{"kind":"usb","address":"POS80","paper":"80"}}',
      { kind: CARD.kinds.usb, printer: "Counter POS-80", paper: CARD.papers[0] },
    ],
    [
      "a network printer without a paper",
      "windows",
      '{"printer":{"kind":"network","address":"10.0.0.5:9100"}}',
      { kind: CARD.kinds.network, printer: "10.0.0.5:9100", paper: CARD.paperNotSet },
    ],
    [
      "a spooler printer seen from a browser",
      "browser",
      '{"printer":{"kind":"usb","address":"POS80","paper":"58"}}',
      { kind: CARD.kinds.usb + CARD.kindUnavailable, printer: "POS80" + CARD.printerNotFound, paper: CARD.papers[1] },
    ],
    [
      "a kind the card does not know",
      "windows",
      '{"printer":{"kind":"serial","address":"COM1","paper":"80"}}',
      { kind: "serial" + CARD.kindUnavailable, printer: "COM1" + CARD.printerNotFound, paper: CARD.papers[0] },
    ],
  ])("%s", async (name, host, settings, expected) => {
    const page = await open("/settings/", host, settings);
    await card(page).waitFor();
    await expect.poll(() => shown(page)).toEqual(expected);
    // Showing saves nothing: the stored record is as it was.
    expect(await stored(page)).toEqual(JSON.parse(settings));
    await page.screenshot({ path: join(OUTPUT, "card-stored-" + name.replaceAll(" ", "-") + ".png"), fullPage: true });
  });

  it("still saves a chosen paper and printer as before, and then shows them", async () => {
    const page = await open("/settings/", "windows", '{"printer":{"kind":"usb","address":"GONE","paper":"76"},"autoPrint":true}');
    await expect.poll(() => shown(page)).toMatchObject({ printer: "GONE" + CARD.printerNotFound });
    await card(page).locator('select[name="paper"]').selectOption("80");
    await card(page).locator('select[name="printerAddress"]').selectOption({ label: "Counter POS-80" });
    expect(await stored(page)).toEqual({ printer: { kind: "usb", address: "POS80", paper: "80" }, autoPrint: true });
    expect(await shown(page)).toEqual({ kind: CARD.kinds.usb, printer: "Counter POS-80", paper: CARD.papers[0] });
    expect(await card(page).locator('select[name="paper"] option').allTextContents()).toEqual(CARD.papers);
    expect(await card(page).locator('select[name="printerAddress"] option').allTextContents()).toEqual([CARD.choose, "Counter POS-80"]);
  });
});
