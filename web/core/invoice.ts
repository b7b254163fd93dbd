import type { Quantity, RialAmount } from "./amounts";
import type { Person } from "./person";

export type InvoiceType =
  | "sale"
  | "sale-return"
  | "purchase"
  | "purchase-return"
  | "quote"
  | "sales-order"
  | "purchase-order";

export interface InvoiceLine {
  description: string;
  qty: Quantity;
  unitPrice: RialAmount;
  lineTotal: RialAmount;
}

/** An invoice as the service returns it (the members the pages read). */
export interface Invoice {
  type: InvoiceType;
  number: number;
  /** The customer; null or absent for a walk-in sale. */
  person?: Person | null;
  lines: InvoiceLine[];
  /** The total of the lines' discounts. */
  lineDiscount: RialAmount;
  /** The invoice-level discount. */
  discount: RialAmount;
  taxTotal: RialAmount;
  total: RialAmount;
  paidAmount: RialAmount;
}
