// The building minimap's picture and markers: each marker's name, looks, tag and place (by its
// fields or by a click on the map).
import { useState } from 'react';

import type { ComponentRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { BindingField } from './BindingField';
import { FieldRow } from './FieldRow';
import { ImageUpload } from './ImageUpload';
import { NumberInput } from './NumberInput';
import { kMarkerPrefix } from './rules/pickerRoles';
import { opts, type FieldSpec } from './rules/fieldSpec';

const kMapFields: readonly FieldSpec[] = [
  { id: 'markerFontSize', caption: 'props.mm.markerSize', path: 'style.markerFontSize', kind: 'number', min: 5, max: 80, def: 18, numeric: { min: 5, max: 80 } },
  { id: 'zoomMarkerFontSize', caption: 'props.mm.zoomMarkerSize', path: 'style.zoomMarkerFontSize', kind: 'number', min: 5, max: 100, def: 24, numeric: { min: 5, max: 100 } },
  { id: 'markerFontWeight', caption: 'props.mm.markerWeight', path: 'style.markerFontWeight', kind: 'select', options: opts(300, 400, 500, 600, 700, 900), def: 700 },
  { id: 'markerTextColor', caption: 'props.mm.markerColor', path: 'style.markerTextColor', kind: 'color', def: '#ff0000' },
];

type Marker = Record<string, unknown>;

export interface MinimapSectionProps {
  copy: ComponentRecord;
  onChange: (next: ComponentRecord) => void;
  pick: (role: string) => void;
  tagName: (id: unknown) => string;
  selected: number;
  onSelect: (index: number) => void;
  now?: () => number;
}

export function MinimapSection({ copy, onChange, pick, tagName, selected, onSelect, now = Date.now }: MinimapSectionProps) {
  const { t } = useI18n();
  const [placing, setPlacing] = useState(false);
  const markers: Marker[] = Array.isArray(copy.markers) ? (copy.markers as Marker[]) : [];
  const src = typeof copy.src === 'string' ? copy.src : '';
  const marker = markers[selected];
  const setMarker = (patch: Marker) => onChange({ ...copy, markers: markers.map((m, i) => (i === selected ? { ...m, ...patch } : m)) });
  const num = (key: string, min: number, max: number, step = 1) => (
    <label className="tv-props-row" key={key}>
      <span className="tv-props-caption">{key === 'x' || key === 'y' ? key.toUpperCase() : t('props.mm.size')}</span>
      <NumberInput value={marker?.[key]} min={min} max={max} step={step} rule={{ min, max }} onOutcome={(o) => o.kind === 'set' && setMarker({ [key]: o.value })} />
    </label>
  );
  return (
    <div className="tv-props-section" data-testid="minimap">
      <label className="tv-props-row">
        <span className="tv-props-caption">{t('props.mm.map')}</span>
        <ImageUpload value={src} onChange={(next) => onChange({ ...copy, src: next === '' ? undefined : next })} />
      </label>
      {src !== '' && (
        <div
          className={`tv-props-map${placing ? ' placing' : ''}`}
          onClick={(e) => {
            if (!placing || !marker) return;
            const box = e.currentTarget.getBoundingClientRect();
            const at = (v: number, size: number) => Math.round(Math.min(100, Math.max(0, (v / size) * 100)) * 2) / 2;
            setMarker({ x: at(e.clientX - box.left, box.width), y: at(e.clientY - box.top, box.height) });
            setPlacing(false);
          }}
        >
          <img src={src} alt="" />
          {markers.map((m, i) => (
            <span key={String(m.id ?? i)} className="tv-props-map-dot" style={{ left: `${Number(m.x) || 0}%`, top: `${Number(m.y) || 0}%`, background: String(m.color ?? '#ef4444') }} />
          ))}
        </div>
      )}
      {kMapFields.map((field) => (
        <FieldRow key={field.id} field={field} copy={copy} onChange={onChange} />
      ))}
      <div className="tv-props-row">
        <button
          type="button"
          className="tv-btn tv-btn-small"
          data-testid="marker-add"
          onClick={() => {
            const added = { id: `mark_${now()}`, x: 50, y: 50, label: `${t('props.mm.marker')}${markers.length + 1}`, tagSts: '', color: '#ef4444', textColor: '#ff0000', fontSize: 18 };
            onChange({ ...copy, markers: [...markers, added] });
            onSelect(markers.length);
          }}
        >
          {t('props.mm.addMarker')}
        </button>
        <select className="tv-props-input" value={selected} onChange={(e) => onSelect(Number(e.target.value))}>
          {markers.map((m, i) => (
            <option key={String(m.id ?? i)} value={i}>
              {String(m.label ?? i + 1)}
            </option>
          ))}
        </select>
      </div>
      {marker && (
        <fieldset className="tv-props-block">
          <label className="tv-props-row">
            <span className="tv-props-caption">{t('props.mm.name')}</span>
            <input className="tv-props-input" value={String(marker.label ?? '')} onChange={(e) => setMarker({ label: e.target.value })} />
          </label>
          <label className="tv-props-row">
            <span className="tv-props-caption">{t('props.mm.color')}</span>
            <input type="color" value={String(marker.color ?? '#ef4444')} onChange={(e) => setMarker({ color: e.target.value })} />
          </label>
          <label className="tv-props-row">
            <span className="tv-props-caption">{t('props.mm.textColor')}</span>
            <input type="color" value={String(marker.textColor ?? '#ff0000')} onChange={(e) => setMarker({ textColor: e.target.value })} />
          </label>
          {num('fontSize', 6, 72)}
          <label className="tv-props-row">
            <span className="tv-props-caption">{t('props.mm.weight')}</span>
            <select className="tv-props-input" value={String(marker.fontWeight ?? 700)} onChange={(e) => setMarker({ fontWeight: Number(e.target.value) })}>
              {[300, 400, 500, 600, 700, 900].map((w) => (
                <option key={w} value={w}>
                  {w}
                </option>
              ))}
            </select>
          </label>
          <label className="tv-props-row">
            <span className="tv-props-caption">{t('props.mm.font')}</span>
            <input className="tv-props-input" value={String(marker.fontFamily ?? '')} onChange={(e) => setMarker({ fontFamily: e.target.value })} />
          </label>
          {num('x', 0, 100, 0.5)}
          {num('y', 0, 100, 0.5)}
          <BindingField testId="marker-tag" caption={t('props.mm.tag')} shown={tagName(marker.tagSts)} onPick={() => pick(`${kMarkerPrefix}${selected}`)} />
          <div className="tv-props-row">
            <button type="button" className="tv-btn tv-btn-small" disabled={src === ''} onClick={() => setPlacing(true)}>
              {t('props.mm.place')}
            </button>
            <button
              type="button"
              className="tv-btn tv-btn-small"
              onClick={() => {
                onChange({ ...copy, markers: markers.filter((_, i) => i !== selected) });
                onSelect(0);
              }}
            >
              {t('props.mm.remove')}
            </button>
          </div>
        </fieldset>
      )}
    </div>
  );
}
