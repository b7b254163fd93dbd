import { existsSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import type { Browser, Page } from "playwright-core";
import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { BROWSER_PRINT_UNSUPPORTED } from "../../device/device";
import { DEVICE_SETTINGS_KEY } from "../../device/device-settings";
import { HOST_BRIDGE_GLOBAL } from "../../device/host-bridge";
import { testPrintBytes } from "../../device/test-print";
import { launchChromium } from "./chromium";
import { serveFolder, type StaticServer } from "./static-server";

// The pages as `npm run build` exports them.
const WEB_DIST = join(dirname(fileURLToPath(import.meta.url)), "..", "..", "..", "web-dist");

let browser: Browser;
let site: StaticServer;

beforeAll(async () => {
  if (!existsSync(join(WEB_DIST, "index.html"))) throw new Error(WEB_DIST + " is missing: run npm run build first");
  [browser, site] = await Promise.all([launchChromium(), serveFolder(WEB_DIST)]);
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
    await page.getByRole("link", { name: "سختافزار این دستگاه" }).click();
    await page.waitForURL(site.origin + "/settings/");
    await expect.poll(() => card(page).locator("h2").textContent()).toBe("سختافزار این دستگاه");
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
    expect(await address.getAttribute("placeholder")).toBe("192.168.1.50:9100");
    await address.fill("127.0.0.1:9100");
    expect(await stored(page)).toEqual({
      autoPrint: true,
      keptMember: 1,
      printer: { kind: "network", address: "127.0.0.1:9100", paper: "80" },
    });

    await card(page).locator('select[name="paper"]').selectOption("58");
    expect(await card(page).locator('select[name="paper"] option').allTextContents()).toEqual(["۸۰ میلیمتر", "۵۸ میلیمتر"]);
    expect((await stored(page)).printer.paper).toBe("58");

    await card(page).getByRole("button", { name: "چاپ آزمایشی" }).click();
    await expect.poll(() => card(page).getByRole("status").textContent()).toBe(BROWSER_PRINT_UNSUPPORTED);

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
    await expect.poll(() => printer.locator("option").allTextContents()).toEqual(["انتخاب کنید", "Counter POS-80"]);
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

    await card(page).getByRole("button", { name: "چاپ آزمایشی" }).click();
    await expect.poll(() => card(page).getByRole("status").textContent()).toBe("ارسال شد");
    expect(await calls(page)).toEqual([
      { command: "list_printers", args: {} },
      { command: "print_raw", args: { kind: "usb", address: "POS80", data: Array.from(testPrintBytes()) } },
    ]);
  });

  it("shows the host's error text when the test print fails", async () => {
    const page = await open("/settings/", "windows", '{"printer":{"kind":"usb","address":"POS80","paper":"80"}}', true);
    await card(page).getByRole("button", { name: "چاپ آزمایشی" }).click();
    await expect.poll(() => card(page).getByRole("status").textContent()).toBe("چاپگر «POS80» در دسترس نیست");
  });

  it("in the Android app offers Bluetooth printers and no scale", async () => {
    const page = await open("/settings/", "android");
    await card(page).waitFor();
    expect(await kinds(page)).toEqual(["", "bluetooth", "network"]);
    expect(await card(page).locator('input[name="scalePort"]').count()).toBe(0);
    await card(page).locator('select[name="printerKind"]').selectOption("bluetooth");
    await card(page).locator('select[name="printerAddress"]').selectOption({ label: "BT Printer" });
    await card(page).getByRole("button", { name: "چاپ آزمایشی" }).click();
    await expect.poll(() => card(page).getByRole("status").textContent()).toBe("ارسال شد");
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
    expect(await card(page).getByRole("button", { name: "چاپ آزمایشی" }).isDisabled()).toBe(true);
  });
});
