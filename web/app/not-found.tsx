import Link from "next/link";
import { Brand } from "./brand";

export default function NotFound() {
  return (
    <main>
      <Brand />
      <p>این صفحه پیدا نشد.</p>
      <Link href="/">بازگشت به صفحه اصلی</Link>
    </main>
  );
}
