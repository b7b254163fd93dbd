// The pages' half of the line protocol (line_protocol.hpp), put beside every test app's pages:
// calls that never throw, reports of steps to the test, and waiting for the test to let the page
// go on.
"use strict";
const host = window.__ZOLAN_HOST__;

async function attempt(command, args) {
  try {
    return { ok: true, value: await host.invoke(command, args) };
  } catch (error) {
    return { ok: false, error: error };
  }
}

async function call(command, args) {
  const answer = await attempt(command, args);
  if (!answer.ok) throw new Error(command + ": " + JSON.stringify(answer.error));
  return answer.value;
}

function report(phase, data) {
  return host.invoke("test_report", Object.assign({ phase: phase }, data));
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Polls until the check holds, for at most `ms`; false when it never did.
async function until(check, ms) {
  const end = Date.now() + (ms || 10000);
  while (Date.now() < end) {
    if (await check()) return true;
    await sleep(100);
  }
  return false;
}

// Waits for the test to let the page go on past a step.
async function stepAllowed(step) {
  return until(() => host.invoke("test_may_go_on", { step: step }), 20000);
}

// A failure anywhere ends the page's run with a report the test shows.
function run(body) {
  body().catch((error) => report("failed", { message: String(error && error.stack || error) }));
}
