// The main window's communication state, shared by the communication dialog, the tag manager
// and the discovery dialogs.
//
// Shape (read it with useCommStore(selector) or useCommStore.getState()):
//   ui_commType: string            page last selected in the dialog ("rtu" by default); connect
//                                  and test act on it
//   commType: string | null        the enabled protocol: "tcp" | "rtu" | "bacnet_ip" |
//                                  "bacnet_mstp" | "restapi" | "lonworks" | "development" | "s7"
//   tcpConfig, rtuConfig, bacnetIpConfig, bacnetMstpConfig, restapiConfig, lonworksConfig,
//   s7Config: CommRecord[]         one list per protocol, always arrays; records are the stored
//                                  JSON objects with every field a text as typed. bacnetIpConfig
//                                  holds adapters and registered devices (isEndpoint true).
//   setKey(key, value)             one key of the state
//   replace(partial)               several keys at once (the load, a restore)
//   reset()                        back to the defaults
// Outside React, `commStateAccess` is the get/set pair the rules of this folder take.
import { create } from 'zustand';

import { defaultCommState, type CommKey, type CommState } from './commState';

export interface CommStore extends CommState {
  setKey<K extends CommKey>(key: K, value: CommState[K]): void;
  replace(partial: Partial<CommState>): void;
  reset(): void;
}

export const useCommStore = create<CommStore>()((set) => ({
  ...defaultCommState(),
  setKey: (key, value) => set({ [key]: value } as Partial<CommState>),
  replace: (partial) => set(partial),
  reset: () => set(defaultCommState()),
}));

export function commStateOf(store: CommStore): CommState {
  const { ui_commType, commType, tcpConfig, rtuConfig, bacnetIpConfig, bacnetMstpConfig, restapiConfig, lonworksConfig, s7Config } = store;
  return { ui_commType, commType, tcpConfig, rtuConfig, bacnetIpConfig, bacnetMstpConfig, restapiConfig, lonworksConfig, s7Config };
}

export interface CommStateAccess {
  get(): CommState;
  set(partial: Partial<CommState>): void;
}

export const commStateAccess: CommStateAccess = {
  get: () => commStateOf(useCommStore.getState()),
  set: (partial) => useCommStore.getState().replace(partial),
};
