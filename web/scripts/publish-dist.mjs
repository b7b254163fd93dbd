// Moves Next's static export (out/) to the repository's web-dist/, the folder the host embeds.
import { existsSync, renameSync, rmSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";

const web = join(dirname(fileURLToPath(import.meta.url)), "..");
const out = join(web, "out");
const dist = join(web, "..", "web-dist");

if (!existsSync(join(out, "index.html"))) {
  console.error("publish-dist: " + out + " holds no export");
  process.exit(1);
}
rmSync(dist, { recursive: true, force: true });
renameSync(out, dist);
console.log("publish-dist: " + dist);
