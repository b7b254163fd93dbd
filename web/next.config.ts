import type { NextConfig } from "next";

// A static export: the desktop host serves these files from its embedded table at app://localhost/,
// where "/settings/" means "/settings/index.html".
const nextConfig: NextConfig = {
  output: "export",
  trailingSlash: true,
  images: { unoptimized: true },
  reactStrictMode: true,
  poweredByHeader: false,
};

export default nextConfig;
