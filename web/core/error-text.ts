/** The text to show for a rejection: an Error's message, or the value itself (the host rejects with text). */
export function errorText(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}
