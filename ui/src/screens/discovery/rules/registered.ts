// Found rows against the registered tags: which endpoint a tag belongs to, the keys of a second
// endpoint's points, which rows are already registered, and what a registration sends.
import { portToken, rowKind, type FoundPoint } from './points';

// The searched record: its address (TCP) or serial port, the port its keys carry, and what its
// tags store as comm_port: "host:port" for TCP, the one form the back end's port map and the
// write take; the serial port.
export interface Endpoint {
  id: string;
  keyPort: string;
  commPort: string;
}

export interface RegisteredTag {
  key: string;
  group: string;
  name: string;
  type: string;
  address: string;
  commPort: string;
}

function text(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}

export function registeredTags(answer: Readonly<Record<string, unknown>>): RegisteredTag[] {
  const out: RegisteredTag[] = [];
  for (const [group, records] of Object.entries(answer)) {
    if (!records || typeof records !== 'object') continue;
    for (const [id, raw] of Object.entries(records as Record<string, unknown>)) {
      if (!raw || typeof raw !== 'object') continue;
      const r = raw as Record<string, unknown>;
      out.push({
        key: text(r.id) || id,
        group,
        name: text(r.name),
        type: text(r.type) || group,
        address: text(r.address),
        commPort: text(r.comm_port ?? r.commPort),
      });
    }
  }
  return out;
}

// A tag with a comm_port belongs to that endpoint only (a TCP tag registered before the port was
// stored with it has the address alone); an older tag without one is told by its key.
export function sameEndpoint(tag: RegisteredTag, endpoint: Endpoint): boolean {
  if (tag.commPort !== '') return tag.commPort === endpoint.commPort || tag.commPort === endpoint.id;
  const id = portToken(endpoint.id);
  const port = portToken(endpoint.keyPort);
  return (id !== '' && tag.key.includes(id)) || (port !== '' && tag.key.includes(port));
}

// Keys "tag_<port>_<address>" repeat for every device behind the same TCP port: a point whose key
// or name another endpoint's tag holds gets this endpoint's address digits in both. The first
// endpoint keeps the plain form.
export function endpointRows(rows: readonly FoundPoint[], tags: readonly RegisteredTag[], endpoint: Endpoint): FoundPoint[] {
  const others = tags.filter((t) => t.commPort !== '' && !sameEndpoint(t, endpoint));
  const keys = new Set(others.map((t) => t.key));
  const names = new Set(others.map((t) => t.name).filter((n) => n !== ''));
  const digits = portToken(endpoint.id);
  if (others.length === 0 || digits === '') return [...rows];
  return rows.map((r) => {
    if (!keys.has(r.key) && !names.has(r.name)) return r;
    return { ...r, key: `tag_${portToken(endpoint.keyPort)}_${digits}_${r.address}`, name: `${r.name}_${digits}` };
  });
}

export function isRegistered(row: FoundPoint, tags: readonly RegisteredTag[], endpoint: Endpoint | null, rest: boolean): boolean {
  const kind = rowKind(row);
  return tags.some((t) => {
    const named = t.key === row.key || (t.name !== '' && t.name === row.name);
    if (rest || !endpoint) return named;
    if (!sameEndpoint(t, endpoint)) return false;
    return named || (t.address === row.address && t.type === kind);
  });
}

export interface RegistrationPlan {
  tags: Array<Record<string, unknown>>;
  skipped: string[];
}

// A point is left out when its key is taken anywhere (the upsert would overwrite that tag) or
// its name within its kind.
export function registrationPlan(rows: readonly FoundPoint[], tags: readonly RegisteredTag[], commPort: string): RegistrationPlan {
  const keys = new Set(tags.map((t) => t.key));
  const plan: RegistrationPlan = { tags: [], skipped: [] };
  for (const row of rows) {
    const kind = rowKind(row);
    const nameTaken = tags.some((t) => t.group === kind && t.name !== '' && t.name === row.name);
    if (keys.has(row.key) || nameTaken) {
      plan.skipped.push(`[${kind}] ${row.address}`);
      continue;
    }
    const value = row.value === undefined || row.value === null || row.value === '' ? 0 : row.value;
    plan.tags.push({ key: row.key, name: row.name, type: kind, address: row.address, value, commPort });
  }
  return plan;
}
