// The rules of the plug-in page host: which component it shows, how its address may be framed,
// and which window messages it takes.
import type { NestedTags } from '../../polling/tagValues';
import { findTag } from './componentControl';

export const kPluginComponentType = '_plugin_iframe';
export const kPluginFrameTitle = 'SCADA Plugin Dashboard';
export const kPluginSandbox = 'allow-scripts allow-same-origin allow-forms allow-popups';
// Without allow-same-origin the frame runs in an opaque origin of its own.
export const kPluginSandboxOpaque = 'allow-scripts allow-forms allow-popups';
export const kTagsMessage = 'SCADA_TAGS';
export const kControlMessage = 'SCADA_CONTROL';

export interface PluginComponent {
  id?: unknown;
  type: typeof kPluginComponentType;
  url?: unknown;
  [field: string]: unknown;
}

export function pluginComponentOf(page: { components?: unknown } | undefined): PluginComponent | undefined {
  const components = Array.isArray(page?.components) ? page.components : [];
  return components.find(
    (c): c is PluginComponent => !!c && typeof c === 'object' && (c as { type?: unknown }).type === kPluginComponentType,
  );
}

export interface FramePlan {
  src: string;
  sandbox: string;
  // Where SCADA_TAGS goes and what a message's origin must be: the address's origin, or, for a
  // frame in an opaque origin, "*" and "null" (the frame's window is then what identifies it).
  postTo: string;
  acceptOrigin: string;
}

// Only http(s) addresses are framed: a javascript:, data: or blob: address would run in, or
// inherit, the application's own origin. An address of one of the application's own origins
// (the page's, the API's) is framed without allow-same-origin, so it cannot reach the
// application's storage, session or bridge.
export function framePlan(url: unknown, ownOrigins: readonly string[]): FramePlan | undefined {
  if (typeof url !== 'string' || url.trim() === '') return undefined;
  let parsed: URL;
  try {
    parsed = new URL(url.trim());
  } catch {
    return undefined;
  }
  if (parsed.protocol !== 'http:' && parsed.protocol !== 'https:') return undefined;
  if (ownOrigins.includes(parsed.origin)) return { src: parsed.href, sandbox: kPluginSandboxOpaque, postTo: '*', acceptOrigin: 'null' };
  return { src: parsed.href, sandbox: kPluginSandbox, postTo: parsed.origin, acceptOrigin: parsed.origin };
}

export interface ControlRequest {
  id: string;
  value: number | string | boolean;
}

// A SCADA_CONTROL message with an id and a plain value; anything else is not a request.
export function controlRequestOf(data: unknown): ControlRequest | undefined {
  if (!data || typeof data !== 'object') return undefined;
  const { type, id, value } = data as { type?: unknown; id?: unknown; value?: unknown };
  if (type !== kControlMessage) return undefined;
  if ((typeof id !== 'string' || id === '') && typeof id !== 'number') return undefined;
  if (typeof value !== 'number' && typeof value !== 'string' && typeof value !== 'boolean') return undefined;
  if (typeof value === 'number' && !Number.isFinite(value)) return undefined;
  return { id: String(id), value };
}

// The tag type a plug-in's write goes under: the group of the tag list that holds the tag.
export function pluginWriteType(tags: NestedTags | undefined, tagId: string): string | undefined {
  return findTag(tags, tagId)?.group;
}

export interface PluginWriteDeps {
  tags: () => NestedTags | undefined;
  controlWrite: (tagType: string, tagId: string, value: unknown) => Promise<unknown>;
  // A tag the list does not hold has no group to write under: the operator is told, nothing is sent.
  unknownTag: (tagId: string) => void;
}

// The value the message carries goes through the write road under the tag's own group, so the
// road applies its approval, lock and write expression as for any other write.
export async function writePluginRequest(deps: PluginWriteDeps, request: ControlRequest): Promise<void> {
  const tagType = pluginWriteType(deps.tags(), request.id);
  if (tagType === undefined) {
    deps.unknownTag(request.id);
    return;
  }
  await deps.controlWrite(tagType, request.id, request.value);
}
