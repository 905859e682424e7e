// "블록 설정": a block's name and description, its tag, constant, pin modes and default inputs,
// with the type's reference panel beside it.
import { useState } from 'react';

import { useI18n } from '../../../i18n/I18nProvider';
import { fill } from '../../../i18n/translate';
import { useDragOffset } from '../../../kit/useDragOffset';
import { Modal } from '../../../kit/Modal';
import { TagPickerDialog } from '../../../canvas/binding/tagPicker';
import { blockName, blockType, hasCustomInputs } from '../catalogue/catalogue';
import { BlockReferencePanel } from './BlockReferencePanel';
import { formOf, isIoBlock, isVirtualBlock, saveForm } from './blockSettings';
import { kPickerTypes, type SheetNode, type WireSheet } from './sheetRules';

export interface BlockSettingsDialogProps {
  node: SheetNode;
  sheet: WireSheet;
  tagName: (id: string) => string | undefined;
  onSave: (node: SheetNode) => void;
  onClose: () => void;
}

export function BlockSettingsDialog({ node, sheet, tagName, onSave, onClose }: BlockSettingsDialogProps) {
  const { t } = useI18n();
  const [form, setForm] = useState(() => formOf(node));
  const [help, setHelp] = useState(false);
  const [picker, setPicker] = useState(false);
  const drag = useDragOffset();
  const type = blockType(node.type);
  const custom = hasCustomInputs(node.type);
  const feeds = new Map(sheet.connections.filter((c) => c.toNode === node.id).map((c) => [c.toPin, c]));
  const sourceText = (pin: string) => {
    const c = feeds.get(pin)!;
    const from = sheet.nodes.find((n) => n.id === c.fromNode);
    const name = from?.label || (from ? (blockType(from.type)?.label ?? from.type) : '') || '?';
    return `← ${name}.${c.fromPin}`;
  };
  const save = () => {
    onSave(saveForm(node, form));
    onClose();
  };
  const found = form.tagId.trim() === '' ? undefined : tagName(form.tagId.trim());
  return (
    <Modal width={help ? 680 : 400} onEscape={picker ? undefined : onClose} testId="ws-block-settings" panelStyle={{ transform: drag.transform }}>
      <div className="tv-dialog-title" {...drag.handlers}>
        <span>{fill(t('ws.settingsTitle'), { type: blockName(node.type, t) })}</span>
        <button type="button" title={t('ws.help')} onClick={() => setHelp((h) => !h)} data-testid="ws-help">
          ?
        </button>
        <button type="button" onClick={onClose}>
          ×
        </button>
      </div>
      <div className="tv-ws-settings">
        <div className="tv-ws-settings-form">
          <label>
            {t('ws.name')}
            <input value={form.label} onChange={(e) => setForm({ ...form, label: e.target.value })} data-testid="ws-label" />
          </label>
          <label>
            {t('ws.description')}
            <textarea value={form.description} onChange={(e) => setForm({ ...form, description: e.target.value })} />
          </label>
          {isIoBlock(node.type) && (
            <div>
              <label>
                {t('ws.tagId')}
                <span className="tv-row">
                  <input value={form.tagId} onChange={(e) => setForm({ ...form, tagId: e.target.value })} data-testid="ws-tag-id" />
                  <button type="button" onClick={() => setPicker(true)}>
                    {t('ws.find')}
                  </button>
                </span>
              </label>
              {form.tagId.trim() !== '' && <div className="tv-ws-tag-name">{found !== undefined ? `${t('ws.tagName')} ${found}` : t('ws.tagMissing')}</div>}
            </div>
          )}
          {node.type === 'Constant' && (
            <label>
              {t('ws.constant')}
              <input type="number" value={form.constant} onChange={(e) => setForm({ ...form, constant: e.target.value })} data-testid="ws-constant" />
            </label>
          )}
          {isVirtualBlock(node.type) && (
            <fieldset>
              <legend>{t('ws.pinMode')}</legend>
              <label>
                <input type="checkbox" checked={form.showInput} onChange={(e) => setForm({ ...form, showInput: e.target.checked })} data-testid="ws-show-input" />
                {t('ws.pinIn')}
              </label>
              <label>
                <input type="checkbox" checked={form.showOutput} onChange={(e) => setForm({ ...form, showOutput: e.target.checked })} />
                {t('ws.pinOut')}
              </label>
              <div className="tv-hint">{t('ws.pinModeHint')}</div>
            </fieldset>
          )}
          {form.pins.length + (custom ? 1 : 0) > 0 && (
            <fieldset>
              <legend>{t('ws.defaults')}</legend>
              {form.pins.map((row, i) => (
                <div key={i} className="tv-row">
                  {custom ? (
                    <input
                      className="tv-ws-pin-name"
                      value={row.pin}
                      onChange={(e) => setForm({ ...form, pins: form.pins.map((r, j) => (j === i ? { ...r, pin: e.target.value } : r)) })}
                    />
                  ) : (
                    <span className="tv-ws-pin-name">{row.pin}</span>
                  )}
                  {feeds.has(row.pin) ? (
                    <span className="tv-ws-source">{sourceText(row.pin)}</span>
                  ) : (
                    <input
                      type="number"
                      placeholder={t('ws.defaultPlaceholder')}
                      value={row.value}
                      data-testid={`ws-default-${row.pin}`}
                      onChange={(e) => setForm({ ...form, pins: form.pins.map((r, j) => (j === i ? { ...r, value: e.target.value } : r)) })}
                    />
                  )}
                  {custom && (
                    <button type="button" onClick={() => setForm({ ...form, pins: form.pins.filter((_, j) => j !== i) })}>
                      ×
                    </button>
                  )}
                </div>
              ))}
              {custom && (
                <button type="button" onClick={() => setForm({ ...form, pins: [...form.pins, { pin: `in${form.pins.length + 1}`, value: '' }] })}>
                  {t('ws.addPin')}
                </button>
              )}
            </fieldset>
          )}
          <fieldset>
            <legend>{t('ws.outputs')}</legend>
            <div>{(type?.outputs ?? []).join(', ')}</div>
          </fieldset>
          <div className="tv-dialog-buttons">
            <button type="button" className="tv-btn primary" onClick={save} data-testid="ws-settings-ok">
              {t('ws.ok')}
            </button>
            <button type="button" className="tv-btn" onClick={onClose}>
              {t('ws.cancel')}
            </button>
          </div>
        </div>
        {help && <BlockReferencePanel type={node.type} />}
      </div>
      <TagPickerDialog
        isOpen={picker}
        onClose={() => setPicker(false)}
        filterTypes={kPickerTypes[node.type]}
        currentTagId={form.tagId || null}
        onSelect={(id) => setForm((f) => ({ ...f, tagId: id }))}
      />
    </Modal>
  );
}
