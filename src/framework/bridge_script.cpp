#include "framework/bridge_script.hpp"

namespace framework {

std::string page_bridge_script(const SecurityConfig& security) {
    std::string script = R"JS((function () {
  "use strict";
  const post = window.postMessage.bind(window);
  const origin = window.location.origin;
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  const calls = new Map();
  let nextCall = 1;
  window.addEventListener("message", function (event) {
    const data = event.data;
    // Only the relay in this very page answers; a frame that posts here is not it.
    if (!event.isTrusted || event.source !== window || typeof data !== "object" || data === null ||
        data.zolanBridge !== "reply")
      return;
    const call = calls.get(data.id);
    if (call === undefined) return;
    calls.delete(data.id);
    const reply = parse(data.text);
    if (reply.ok) call.resolve(reply.value);
    else call.reject(reply.error);
  });
  function invoke(command, args) {
    return new Promise(function (resolve, reject) {
      const message = { zolanBridge: "call", id: nextCall++, command: String(command) };
      if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
        const view = args instanceof ArrayBuffer ? new Uint8Array(args)
            : new Uint8Array(args.buffer, args.byteOffset, args.byteLength);
        message.bytes = stringify(Array.from(view));
      } else {
        const text = stringify(args === undefined ? {} : args);
        message.args = text === undefined ? "{}" : text;
      }
      calls.set(message.id, { resolve: resolve, reject: reject });
      post(message, origin);
    });
  }
  // Functions the host calls back (event listeners), known to it by number.
  const callbacks = new Map();
  let nextCallback = 1;
  function addCallback(callback) {
    if (typeof callback !== "function") throw new TypeError("a callback must be a function");
    const id = nextCallback++;
    callbacks.set(id, callback);
    return id;
  }
  function removeCallback(id) {
    callbacks.delete(id);
  }
  function deliver(id, message) {
    const callback = callbacks.get(id);
    if (callback === undefined) return;
    try {
      callback(message);
    } catch (error) {
      console.error(error);
    }
  }
  Object.defineProperty(window, "__ZOLAN_HOST__", {
    value: Object.freeze({ invoke: invoke, addCallback: addCallback, removeCallback: removeCallback,
                           deliver: deliver, pattern: Object.freeze({ pattern: "brownfield" }) }),
    writable: false, configurable: false, enumerable: false
  });
)JS";
    if (security.freeze_prototype) script += "  Object.freeze(Object.prototype);\n";
    script += "})();\n";
    return script;
}

std::string bridge_relay_script(std::string_view invoke_key) {
    std::string script = R"JS((function (post) {
  "use strict";
  const key = ")JS";
    script += invoke_key;
    script += R"JS(";
  const stringify = JSON.stringify;
  window.addEventListener("message", function (event) {
    const data = event.data;
    // A message that script made up (dispatchEvent) is not trusted and names no true sender.
    if (!event.isTrusted || event.source === null || typeof data !== "object" || data === null ||
        data.zolanBridge !== "call" || typeof data.command !== "string")
      return;
    const form = typeof data.bytes === "string" ? "bytes" : "args";
    const text = form === "bytes" ? data.bytes : data.args;
    if (typeof text !== "string") return;
    const sender = event.source;
    const origin = event.origin;
    const header = stringify({ key: key, origin: origin, command: data.command, body: form });
    post(header + "\n" + text).then(function (reply) {
      sender.postMessage({ zolanBridge: "reply", id: data.id, text: reply },
                         origin === "null" ? "*" : origin);
    });
  });
}))JS";
    return script;
}

}  // namespace framework
