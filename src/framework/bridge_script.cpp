#include "framework/bridge_script.hpp"

namespace framework {

std::string bridge_script(std::string_view invoke_key, const SecurityConfig& security) {
    std::string script = R"JS((function () {
  "use strict";
  const key = ")JS";
    script += invoke_key;
    script += R"JS(";
  const handler = window.webkit.messageHandlers.)JS";
    script += bridge_message_handler;
    script += R"JS(;
  const post = handler.postMessage.bind(handler);
  const parse = JSON.parse;
  const stringify = JSON.stringify;
  function invoke(command, args) {
    const message = { key: key, command: String(command) };
    if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
      const view = args instanceof ArrayBuffer ? new Uint8Array(args)
          : new Uint8Array(args.buffer, args.byteOffset, args.byteLength);
      message.bytes = Array.from(view);
    } else {
      message.args = args === undefined ? {} : args;
    }
    return post(stringify(message)).then(function (text) {
      const reply = parse(text);
      if (reply.ok) return reply.value;
      throw reply.error;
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

}  // namespace framework
