import { EscPos } from "./escpos";

/** The device card's test page: a centred title and the digits, then feed and cut. */
export function testPrintBytes(): Uint8Array {
  return new EscPos().init().align("center").text("ZOLAN TEST PRINT").newline().text("1234567890").feed(4).cut().bytes();
}
