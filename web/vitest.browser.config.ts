import { defineConfig } from "vitest/config";

// Tests that drive the Debian Chromium through playwright-core; each file starts its own browser.
export default defineConfig({
  test: {
    include: ["tests/browser/**/*.test.ts"],
    environment: "node",
    testTimeout: 60_000,
    hookTimeout: 120_000,
    fileParallelism: false,
  },
});
