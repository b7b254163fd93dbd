/** The brand mark and name at the head of a page. */
export function Brand() {
  return (
    <header className="brand">
      <img src="/brand/zolan.svg" alt="" width={48} height={48} />
      <h1>زولان</h1>
    </header>
  );
}
