// Bundles the benchmark's page for the root of its own asset table. The packages are the web
// project's: this folder has no node_modules of its own.
import { fileURLToPath } from "node:url";

const packages = fileURLToPath(new URL("../../../web/node_modules/", import.meta.url));

export default {
  base: "/",
  logLevel: "warn",
  resolve: { alias: { "@fontsource-variable/vazirmatn": packages + "@fontsource-variable/vazirmatn" } },
  build: { emptyOutDir: true },
};
