// The start of every end-to-end script: a person's clicks and typing, as DOM events on the page.
// Time is read from performance.now(): the harness may have fixed the page's Date.

// Waits until find() gives something, at most `ms`; throws naming what never came.
const waitFor = async (find, what, ms = 15000) => {
  const end = performance.now() + ms;
  for (;;) {
    const found = find();
    if (found) return found;
    if (performance.now() > end) throw new Error("never appeared: " + what);
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
};

const byText = (selector, text) =>
  [...document.querySelectorAll(selector)].find((element) => element.textContent.trim() === text);

// The prototype's setter, so that React sees the value as the user's change.
const setValue = (element, value) => {
  Object.getOwnPropertyDescriptor(Object.getPrototypeOf(element), "value").set.call(element, value);
};

const choose = (select, value) => {
  setValue(select, value);
  select.dispatchEvent(new Event("change", { bubbles: true }));
};

// Clears the field, then types the text one character at a time.
const typeInto = (input, text) => {
  input.focus();
  for (let length = 0; length <= text.length; ++length) {
    setValue(input, text.slice(0, length));
    input.dispatchEvent(new Event("input", { bubbles: true }));
  }
};

const card = () => document.querySelector("section.card");
const field = (name) => card()?.querySelector(`[name="${name}"]`);

// Clicks the device card's link on the start page. The settings page then shows in this page,
// or, when the page was not ready to take the click, loads anew.
const clickDeviceCardLink = async () => {
  const link = await waitFor(() => byText("a", "سختافزار این دستگاه"), "the device card's link");
  link.click();
};

// Presses the test print and gives the message the card shows for it.
const pressTestPrint = () =>
  new Promise((resolve, reject) => {
    const section = card();
    const before = section.querySelector("[role=status]");
    const beforeText = before?.textContent;
    const shown = () => {
      const status = section.querySelector("[role=status]");
      return status && (status !== before || status.textContent !== beforeText) ? status : null;
    };
    const observer = new MutationObserver(() => {
      const status = shown();
      if (!status) return;
      observer.disconnect();
      clearTimeout(timer);
      resolve(status.textContent);
    });
    const timer = setTimeout(() => {
      observer.disconnect();
      reject(new Error("the card showed no message for the test print"));
    }, 20000);
    observer.observe(section, { childList: true, subtree: true, characterData: true });
    byText("button", "چاپ آزمایشی").click();
  });

// What the card shows: the printer, paper, switches and scale port.
const cardState = () => ({
  kind: field("printerKind")?.value ?? null,
  address: field("printerAddress")?.value ?? null,
  paper: field("paper")?.value ?? null,
  autoPrint: field("autoPrint")?.checked ?? null,
  openDrawerOnCash: field("openDrawerOnCash")?.checked ?? null,
  scalePort: field("scalePort")?.value ?? null,
});
