import type { Invoice } from "../../../web/core/invoice";
import type { ReceiptHeader } from "../../../web/device/receipt-rows";

/** The shop as the point of sale passes it: the business's name and phone, no footer. */
export const SAMPLE_SHOP: ReceiptHeader = { name: "داروخانه زولان", phone: "021-88001234" };

/**
 * A quick sale at the counter with every optional row: a customer, two lines, a discount and tax.
 * Its receipt has 13 rows: 45 + 33 + 33 + 33 + 16 + 2 × (36 + 33) + 16 + 33 + 33 + 48 + 33 + 33,
 * plus the two margins of 10, so 514 dots on 80 mm paper.
 */
export const SAMPLE_SALE: Invoice = {
  type: "sale",
  number: 20417,
  person: { displayName: "مریم احمدی" },
  lines: [
    { description: "استامینوفن ۵۰۰ میلیگرم", qty: "2.000", unitPrice: "125000", lineTotal: "250000" },
    { description: "شربت سرماخوردگی کودکان", qty: "1.000", unitPrice: "480000", lineTotal: "480000" },
  ],
  lineDiscount: "0",
  discount: "30000",
  taxTotal: "63000",
  total: "763000",
  paidAmount: "763000",
};
