import { defineConfig } from "vitest/config";

export default defineConfig({
  test: {
    include: ["tests/unit/**/*.test.ts"],
    environment: "node",
    // The calendar tests name Tehran dates; local time is Tehran's for every unit test.
    env: { TZ: "Asia/Tehran" },
  },
});
