/** An amount in rials as the service sends it: a decimal integer text such as "1250000" or "-500". */
export type RialAmount = string;

/** A quantity as the service sends it: a decimal text such as "2.000". */
export type Quantity = string;
