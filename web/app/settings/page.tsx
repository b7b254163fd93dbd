import type { Metadata } from "next";
import { Brand } from "../brand";
import { DeviceCard } from "./device-card";

export const metadata: Metadata = { title: "تنظیمات | زولان zavazezi" };

export default function SettingsPage() {
  return (
    <main>
      <Brand />
      <DeviceCard />
    </main>
  );
}
