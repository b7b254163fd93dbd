import Link from "next/link";
import { Brand } from "./brand";

export default function StartPage() {
  return (
    <main>
      <Brand />
      <nav>
        <Link href="/settings/">سختافزار این دستگاه</Link>
      </nav>
    </main>
  );
}
