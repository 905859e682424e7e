// The property editor: a working copy of one component, edited in its family's tabs and written
// back whole by "저장" (or Enter); "취소" (or Escape) drops it. Moved by its title bar; every
// opening starts at its place.
import { Settings2, X } from 'lucide-react';
import { useLayoutEffect, useMemo, useRef, useState } from 'react';

import type { ComponentRecord, PageRecord } from '../../canvas/model';
import type { CanvasTheme } from '../../canvas/runtime/themeAdapt';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { useDragOffset } from '../../kit/useDragOffset';
import { liveValues } from '../../polling/liveValues';
import { TagPickerDialog } from '../../canvas/binding/tagPicker';
import { BehaviorTab } from './BehaviorTab';
import type { TabProps } from './editorContext';
import { StyleTab } from './StyleTab';
import { TableTab } from './TableTab';
import { TagTab } from './TagTab';
import { ValueBoxTab } from './ValueBoxTab';
import { applyPicked, currentPicked, pickerSetup, tagDisplay } from './rules/pickerRoles';
import { firstTab, shownName, tabCaptionKey, tabsFor, titleKind, type PropertyTab } from './rules/tabs';
import { cellKey } from './rules/tableConfig';
import { makeWorkingCopy } from './rules/workingCopy';
import './properties.css';

export interface PropertyEditorDialogProps {
  component: ComponentRecord;
  pages: readonly PageRecord[];
  theme?: string;
  onSave: (component: ComponentRecord) => void;
  onCancel: () => void;
}

const grouped = () => liveValues.nested;
const canvasTheme = (theme: string | undefined): CanvasTheme => (theme === 'light' || theme === 'cyber' ? theme : 'dark');

export function PropertyEditorDialog({ component, pages, theme, onSave, onCancel }: PropertyEditorDialogProps) {
  const { t } = useI18n();
  const [copy, setCopy] = useState(() => makeWorkingCopy(component));
  const tabs = tabsFor(component.type);
  const [tab, setTab] = useState<PropertyTab>(() => {
    const first = firstTab(component.type);
    return tabs.includes(first) ? first : tabs[0]!;
  });
  const [pickerRole, setPickerRole] = useState<string | null>(null);
  const [simulatedOn, setSimulatedOn] = useState(true);
  const [zoom, setZoom] = useState(1);
  const [selectedCell, setSelectedCell] = useState(cellKey(0, 0));
  const [selectedMarker, setSelectedMarker] = useState(0);
  const { transform, handlers } = useDragOffset();
  const panel = useRef<HTMLDivElement>(null);
  const tagMap = useMemo(grouped, [pickerRole]);

  const latest = useRef({ copy, pickerRole, onSave, onCancel });
  latest.current = { copy, pickerRole, onSave, onCancel };
  // Keys reach the editor only while it is the dialog on top: the picker and any alert above it
  // take their own Escape and Enter (a key one of them took is not the editor's, even when the
  // closed picker left the editor on top by the time it arrives here).
  useLayoutEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key !== 'Escape' && event.key !== 'Enter') return;
      if (event.defaultPrevented) return;
      const own = panel.current?.closest('[role="dialog"]');
      const dialogs = document.querySelectorAll('[role="dialog"]');
      if (latest.current.pickerRole !== null || !own || dialogs[dialogs.length - 1] !== own) return;
      if (event.key === 'Escape') {
        event.preventDefault();
        latest.current.onCancel();
        return;
      }
      // A text area takes Enter as a new line, a focused button as its own press.
      const focused = document.activeElement;
      if (event.isComposing || focused instanceof HTMLTextAreaElement || focused instanceof HTMLButtonElement) return;
      event.preventDefault();
      latest.current.onSave(latest.current.copy);
    };
    window.addEventListener('keydown', onKey, true);
    return () => window.removeEventListener('keydown', onKey, true);
  }, []);

  const tabProps: TabProps = {
    copy,
    onChange: setCopy,
    pick: setPickerRole,
    tagName: (id) => tagDisplay(id, grouped() as never),
    pages,
  };
  const title = component.type === 'Table' ? t('props.tableTitle') : t('comp.settingsTitle');
  const setup = pickerRole !== null ? pickerSetup(pickerRole) : null;

  return (
    <>
      <Modal width={720} testId="property-editor" panelStyle={{ transform, maxHeight: '90vh', display: 'flex', flexDirection: 'column' }}>
        <div ref={panel} className="tv-dialog-header tv-props-header" data-testid="property-editor-title" {...handlers}>
          <Settings2 size={18} />
          <span className="tv-dialog-title">{title}</span>
          <span className="tv-props-kind" data-testid="property-editor-kind">
            {titleKind(component, t)}
          </span>
          <input
            className="tv-props-input tv-props-name"
            data-testid="prop-name"
            value={typeof copy.name === 'string' ? copy.name : shownName(component)}
            placeholder={t('props.namePlaceholder')}
            onPointerDown={(e) => e.stopPropagation()}
            onChange={(e) => setCopy({ ...copy, name: e.target.value })}
          />
          <button type="button" className="tv-icon-btn" title={t('props.close')} aria-label={t('props.close')} onClick={onCancel}>
            <X size={16} />
          </button>
        </div>
        {tabs.length > 1 && (
          <div className="tv-props-tabs" role="tablist">
            {tabs.map((id) => (
              <button key={id} type="button" role="tab" aria-selected={tab === id} data-testid={`props-tab-${id}`} className={`tv-props-tabbtn${tab === id ? ' active' : ''}`} onClick={() => setTab(id)}>
                {t(tabCaptionKey(id, component.type))}
              </button>
            ))}
          </div>
        )}
        <div className="tv-props-body">
          {tab === 'tag' && <TagTab {...tabProps} />}
          {tab === 'behavior' && <BehaviorTab {...tabProps} />}
          {tab === 'valuebox' && <ValueBoxTab {...tabProps} />}
          {tab === 'table' && <TableTab {...tabProps} selectedCell={selectedCell} onSelectCell={setSelectedCell} />}
          {tab === 'style' && (
            <StyleTab
              {...tabProps}
              theme={canvasTheme(theme)}
              simulatedOn={simulatedOn}
              onSimulated={setSimulatedOn}
              zoom={zoom}
              onZoom={setZoom}
              selectedMarker={selectedMarker}
              onSelectMarker={setSelectedMarker}
            />
          )}
        </div>
        <div className="tv-dialog-footer tv-props-footer">
          <button type="button" className="tv-btn" data-testid="props-cancel" onClick={onCancel}>
            {t('props.cancel')}
          </button>
          <button type="button" className="tv-btn tv-btn-primary" data-testid="props-save" onClick={() => onSave(copy)}>
            {t('props.save')}
          </button>
        </div>
      </Modal>
      {pickerRole !== null && setup && (
        <TagPickerDialog
          isOpen
          onClose={() => setPickerRole(null)}
          availableTags={tagMap}
          currentTagId={currentPicked(copy, pickerRole)}
          filterTypes={setup.filterTypes}
          defaultGroupIds={setup.defaultGroups}
          title={t(setup.titleKey)}
          onSelect={(id, tag) => setCopy((c) => applyPicked(c, pickerRole, id, tag))}
        />
      )}
    </>
  );
}
