import { mkdtemp, rm } from "node:fs/promises";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { build } from "vite";
import { serveFolder, type StaticServer } from "./static-server";

const here = dirname(fileURLToPath(import.meta.url));

/** Bundles the receipt harness page into a temporary folder and serves it on loopback. */
export async function serveReceiptHarness(): Promise<StaticServer> {
  const outDir = await mkdtemp(join(tmpdir(), "zolan-receipt-harness-"));
  await build({
    root: join(here, "harness"),
    configFile: false,
    logLevel: "warn",
    build: { outDir, emptyOutDir: true, minify: false },
  });
  const server = await serveFolder(outDir);
  return {
    origin: server.origin,
    close: async () => {
      await server.close();
      await rm(outDir, { recursive: true, force: true });
    },
  };
}
