// The groups of one tab: collapsible headers (all open while searching), the items in grid or
// list view, the remembered scroll position, the caption of the top group and the indicator.
import { ChevronDown, ChevronRight } from 'lucide-react';
import { useLayoutEffect, useRef, useState } from 'react';

import type { ArmedItem } from '../placement';
import { PaletteItemTile } from './PaletteItemTile';
import type { PaletteTab } from './paletteCatalogue';
import { isArmed, type PaletteGroup, type PaletteItem } from './paletteItems';
import { kCaptionShowMs, scrollIndicator, topGroupLabel } from './paletteScroll';
import { readPaletteScroll, writePaletteScroll, type PaletteView } from './paletteStorage';

export interface PaletteGroupListProps {
  tab: PaletteTab;
  groups: PaletteGroup[];
  view: PaletteView;
  searching: boolean;
  // Changes when the list's content arrives, so the remembered position can be reached.
  ready: boolean;
  armed: ArmedItem | null;
  onActivate: (item: PaletteItem, anchor: DOMRect) => void;
  onPreview: (item: PaletteItem, anchor: DOMRect) => void;
}

export function PaletteGroupList(p: PaletteGroupListProps) {
  const list = useRef<HTMLDivElement>(null);
  const [collapsed, setCollapsed] = useState<ReadonlySet<string>>(new Set());
  const [caption, setCaption] = useState<string | null>(null);
  const [indicator, setIndicator] = useState<{ top: number; height: number } | null>(null);
  const captionTimer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const measure = () => {
    const el = list.current;
    if (el) setIndicator(scrollIndicator(el.scrollTop, el.scrollHeight, el.clientHeight));
  };
  useLayoutEffect(() => {
    const el = list.current;
    if (el) el.scrollTop = readPaletteScroll(p.tab);
    measure();
  }, [p.tab, p.ready]);
  useLayoutEffect(measure, [p.groups, collapsed, p.view]);
  useLayoutEffect(() => () => clearTimeout(captionTimer.current), []);

  const onScroll = () => {
    const el = list.current;
    if (!el) return;
    writePaletteScroll(p.tab, el.scrollTop);
    measure();
    const headers = [...el.querySelectorAll<HTMLElement>('[data-group-header]')].map((h) => ({ label: h.dataset.groupHeader ?? '', top: h.offsetTop }));
    setCaption(topGroupLabel(headers, el.scrollTop));
    clearTimeout(captionTimer.current);
    captionTimer.current = setTimeout(() => setCaption(null), kCaptionShowMs);
  };

  const toggle = (label: string) =>
    setCollapsed((c) => {
      const next = new Set(c);
      if (next.has(label)) next.delete(label);
      else next.add(label);
      return next;
    });

  const renderGroup = (group: PaletteGroup) => {
    const open = p.searching || !collapsed.has(group.label);
    const count = group.items.length + (group.groups ?? []).reduce((n, g) => n + g.items.length, 0);
    return (
      <section key={group.key} data-testid="palette-group" data-group={group.key}>
        <button type="button" className="tv-palette-group-head" data-group-header={group.label} onClick={() => toggle(group.label)}>
          {open ? <ChevronDown size={12} /> : <ChevronRight size={12} />}
          <span>{group.label}</span>
          <span className="tv-palette-group-count">({count})</span>
        </button>
        {open && (
          <>
            {group.items.length > 0 && (
              <div className="tv-palette-items" data-view={p.view}>
                {/* Library files of one base name in two folders (HVAC/damper, Valves/damper) share key and id. */}
                {group.items.map((item) => (
                  <PaletteItemTile key={`${item.key}:${item.id}:${item.kind === 'image' ? item.category : ''}`} item={item} armed={isArmed(p.armed, item)} onActivate={p.onActivate} onPreview={p.onPreview} />
                ))}
              </div>
            )}
            {group.groups && <div className="tv-palette-subgroups">{group.groups.map(renderGroup)}</div>}
          </>
        )}
      </section>
    );
  };

  return (
    <div className="tv-palette-list-wrap">
      <div ref={list} className="tv-palette-list" data-testid="palette-list" onScroll={onScroll}>
        {p.groups.map(renderGroup)}
      </div>
      {caption && (
        <div className="tv-palette-caption" data-testid="palette-caption">
          {caption}
        </div>
      )}
      {indicator && <div className="tv-palette-indicator" data-testid="palette-indicator" style={{ top: indicator.top, height: indicator.height }} />}
    </div>
  );
}
