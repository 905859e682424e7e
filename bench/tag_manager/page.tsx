// The two sides of the tag table bench on one page, chosen by the query: ?side=manager mounts the
// tag manager on its "전체태그" node's neighbour, ?side=bare a bare @tanstack/react-virtual list
// of the same answer with the same columns and reload rhythm. Both fetch /api/tags?all=true.
import { useVirtualizer } from '@tanstack/react-virtual';
import { useCallback, useEffect, useRef, useState } from 'react';
import { createRoot } from 'react-dom/client';

import '../../ui/src/kit/theme.css';
import { fillScreenParts } from '../../ui/src/app/screenParts';
import { I18nProvider } from '../../ui/src/i18n/I18nProvider';
import { AlertProvider } from '../../ui/src/notifications/AlertProvider';
import { ToastProvider } from '../../ui/src/notifications/ToastProvider';
import { TagManagerDialog } from '../../ui/src/screens/tags/TagManagerDialog';
import '../../ui/src/screens/tags/tags.css';

const query = new URLSearchParams(location.search);
const kKinds = ['AI', 'AO', 'BI', 'BO', 'AD', 'BD', 'SV', 'VA', 'VD', 'AV', 'BV'];
const kRowHeight = 34;
const kReloadMs = 3000;

interface BareRow {
  key: string;
  name: string;
  type: string;
  address: string;
  value: string;
}

function bareRows(answer: Record<string, Record<string, Record<string, unknown>>>): BareRow[] {
  const rows: BareRow[] = [];
  for (const kind of kKinds) {
    const group = answer[kind];
    if (!group) continue;
    for (const [id, r] of Object.entries(group)) {
      rows.push({ key: id, name: String(r.name ?? ''), type: String(r.type ?? kind), address: String(r.address ?? ''), value: String(r.value ?? '0') });
    }
  }
  return rows;
}

// Like the manager, the list holds the answer it read last: the click draws its rows.
function BareList() {
  const [rows, setRows] = useState<BareRow[] | null>(null);
  const held = useRef<Record<string, Record<string, Record<string, unknown>>> | null>(null);
  const box = useRef<HTMLDivElement>(null);
  const fetchAnswer = useCallback(async () => (held.current = JSON.parse(await (await fetch('/api/tags?all=true')).text())), []);
  useEffect(() => void fetchAnswer(), [fetchAnswer]);
  useEffect(() => {
    if (rows === null) return;
    const timer = window.setInterval(() => void fetchAnswer().then((answer) => setRows(bareRows(answer!))), kReloadMs);
    return () => window.clearInterval(timer);
  }, [rows === null, fetchAnswer]);
  const virtualizer = useVirtualizer({ count: rows?.length ?? 0, getScrollElement: () => box.current, estimateSize: () => kRowHeight, overscan: 8 });
  return (
    <div style={{ height: '86vh', display: 'flex', flexDirection: 'column' }}>
      <button type="button" data-node="all" onClick={() => held.current && setRows(bareRows(held.current))}>
        전체태그
      </button>
      <div className="tv-tags-table">
        <div ref={box} data-testid="tag-rows" style={{ overflowY: 'auto', position: 'relative', flex: 1, minHeight: 0 }}>
          <div style={{ height: virtualizer.getTotalSize(), position: 'relative' }}>
            {rows &&
              virtualizer.getVirtualItems().map((item) => {
                const row = rows[item.index]!;
                return (
                  <div key={item.key} style={{ position: 'absolute', top: item.start, left: 0, right: 0, height: kRowHeight }}>
                    <div className="tv-tags-tr" data-key={row.key}>
                      <div className="tv-tags-td">{row.name}</div>
                      <div className="tv-tags-td">{row.key}</div>
                      <div className="tv-tags-td tv-tags-col-type">{row.type}</div>
                      <div className="tv-tags-td">{row.address}</div>
                      <div className="tv-tags-td tv-tags-col-value">{row.value}</div>
                      <div className="tv-tags-td tv-tags-col-status">OK</div>
                    </div>
                  </div>
                );
              })}
          </div>
        </div>
      </div>
    </div>
  );
}

function Manager() {
  return (
    <I18nProvider>
      <ToastProvider>
        <AlertProvider>
          <TagManagerDialog isOpen isEditMode={query.get('mode') === 'edit'} onClose={() => undefined} enabledCommType="tcp" isConnected rtuConfig={[]} />
        </AlertProvider>
      </ToastProvider>
    </I18nProvider>
  );
}

// The manager shows dialogs other screens own, as the application fills them.
fillScreenParts();
createRoot(document.getElementById('root')!).render(query.get('side') === 'bare' ? <BareList /> : <Manager />);
