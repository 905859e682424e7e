// The tree of the tag manager: the protocol's root, the device folder for BACnet, all, real and
// virtual tags with their groups.
import { ChevronDown, Folder, Server, Tag } from 'lucide-react';

import { useI18n } from '../../i18n/I18nProvider';
import type { TreeNode } from '../../api/tagRecords/tagKinds';

export function TagTree({ tree, selectedId, onSelect }: { tree: TreeNode; selectedId: string | undefined; onSelect: (node: TreeNode) => void }) {
  const { t } = useI18n();
  const item = (node: TreeNode, depth: number) => (
    <div key={node.id}>
      <div
        className={`tv-tags-node${node.id === selectedId ? ' selected' : ''}`}
        role="treeitem"
        aria-selected={node.id === selectedId}
        data-node={node.id}
        style={{ paddingLeft: 8 + depth * 14 }}
        onClick={() => node.role !== 'root' && onSelect(node)}
      >
        {node.children ? <ChevronDown size={12} /> : null}
        {node.role === 'group' ? <Tag size={13} /> : node.role === 'device' ? <Server size={13} /> : <Folder size={13} />}
        <span>{node.labelKey ? t(node.labelKey) : node.name}</span>
      </div>
      {node.children?.map((child) => item(child, depth + 1))}
      {node.role === 'devices' && node.children?.length === 0 && (
        <div className="tv-tags-info-node" role="note" style={{ paddingLeft: 8 + (depth + 1) * 14 }}>
          {t('bacnet.tree.noDevices')}
        </div>
      )}
    </div>
  );
  return (
    <div className="tv-tags-tree" role="tree">
      {item(tree, 0)}
    </div>
  );
}
