/** A party of the business (customer, supplier); the receipt reads only its name. */
export interface Person {
  displayName: string;
}
