// The help's search and first topic: a topic stays when its title or text holds the words.
import type { HelpBlock, HelpCategory, HelpTopic } from './helpContent';

export function blockText(block: HelpBlock): string {
  if ('h' in block) return block.h;
  if ('p' in block) return block.p;
  if ('ul' in block) return block.ul.join('\n');
  return [block.table.head.join(' '), ...block.table.rows.map((r) => r.join(' '))].join('\n');
}

export const topicText = (topic: HelpTopic) => topic.blocks.map(blockText).join('\n');

export function searchHelp(categories: readonly HelpCategory[], query: string): HelpCategory[] {
  const needle = query.trim().toLowerCase();
  if (needle === '') return [...categories];
  return categories
    .map((c) => ({ ...c, topics: c.topics.filter((t) => t.title.toLowerCase().includes(needle) || topicText(t).toLowerCase().includes(needle)) }))
    .filter((c) => c.topics.length > 0);
}

export const resultCount = (categories: readonly HelpCategory[]) => categories.reduce((n, c) => n + c.topics.length, 0);
