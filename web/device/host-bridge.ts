/** The global the desktop host injects into every top-level page before its scripts run. */
export const HOST_BRIDGE_GLOBAL = "__ZOLAN_HOST__";

/** The desktop host's command call; rejects with the host's error text. */
export interface HostBridge {
  invoke(command: string, args: object): Promise<unknown>;
}

export function findHostBridge(): HostBridge | undefined {
  const candidate: unknown = Reflect.get(globalThis, HOST_BRIDGE_GLOBAL);
  if (typeof candidate === "object" && candidate !== null && typeof Reflect.get(candidate, "invoke") === "function") {
    return candidate as HostBridge;
  }
  return undefined;
}
