// The set-point entry as an HTML control over its component while monitoring: a field (a number
// input, or a target that opens the keypad) and the apply button; an entry is checked, confirmed,
// then written. While the operator types, polled values do not overwrite the field.
import { useRef, useState } from 'react';

import { setPointAsksApproval } from '../../canvas/runtime/componentControl';
import { pageControlRefusal } from '../../canvas/runtime/pageControlGate';
import type { ControlOutcome } from '../../canvas/symbol';
import { fill } from '../../i18n/translate';
import { isDesktop } from '../../platform/desktop';
import { liveValues } from '../../polling/liveValues';
import { str } from '../foundation/boundValues';
import { ConfirmModal } from './ConfirmModal';
import { showInputError } from './inputErrors';
import { NumericKeypad } from './NumericKeypad';
import { applyEntry, keypadTitle, type SettingLayout } from './settingRules';
import type { Rect } from './keypadRules';

export interface SettingControlProps {
  comp: Record<string, unknown>;
  t: (key: string) => string;
  layout: SettingLayout;
  h: number;
  buttonText: string;
  buttonColour: string;
  buttonTextColour: string;
  display: { text: string; hasValue: boolean };
  // The value as entered and confirmed (decimals, no unit); undefined without one.
  current: string | undefined;
  unit: string;
  // The control tag's name, as the confirmation and the result name it.
  tagName: string | undefined;
  useKeypad: boolean;
  dark: boolean;
  // The disable condition holds: nothing opens or applies.
  disabled: boolean;
  onControl: (type: string, tagId: string, value: unknown, comp: Record<string, unknown>) => Promise<ControlOutcome>;
}

type Pending = { tagId: string; value: number; text: string; countdown: boolean };

// Before the keypad or the confirmation opens: a window that may not write says why, once.
async function refusedHere(): Promise<boolean> {
  const refused = await pageControlRefusal();
  if (refused) showInputError(refused);
  return refused !== null;
}

// The result names the tag and the value written, not the on/off texts a binding made for it.
export function setPointToast(comp: Record<string, unknown>, tagName: string | undefined, valueText: string, t: (key: string) => string): string {
  const own = str(comp.toastOn);
  const made = own === undefined || (tagName !== undefined && own === `${tagName} ON`);
  if (made) return fill(t('controls.appliedValueToast'), { name: tagName ?? '', value: valueText }).trim();
  return `${own} (${valueText})`;
}

export function SettingControl(p: SettingControlProps) {
  const [draft, setDraft] = useState<string | undefined>(undefined);
  const [keypad, setKeypad] = useState<Rect | undefined>(undefined);
  const [confirm, setConfirm] = useState<Pending | undefined>(undefined);
  const field = useRef<HTMLElement | null>(null);
  const { layout } = p;

  const apply = async (entry: string) => {
    if (p.disabled) return;
    const result = applyEntry(p.comp, entry);
    if ('error' in result) {
      setDraft(undefined);
      showInputError(p.t(result.error));
      return;
    }
    if (await refusedHere()) {
      setDraft(undefined);
      return;
    }
    setConfirm({ ...result, countdown: setPointAsksApproval(isDesktop, liveValues.nested, result.tagId, p.comp) });
  };
  const openKeypad = async () => {
    if (p.disabled || (await refusedHere())) return;
    const r = field.current?.getBoundingClientRect();
    if (r) setKeypad({ left: r.left, top: r.top, width: r.width, height: r.height });
  };
  const close = () => {
    setConfirm(undefined);
    setDraft(undefined);
  };
  const yes = (pending: Pending) => {
    close();
    const toast = setPointToast(p.comp, p.tagName, p.unit === '' ? pending.text : `${pending.text} ${p.unit}`, p.t);
    // One question per write: the countdown shown here is the write road's approval.
    void p.onControl('SettingButtonDirect', pending.tagId, pending.value, { ...p.comp, toastOn: toast, toastOff: toast, approved: pending.countdown });
  };

  const common = {
    height: p.h,
    boxSizing: 'border-box' as const,
    borderRadius: layout.cornerRadius,
    fontSize: layout.fontSize,
    fontFamily: "'Noto Sans KR', sans-serif",
  };
  const fieldStyle = { ...common, width: layout.fieldWidth, border: '1px solid #cbd5e1', background: '#f1f5f9', color: p.display.hasValue ? '#0f172a' : '#94a3b8', padding: '0 8px' };
  const title = keypadTitle(p.comp, p.tagName, p.t('controls.keypadTitle'));

  return (
    <div data-testid="setting-control" style={{ display: 'flex', gap: layout.gap, width: '100%', height: '100%', cursor: p.disabled ? 'not-allowed' : undefined }}>
      {p.useKeypad ? (
        <button
          type="button"
          ref={(e) => void (field.current = e)}
          data-testid="setting-field"
          style={{ ...fieldStyle, textAlign: 'left', cursor: 'pointer', overflow: 'hidden', whiteSpace: 'nowrap', textOverflow: 'ellipsis' }}
          disabled={p.disabled}
          onClick={() => void openKeypad()}
        >
          {p.display.text}
        </button>
      ) : (
        <span style={{ ...fieldStyle, display: 'flex', alignItems: 'center', gap: 4 }}>
          <input
            type="number"
            disabled={p.disabled}
            data-testid="setting-field"
            value={draft ?? p.current ?? ''}
            placeholder={p.display.hasValue ? undefined : p.display.text}
            style={{ flex: 1, minWidth: 0, border: 'none', outline: 'none', background: 'transparent', font: 'inherit', color: '#0f172a' }}
            onChange={(e) => setDraft(e.target.value)}
            onBlur={() => {
              if (!confirm) setDraft(undefined);
            }}
            onKeyDown={(e) => {
              if (e.key === 'Enter') void apply(e.currentTarget.value);
            }}
          />
          {p.unit !== '' && <span style={{ color: '#64748b' }}>{p.unit}</span>}
        </span>
      )}
      <button
        type="button"
        data-testid="setting-apply"
        disabled={p.disabled}
        style={{ ...common, width: layout.buttonWidth, border: 'none', background: p.buttonColour, color: p.buttonTextColour, fontWeight: 600, cursor: 'pointer', whiteSpace: 'nowrap', overflow: 'hidden' }}
        // The number input keeps its focus, so its entry is still there to apply.
        onPointerDown={(e) => e.preventDefault()}
        onMouseDown={(e) => e.preventDefault()}
        onClick={() => void apply(p.useKeypad ? p.current ?? '' : draft ?? p.current ?? '')}
      >
        {p.buttonText}
      </button>
      {keypad && (
        <NumericKeypad
          title={title}
          initial={p.current ?? ''}
          anchor={keypad}
          dark={p.dark}
          onClose={() => setKeypad(undefined)}
          onEnter={(entry) => {
            setKeypad(undefined);
            void apply(entry);
          }}
        />
      )}
      {confirm && (
        <ConfirmModal
          t={p.t}
          tagName={p.tagName ?? confirm.tagId}
          current={p.current}
          next={confirm.text}
          unit={p.unit}
          countdown={confirm.countdown}
          onYes={() => yes(confirm)}
          onNo={close}
        />
      )}
    </div>
  );
}
