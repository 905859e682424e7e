// The window's communication state: the page last selected, the enabled protocol and one list of
// endpoint records per protocol. Records stay plain JSON as stored (keys we do not know are kept)
// and their fields stay texts exactly as typed.

export type CommRecord = Record<string, unknown>;

export const kListKeys = [
  'tcpConfig',
  'rtuConfig',
  'bacnetIpConfig',
  'bacnetMstpConfig',
  'restapiConfig',
  'lonworksConfig',
  's7Config',
] as const;
export type ListKey = (typeof kListKeys)[number];

export const kCommKeys = ['ui_commType', 'commType', ...kListKeys] as const;
export type CommKey = (typeof kCommKeys)[number];

export interface CommState {
  ui_commType: string;
  commType: string | null;
  tcpConfig: CommRecord[];
  rtuConfig: CommRecord[];
  bacnetIpConfig: CommRecord[];
  bacnetMstpConfig: CommRecord[];
  restapiConfig: CommRecord[];
  lonworksConfig: CommRecord[];
  s7Config: CommRecord[];
}

export function defaultCommState(): CommState {
  return {
    ui_commType: 'rtu',
    commType: null,
    tcpConfig: [],
    rtuConfig: [],
    bacnetIpConfig: [],
    bacnetMstpConfig: [],
    restapiConfig: [],
    lonworksConfig: [],
    s7Config: [],
  };
}

// The pages that edit or act on a list, and that list.
export const kListOfPage: Readonly<Record<string, ListKey>> = {
  tcp: 'tcpConfig',
  rtu: 'rtuConfig',
  bacnet_ip: 'bacnetIpConfig',
  bacnet_mstp: 'bacnetMstpConfig',
  restapi: 'restapiConfig',
  lonworks: 'lonworksConfig',
  s7: 's7Config',
};

export function listOfPage(state: CommState, page: string): CommRecord[] {
  const key = kListOfPage[page];
  return key ? state[key] : [];
}

function asRecord(value: unknown): CommRecord | undefined {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as CommRecord) : undefined;
}

// A stored single object is a one-element list; anything that is not a record is dropped.
export function asList(value: unknown): CommRecord[] {
  if (Array.isArray(value)) return value.map(asRecord).filter((r): r is CommRecord => r !== undefined);
  const one = asRecord(value);
  return one ? [one] : [];
}

// The keys of the store's reply that belong to the state, read as the state holds them.
export function stateFromConfigs(data: Record<string, unknown>): Partial<CommState> {
  const out: Partial<CommState> = {};
  if (Object.hasOwn(data, 'ui_commType') && typeof data.ui_commType === 'string') out.ui_commType = data.ui_commType;
  if (Object.hasOwn(data, 'commType')) out.commType = typeof data.commType === 'string' && data.commType !== '' ? data.commType : null;
  for (const key of kListKeys) if (Object.hasOwn(data, key)) out[key] = asList(data[key]);
  return out;
}

// What a save from the dialog posts: every key but s7Config, which no page edits.
export function savedValues(state: CommState, commType: string | null): Record<string, unknown> {
  return {
    ui_commType: state.ui_commType,
    commType,
    tcpConfig: state.tcpConfig,
    rtuConfig: state.rtuConfig,
    bacnetIpConfig: state.bacnetIpConfig,
    bacnetMstpConfig: state.bacnetMstpConfig,
    restapiConfig: state.restapiConfig,
    lonworksConfig: state.lonworksConfig,
  };
}

export function allValues(state: CommState): Record<string, unknown> {
  return { ...savedValues(state, state.commType), s7Config: state.s7Config };
}

export function text(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}
