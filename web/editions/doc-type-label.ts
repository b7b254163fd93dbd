import type { InvoiceType } from "../core/invoice";

/** The Persian label of each invoice document type. */
export const DOC_TYPE_LABEL: Readonly<Record<InvoiceType, string>> = {
  sale: "فاکتور فروش",
  "sale-return": "برگشت از فروش",
  purchase: "فاکتور خرید",
  "purchase-return": "برگشت از خرید",
  quote: "پیشفاکتور",
  "sales-order": "سفارش فروش",
  "purchase-order": "سفارش خرید",
};
