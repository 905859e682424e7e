import { kNotOkText } from './messages';
import { applyValueRule, type NestedTags } from './tagValues';

// One fetch of the whole tag list with the value rule applied.
export async function fetchTags(apiUrl: string, token?: string): Promise<NestedTags> {
  const headers: Record<string, string> = { 'Cache-Control': 'no-cache' };
  if (token) headers.Authorization = `Bearer ${token}`;
  const reply = await fetch(`${apiUrl}/tags?all=true`, { headers });
  if (!reply.ok) throw new Error(kNotOkText);
  const tags = (await reply.json()) as NestedTags;
  return applyValueRule(tags && typeof tags === 'object' ? tags : {});
}
