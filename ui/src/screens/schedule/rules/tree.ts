// The schedule tree of the left panel, kept in this browser's local storage only.
export const kTreeKey = 'scada_schedule_tree';

export interface FolderNode {
  id: string;
  name: string;
  type: 'folder';
  children: TreeNode[];
  isOpen: boolean;
}

export interface ScheduleNode {
  id: string;
  name: string;
  type: 'file';
  tagId: string;
}

export type TreeNode = FolderNode | ScheduleNode;

function isNode(value: unknown): value is TreeNode {
  if (!value || typeof value !== 'object') return false;
  const n = value as Record<string, unknown>;
  if (typeof n.id !== 'string') return false;
  if (n.type === 'folder') return Array.isArray(n.children);
  return n.type === 'file';
}

function cleanNodes(list: unknown[]): TreeNode[] {
  return list.filter(isNode).map((n) =>
    n.type === 'folder'
      ? { ...n, name: String(n.name ?? ''), isOpen: n.isOpen === true, children: cleanNodes(n.children) }
      : { ...n, name: String(n.name ?? n.id), tagId: typeof n.tagId === 'string' ? n.tagId : n.id },
  );
}

export function parseTree(text: string | null): TreeNode[] {
  if (!text) return [];
  try {
    const value: unknown = JSON.parse(text);
    return Array.isArray(value) ? cleanNodes(value) : [];
  } catch {
    return [];
  }
}

export function scheduleNode(tagId: string): ScheduleNode {
  return { id: tagId, name: tagId, type: 'file', tagId };
}

export function folderNode(name: string, now: number): FolderNode {
  return { id: `item_${now}`, name, type: 'folder', children: [], isOpen: false };
}

export function scheduleIds(nodes: readonly TreeNode[]): string[] {
  return nodes.flatMap((n) => (n.type === 'folder' ? scheduleIds(n.children) : [n.tagId]));
}

// Each schedule the server knows and the tree lacks is appended at the root.
export function withServerSchedules(nodes: TreeNode[], serverIds: readonly string[]): TreeNode[] {
  const known = new Set(scheduleIds(nodes));
  const missing = serverIds.filter((id) => !known.has(id));
  return missing.length === 0 ? nodes : [...nodes, ...missing.map(scheduleNode)];
}

export function findNode(nodes: readonly TreeNode[], id: string): TreeNode | undefined {
  for (const n of nodes) {
    if (n.id === id) return n;
    if (n.type === 'folder') {
      const found = findNode(n.children, id);
      if (found) return found;
    }
  }
  return undefined;
}

function mapNodes(nodes: TreeNode[], f: (n: TreeNode) => TreeNode): TreeNode[] {
  return nodes.map((n) => {
    const m = f(n);
    return m.type === 'folder' ? { ...m, children: mapNodes(m.children, f) } : m;
  });
}

// Into the folder of that id (opened), or the root.
export function addNode(nodes: TreeNode[], parentId: string | undefined, node: TreeNode): TreeNode[] {
  const parent = parentId ? findNode(nodes, parentId) : undefined;
  if (!parent || parent.type !== 'folder') return [...nodes, node];
  return mapNodes(nodes, (n) => (n.id === parentId && n.type === 'folder' ? { ...n, isOpen: true, children: [...n.children, node] } : n));
}

export function updateNode(nodes: TreeNode[], id: string, change: (n: TreeNode) => TreeNode): TreeNode[] {
  return mapNodes(nodes, (n) => (n.id === id ? change(n) : n));
}

// Removes the nodes the test picks, wherever they are; a folder goes only when nothing is left
// inside it that must stay.
export function removeNodes(nodes: TreeNode[], remove: (n: TreeNode) => boolean): TreeNode[] {
  const out: TreeNode[] = [];
  for (const n of nodes) {
    if (n.type === 'folder') {
      const children = removeNodes(n.children, remove);
      const whole = remove(n);
      if (whole && children.length === 0) continue;
      out.push({ ...n, children });
    } else if (!remove(n)) out.push(n);
  }
  return out;
}

export interface DeletePlan {
  ids: string[]; // schedule ids to DELETE on the server
}

export function deletePlan(node: TreeNode): DeletePlan {
  return { ids: node.type === 'folder' ? scheduleIds(node.children) : [node.tagId] };
}

// After the DELETEs: the node leaves the tree except the schedules whose DELETE failed (they
// still drive their tags), which stay with the folders that hold them.
export function treeAfterDelete(nodes: TreeNode[], node: TreeNode, failed: ReadonlySet<string>): TreeNode[] {
  const doomed = new Set(nodeIds([node]));
  return removeNodes(nodes, (n) => doomed.has(n.id) && !(n.type === 'file' && failed.has(n.tagId)));
}

function nodeIds(nodes: readonly TreeNode[]): string[] {
  return nodes.flatMap((n) => (n.type === 'folder' ? [n.id, ...nodeIds(n.children)] : [n.id]));
}

// A schedule dropped on a folder moves into it (opened); other drops are refused.
export function moveNode(nodes: TreeNode[], nodeId: string, folderId: string): TreeNode[] | undefined {
  const node = findNode(nodes, nodeId);
  const folder = findNode(nodes, folderId);
  if (!node || node.type !== 'file' || !folder || folder.type !== 'folder') return undefined;
  return addNode(removeNodes(nodes, (n) => n.id === nodeId), folderId, node);
}
