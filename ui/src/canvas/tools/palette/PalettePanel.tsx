// The palette's content, the same embedded, docked or floating: tabs, search, view buttons, the
// lists, the user graphics' import buttons and the pop-ups.
import { LayoutGrid, List } from 'lucide-react';
import { useMemo, useRef, useState, type ChangeEvent, type DragEvent } from 'react';

import { useI18n } from '../../../i18n/I18nProvider';
import { useArmedItem } from '../placement';
import { readFileDataUrl, browserPictureIo } from './browserPictureIo';
import { PaletteGroupList } from './PaletteGroupList';
import { PaletteGroupPopup, popupWidth } from './PaletteGroupPopup';
import { PalettePreview, kPreviewWidth } from './PalettePreview';
import { PaletteSearchBox } from './PaletteSearchBox';
import { PaletteCategoryPicker } from './PaletteCategoryPicker';
import { kPaletteTabs, kPickerUser, paletteCatalogue, searchGroups, type PaletteTab } from './paletteCatalogue';
import { armedOf, baseName, isArmed, type PaletteItem, type UserGraphic } from './paletteItems';
import { readPaletteCategory, readPaletteTab, readPaletteView, writePaletteCategory, writePaletteTab, writePaletteView, type PaletteView } from './paletteStorage';
import { usePaletteSymbols } from './paletteSymbols';
import { readUsage, recordUse, writeUsage } from './paletteUsage';
import { besideX } from './paletteWindow';
import { loadPicture, type LoadedPicture } from './pictureLoader';
import { kAnimationAccept, kImageAccept, userGraphicOf } from './userGraphics';
import { usePaletteLibrary } from './usePaletteLibrary';
import { usePalettePopups } from './usePalettePopups';
import './palette.css';

export const kUserGraphicLimit = 800;

export interface PalettePanelProps {
  open: boolean;
  // Floating: one category picker instead of the tabs.
  floating?: boolean;
  onItemClick?: (item: PaletteItem) => void;
}

const kTabText: Record<PaletteTab, string> = { system: 'palette.tab.system', favorites: 'palette.tab.favorites', custom: 'palette.tab.custom' };

// Animations are kept as read: drawing one on a canvas would keep only its first frame.
async function loadAnimation(file: File): Promise<LoadedPicture> {
  return { name: baseName(file.name), fileName: file.name, type: 'image', src: await readFileDataUrl(file) };
}

export function PalettePanel({ open, floating = false, onItemClick }: PalettePanelProps) {
  const { t } = useI18n();
  const { library, ready } = usePaletteLibrary(open);
  const [userGraphics, setUserGraphics] = useState<UserGraphic[]>([]);
  const [tab, setTab] = useState<PaletteTab>(readPaletteTab);
  const [view, setView] = useState<PaletteView>(readPaletteView);
  const [search, setSearch] = useState('');
  const [category, setCategory] = useState(readPaletteCategory);
  const [usage, setUsage] = useState(readUsage);
  const { vocabulary } = usePaletteSymbols();
  const armed = useArmedItem((s) => s.armed);
  const arm = useArmedItem((s) => s.arm);
  const popups = usePalettePopups();
  const imageInput = useRef<HTMLInputElement>(null);
  const animationInput = useRef<HTMLInputElement>(null);

  const catalogue = useMemo(() => paletteCatalogue({ library, userGraphics, vocabulary, usage, text: t }), [library, userGraphics, vocabulary, usage, t]);
  const choice = floating ? catalogue.picker.find((c) => c.key === category) : undefined;
  const shownGroups = useMemo(
    () => (floating ? (choice ? [{ key: `picker_${choice.key}`, label: choice.label, items: choice.items }] : []) : catalogue[tab]),
    [floating, choice, catalogue, tab],
  );
  const groups = useMemo(() => searchGroups(shownGroups, search), [shownGroups, search]);

  // A placement (drag start or arming click) counts for the favourites; the group items open a menu.
  const countUse = (key: string | null | undefined) => {
    if (!key || key === 'ShapeGroup') return;
    const next = recordUse(readUsage(), key, Date.now());
    writeUsage(next);
    setUsage(next);
  };
  const onDragStart = (e: DragEvent<HTMLElement>) => countUse((e.target as Element).closest?.('[data-palette-item]')?.getAttribute('data-palette-item'));
  const chooseCategory = (key: string) => {
    setCategory(key);
    writePaletteCategory(key);
  };

  const chooseTab = (next: PaletteTab) => {
    setTab(next);
    writePaletteTab(next);
  };
  const chooseView = (next: PaletteView) => {
    setView(next);
    writePaletteView(next);
  };

  const activate = (item: PaletteItem, anchor: DOMRect) => {
    if (item.kind === 'builtin' && item.members) {
      popups.setPreview(null);
      popups.setGroup({ item, x: besideX(anchor, popupWidth(item.members.length), window.innerWidth), y: anchor.top });
      return;
    }
    const disarm = isArmed(useArmedItem.getState().armed, item);
    arm(disarm ? null : armedOf(item));
    if (!disarm) countUse(item.key);
    onItemClick?.(item);
    popups.setGroup(null);
  };
  const preview = (item: PaletteItem, anchor: DOMRect) =>
    popups.setPreview({ item, x: besideX(anchor, kPreviewWidth, window.innerWidth), y: Math.max(0, Math.min(anchor.top, window.innerHeight - 260)) });

  const importFiles = async (event: ChangeEvent<HTMLInputElement>, load: (file: File) => Promise<LoadedPicture>) => {
    const files = [...(event.target.files ?? [])];
    event.target.value = '';
    for (const file of files) {
      const picture = await load(file).catch(() => null);
      if (picture) setUserGraphics((list) => [...list, userGraphicOf(picture, Date.now())]);
    }
  };

  const removeUserGraphic = (item: PaletteItem) => {
    setUserGraphics((list) => list.filter((g) => g.id !== item.id));
    if (isArmed(useArmedItem.getState().armed, item)) arm(null);
    popups.setPreview(null);
  };

  let empty: string | null = null;
  if (floating && !choice) empty = t('palette.picker.prompt');
  else if (floating && choice?.items.length === 0) empty = t('palette.picker.empty');
  else if (!floating && tab === 'favorites' && catalogue.favorites.length === 0) empty = t('palette.favoritesEmpty');
  else if (search.trim() !== '' && groups.length === 0) empty = t('palette.noResults');
  const userTab = floating ? choice?.key === kPickerUser : tab === 'custom';

  const shownPreview = popups.preview;
  return (
    <div className="tv-palette-panel" data-testid="palette-panel" onDragStart={onDragStart}>
      {floating ? (
        <PaletteCategoryPicker choices={catalogue.picker} value={category} onChange={chooseCategory} />
      ) : (
        <div className="tv-palette-tabs" role="tablist">
          {kPaletteTabs.map((key) => (
            <button key={key} type="button" role="tab" aria-selected={tab === key} className={`tv-palette-tab${tab === key ? ' active' : ''}`} onClick={() => chooseTab(key)}>
              {t(kTabText[key])}
            </button>
          ))}
        </div>
      )}
      <div className="tv-palette-toolbar">
        <PaletteSearchBox value={search} onChange={setSearch} />
        <button type="button" className={`tv-palette-icon-btn${view === 'grid' ? ' active' : ''}`} title={t('palette.gridView')} aria-label={t('palette.gridView')} onClick={() => chooseView('grid')}>
          <LayoutGrid size={14} />
        </button>
        <button type="button" className={`tv-palette-icon-btn${view === 'list' ? ' active' : ''}`} title={t('palette.listView')} aria-label={t('palette.listView')} onClick={() => chooseView('list')}>
          <List size={14} />
        </button>
      </div>
      {userTab && (
        <div className="tv-palette-custom-actions">
          <button type="button" className="tv-palette-button" onClick={() => imageInput.current?.click()}>
            {t('palette.loadImage')}
          </button>
          <button type="button" className="tv-palette-button" onClick={() => animationInput.current?.click()}>
            {t('palette.loadAnimation')}
          </button>
          <input ref={imageInput} type="file" hidden multiple accept={kImageAccept} data-testid="palette-image-input" onChange={(e) => void importFiles(e, (f) => loadPicture(f, browserPictureIo, kUserGraphicLimit))} />
          <input ref={animationInput} type="file" hidden multiple accept={kAnimationAccept} data-testid="palette-animation-input" onChange={(e) => void importFiles(e, loadAnimation)} />
        </div>
      )}
      {empty !== null ? (
        <div className="tv-palette-empty" data-testid="palette-empty">
          {empty}
        </div>
      ) : (
        <PaletteGroupList tab={floating ? 'system' : tab} groups={groups} view={view} searching={search.trim() !== ''} ready={ready} armed={armed} onActivate={activate} onPreview={preview} />
      )}
      {shownPreview && (
        <PalettePreview
          item={shownPreview.item}
          x={shownPreview.x}
          y={shownPreview.y}
          onDelete={shownPreview.item.kind === 'image' && shownPreview.item.userGraphic ? () => removeUserGraphic(shownPreview.item) : undefined}
        />
      )}
      {popups.group && <PaletteGroupPopup item={popups.group.item} x={popups.group.x} y={popups.group.y} armed={armed} onActivate={activate} onPreview={preview} />}
    </div>
  );
}
