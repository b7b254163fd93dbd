import { chromium, type Browser } from "playwright-core";

/** Debian's Chromium, headless; the browser is never downloaded. */
export const CHROMIUM_PATH = process.env.ZOLAN_CHROMIUM ?? "/usr/bin/chromium";

// Playwright gives each launch a fresh temporary --user-data-dir of its own. The machine has no
// network beyond loopback, so everything that would phone home is off.
export function launchChromium(): Promise<Browser> {
  const args = [
    "--disable-gpu",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
  ];
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return chromium.launch({ executablePath: CHROMIUM_PATH, headless: true, args });
}
