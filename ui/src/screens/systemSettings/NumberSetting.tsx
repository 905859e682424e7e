// A number field of the settings dialog: a typed number is stored through its rule at once; what
// is not a number yet stays a draft until the field is left, and then becomes the rule's value.
import { useState } from 'react';

export interface NumberSettingProps {
  value: number;
  min: number;
  max: number;
  label: string;
  normalize: (entry: string) => number;
  onChange: (value: number) => void;
}

export function NumberSetting({ value, min, max, label, normalize, onChange }: NumberSettingProps) {
  const [draft, setDraft] = useState<string | null>(null);
  return (
    <input
      type="number"
      className="tv-sys-number"
      aria-label={label}
      min={min}
      max={max}
      step={1}
      value={draft ?? String(value)}
      onChange={(event) => {
        const text = event.target.value;
        if (text.trim() !== '' && Number.isFinite(Number(text))) {
          setDraft(null);
          onChange(normalize(text));
        } else {
          setDraft(text);
        }
      }}
      onBlur={() => {
        if (draft === null) return;
        setDraft(null);
        onChange(normalize(draft));
      }}
    />
  );
}
