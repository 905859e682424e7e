// The range tables of the discovery: kinds on and off, address or function-code mode, the
// 6-digit switch, and one start/end row per kind.
import { fillText } from '../../canvas/runtime/controlTexts';
import { useI18n } from '../../i18n/I18nProvider';
import {
  acceptDigits,
  cutToFiveDigits,
  kFunctionCodes,
  padOnLeave,
  type AddressTable,
  type FcTable,
  type PointKind,
} from './rules/ranges';

export interface RangeState {
  fcMode: boolean;
  sixDigit: boolean;
  address: AddressTable;
  fc: FcTable;
  enabled: ReadonlySet<PointKind>;
}

export interface RangeEditorProps {
  kinds: readonly PointKind[];
  state: RangeState;
  onChange: (next: RangeState) => void;
  // Enter in a field: the field is left and the search starts shortly after.
  onEnter: () => void;
}

export function RangeEditor({ kinds, state, onChange, onEnter }: RangeEditorProps) {
  const { t } = useI18n();
  const allOn = kinds.every((k) => state.enabled.has(k));
  const setField = (kind: PointKind, field: 'start' | 'end', value: string) => {
    if (state.fcMode) onChange({ ...state, fc: { ...state.fc, [kind]: { ...state.fc[kind], [field]: value } } });
    else onChange({ ...state, address: { ...state.address, [kind]: { ...state.address[kind], [field]: value } } });
  };
  const toggle = (kind: PointKind) => {
    const enabled = new Set(state.enabled);
    if (enabled.has(kind)) enabled.delete(kind);
    else enabled.add(kind);
    onChange({ ...state, enabled });
  };
  return (
    <div className="tv-disc-ranges" data-testid="discovery-ranges">
      <div className="tv-disc-modes">
        <label>
          <input type="radio" checked={!state.fcMode} onChange={() => onChange({ ...state, fcMode: false })} />
          {t('pointDiscovery.addressMode')}
        </label>
        <label>
          <input type="radio" checked={state.fcMode} onChange={() => onChange({ ...state, fcMode: true })} />
          {t('pointDiscovery.fcMode')}
        </label>
        <label>
          <input
            type="checkbox"
            checked={state.sixDigit}
            onChange={(e) =>
              onChange(
                e.target.checked
                  ? { ...state, sixDigit: true }
                  : { ...state, sixDigit: false, address: cutToFiveDigits(state.address), fc: cutToFiveDigits(state.fc) },
              )
            }
          />
          {t('pointDiscovery.sixDigit')}
        </label>
        <label className="tv-disc-all">
          <input
            type="checkbox"
            checked={allOn}
            onChange={() => onChange({ ...state, enabled: allOn ? new Set() : new Set(kinds) })}
          />
          {t('pointDiscovery.allKinds')}
        </label>
      </div>
      <div className="tv-disc-range-rows">
        {kinds.map((kind) => {
          const range = state.fcMode ? state.fc[kind] : state.address[kind];
          const field = (which: 'start' | 'end') => (
            <input
              className="tv-disc-range-input"
              data-kind={kind}
              data-field={which}
              inputMode="numeric"
              aria-label={`${kind} ${t(which === 'start' ? 'pointDiscovery.start' : 'pointDiscovery.end')}`}
              value={range[which]}
              disabled={!state.enabled.has(kind)}
              onChange={(e) => setField(kind, which, acceptDigits(e.target.value, state.sixDigit))}
              onBlur={(e) => setField(kind, which, padOnLeave(e.target.value, state.fcMode, state.sixDigit))}
              onKeyDown={(e) => {
                if (e.key !== 'Enter') return;
                e.preventDefault();
                e.currentTarget.blur();
                onEnter();
              }}
            />
          );
          return (
            <div key={kind} className="tv-disc-range-row" data-kind={kind}>
              <label title={fillText(t('pointDiscovery.kindToggle'), { kind })}>
                <input type="checkbox" checked={state.enabled.has(kind)} onChange={() => toggle(kind)} />
                <b>{kind}</b>
              </label>
              {field('start')}
              <span>~</span>
              {field('end')}
              {state.fcMode && (
                <select
                  value={state.fc[kind].fc}
                  disabled={!state.enabled.has(kind)}
                  aria-label={`${kind} fc`}
                  onChange={(e) => onChange({ ...state, fc: { ...state.fc, [kind]: { ...state.fc[kind], fc: Number(e.target.value) } } })}
                >
                  {kFunctionCodes.map((fc) => (
                    <option key={fc} value={fc}>
                      {t(`pointDiscovery.fc${fc}`)}
                    </option>
                  ))}
                </select>
              )}
            </div>
          );
        })}
      </div>
    </div>
  );
}
