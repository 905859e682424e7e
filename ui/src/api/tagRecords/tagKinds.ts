// Tag kinds, the tree of the tag manager and which kinds each of its nodes lists.

export const kRealKinds = ['AI', 'AO', 'BI', 'BO', 'AD', 'BD'] as const;
export const kVirtualGroupKinds = ['VA', 'VD', 'SV'] as const;

// Text keys of the kind labels in the tree.
export const kKindLabelKeys: Readonly<Record<string, string>> = {
  AI: 'tags.kind.AI',
  AO: 'tags.kind.AO',
  BI: 'tags.kind.BI',
  BO: 'tags.kind.BO',
  AD: 'tags.kind.AD',
  BD: 'tags.kind.BD',
  VA: 'discover.ptVA',
  VD: 'discover.ptVD',
  SV: 'discover.ptSV',
};

export type NodeRole = 'root' | 'devices' | 'device' | 'all' | 'real' | 'virtual' | 'group';

export interface TreeNode {
  id: string;
  // A text key, or a literal name (the root and device nodes).
  labelKey?: string;
  name?: string;
  role: NodeRole;
  kind?: string;
  // A registered BACnet device's id (device nodes).
  deviceId?: string;
  children?: TreeNode[];
}

export const kAllNodeId = 'all';
export const kRealNodeId = 'real';
export const kVirtualNodeId = 'virtual';
export const kDevicesNodeId = 'devices';

export function isBacnetProtocol(commType: string | null | undefined): boolean {
  return commType === 'bacnet_ip' || commType === 'bacnet_mstp';
}

export function rootName(commType: string | null | undefined): string {
  switch (commType) {
    case 'rtu':
      return 'ModbusRTUNetwork';
    case 'bacnet_ip':
      return 'BacnetIpNetwork';
    case 'restapi':
      return 'RESTFUL API';
    default:
      return 'ModbusTcpNetwork';
  }
}

export function buildTree(commType: string | null | undefined, devices: readonly TreeNode[] = []): TreeNode {
  const children: TreeNode[] = [];
  if (isBacnetProtocol(commType)) children.push({ id: kDevicesNodeId, labelKey: 'tags.tree.devices', role: 'devices', children: [...devices] });
  children.push({ id: kAllNodeId, labelKey: 'tags.tree.all', role: 'all' });
  children.push({
    id: kRealNodeId,
    labelKey: 'tags.tree.real',
    role: 'real',
    children: kRealKinds.map((kind) => ({ id: `group_${kind}`, labelKey: kKindLabelKeys[kind], role: 'group', kind })),
  });
  children.push({
    id: kVirtualNodeId,
    labelKey: 'discover.virtualTags',
    role: 'virtual',
    children: kVirtualGroupKinds.map((kind) => ({ id: `group_${kind}`, labelKey: kKindLabelKeys[kind], role: 'group', kind })),
  });
  return { id: 'root', name: rootName(commType), role: 'root', children };
}

const kNodeKinds: Partial<Record<NodeRole, readonly string[]>> = {
  all: ['AI', 'AO', 'BI', 'BO', 'AD', 'BD', 'SV', 'VA', 'VD', 'AV', 'BV'],
  real: ['AI', 'AO', 'BI', 'BO'],
  virtual: ['AD', 'BD', 'SV', 'VA', 'VD', 'AV', 'BV'],
};

export function nodeKinds(node: TreeNode): readonly string[] {
  if (node.role === 'group') return node.kind ? [node.kind] : [];
  return kNodeKinds[node.role] ?? [];
}

export function isVirtualNode(node: TreeNode): boolean {
  return node.role === 'virtual' || (node.role === 'group' && (kVirtualGroupKinds as readonly string[]).includes(node.kind ?? ''));
}

// The scale column shows for nodes without a kind and for AI, AO and AD.
export function showsScaleColumn(node: TreeNode): boolean {
  return node.role !== 'group' || ['AI', 'AO', 'AD'].includes(node.kind ?? '');
}

export function findNode(tree: TreeNode, id: string): TreeNode | undefined {
  if (tree.id === id || tree.name === id) return tree;
  for (const child of tree.children ?? []) {
    const found = findNode(child, id);
    if (found) return found;
  }
  return undefined;
}

export const kLastNodeKeyPrefix = 'scada_tag_last_selected_device_';

export function lastNodeKey(commType: string | null | undefined): string {
  return kLastNodeKeyPrefix + (commType ?? '');
}

// The node to select on opening: the stored one while it exists and is not the root; else for
// BACnet the first device (or the folder), else "전체태그", "실태그", the first child.
export function initialNode(tree: TreeNode, stored: string | null, commType: string | null | undefined): TreeNode | undefined {
  if (stored) {
    const found = findNode(tree, stored);
    if (found && found.role !== 'root') return found;
  }
  const children = tree.children ?? [];
  if (isBacnetProtocol(commType)) {
    const devices = children.find((c) => c.role === 'devices');
    if (devices) return devices.children?.[0] ?? devices;
  }
  return children.find((c) => c.role === 'all') ?? children.find((c) => c.role === 'real') ?? children[0];
}

// Kinds whose values are on/off, analog and text, for forms and entry grids.
export const kDigitalKinds = new Set(['BI', 'BO', 'BD', 'VD', 'BV', 'DV', 'DI', 'DO']);
export const kAnalogRangeKinds = new Set(['VA', 'AD', 'AV']);
