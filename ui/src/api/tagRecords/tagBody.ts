// The one builder of the tag body that PUT and POST /api/tags receive. PUT replaces every
// column and reads each one only under one spelling and JSON type (exposure only as
// mobileExpose and only a boolean, scale and deadband only as numbers, ranges and priority only
// as texts, ai_anomaly only as a boolean), so every stored column is sent, in that form, or a
// save clears it.

export type TagRecord = Readonly<Record<string, unknown>>;

export interface TagFields {
  name: string;
  type: string;
  address: string;
  unit: string;
  description: string;
  alias: string;
  mobileExpose: boolean;
  scale: number | null;
  deadband: number;
  rangeMin: string | null;
  rangeMax: string | null;
  offLabel: string;
  onLabel: string;
  priority: string;
  aiAnomaly: boolean;
  dataType: string;
  commPort: string;
  readExpr: string;
  writeExpr: string;
  bemsCategory: string;
  value: string;
}

// The first member present under any of the spellings, served (snake_case) name first.
function member(record: TagRecord, ...names: string[]): unknown {
  for (const name of names) if (record[name] !== undefined) return record[name];
  return undefined;
}

function asText(value: unknown, fallback = ''): string {
  if (value === undefined || value === null) return fallback;
  if (typeof value === 'boolean') return value ? '1' : '0';
  return String(value);
}

function asOptionalText(value: unknown): string | null {
  if (value === undefined || value === null) return null;
  return String(value);
}

export function asFlag(value: unknown, fallback: boolean): boolean {
  if (value === undefined || value === null) return fallback;
  if (value === false || value === 0 || value === '0' || value === 'false') return false;
  if (value === true || value === 1 || value === '1' || value === 'true') return true;
  return fallback;
}

// A scale as the route reads it: a number, or null (the route's default 1) for empty text.
export function asScale(value: unknown): number | null {
  if (value === undefined || value === null) return null;
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  const text = String(value).trim();
  if (text === '') return null;
  const number = Number(text);
  return Number.isFinite(number) ? number : null;
}

function asNumber(value: unknown, fallback: number): number {
  const number = asScale(value);
  return number === null ? fallback : number;
}

// The note of a tag: the description, else the older comment column.
export function noteOf(record: TagRecord): string {
  const description = member(record, 'description');
  if (typeof description === 'string' && description !== '') return description;
  return asText(member(record, 'comment'));
}

// What a stored record holds, under every spelling the rows and the routes use.
export function storedFields(record: TagRecord, group = ''): TagFields {
  return {
    name: asText(member(record, 'name')),
    type: asText(member(record, 'type'), group) || group,
    address: asText(member(record, 'address')),
    unit: asText(member(record, 'unit')),
    description: noteOf(record),
    alias: asText(member(record, 'alias')),
    mobileExpose: asFlag(member(record, 'mobile_expose', 'mobileExpose'), true),
    scale: asScale(member(record, 'scale')),
    deadband: asNumber(member(record, 'deadband'), 0),
    rangeMin: asOptionalText(member(record, 'range_min', 'rangeMin')),
    rangeMax: asOptionalText(member(record, 'range_max', 'rangeMax')),
    offLabel: asText(member(record, 'off_label', 'offLabel')),
    onLabel: asText(member(record, 'on_label', 'onLabel')),
    priority: asText(member(record, 'priority'), '16') || '16',
    aiAnomaly: asFlag(member(record, 'ai_anomaly', 'aiAnomaly'), false),
    dataType: asText(member(record, 'data_type', 'dataType'), 'Int16') || 'Int16',
    commPort: asText(member(record, 'comm_port', 'commPort')),
    readExpr: asText(member(record, 'read_expr', 'readExpr')),
    writeExpr: asText(member(record, 'write_expr', 'writeExpr')),
    bemsCategory: asText(member(record, 'bems_category', 'bemsCategory')),
    value: asText(member(record, 'value'), '0'),
  };
}

// The body, every column under the one spelling and type both routes read. A range that was
// never set is left out (PUT stores an empty text, POST keeps NULL).
export function tagBody(fields: TagFields, key?: string): Record<string, unknown> {
  const body: Record<string, unknown> = {};
  if (key !== undefined) body.key = key;
  Object.assign(body, {
    name: fields.name,
    type: fields.type,
    address: fields.address,
    unit: fields.unit,
    description: fields.description,
    alias: fields.alias,
    mobileExpose: fields.mobileExpose,
    scale: fields.scale,
    deadband: fields.deadband,
    off_label: fields.offLabel,
    on_label: fields.onLabel,
    priority: fields.priority,
    ai_anomaly: fields.aiAnomaly,
    data_type: fields.dataType,
    comm_port: fields.commPort,
    read_expr: fields.readExpr,
    write_expr: fields.writeExpr,
    bems_category: fields.bemsCategory,
    value: fields.value,
  });
  if (fields.rangeMin !== null) body.range_min = fields.rangeMin;
  if (fields.rangeMax !== null) body.range_max = fields.rangeMax;
  return body;
}

// A stored record with some fields replaced, as a body.
export function editedBody(record: TagRecord, changes: Partial<TagFields>, group = '', key?: string): Record<string, unknown> {
  return tagBody({ ...storedFields(record, group), ...changes }, key);
}

// Defaults of a new tag's fields, as the bulk route would fill them.
export function newTagFields(changes: Partial<TagFields>): TagFields {
  return { ...storedFields({}), mobileExpose: true, ...changes };
}
