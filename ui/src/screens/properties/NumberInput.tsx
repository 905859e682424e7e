// A number field that stores what its text parses to, and never a NaN: an unreadable or emptied
// text keeps the stored value (or drops an optional key) until the text reads as a number again.
import { useEffect, useRef, useState } from 'react';

import { numericInput, type NumericOutcome, type NumericRule } from './rules/numericField';

export interface NumberInputProps {
  value: unknown;
  rule?: NumericRule;
  onOutcome: (outcome: NumericOutcome) => void;
  min?: number;
  max?: number;
  step?: number;
  placeholder?: string;
  testId?: string;
  className?: string;
}

const shown = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? String(value) : typeof value === 'string' ? value : '');

export function NumberInput({ value, rule, onOutcome, min, max, step, placeholder, testId, className }: NumberInputProps) {
  const [text, setText] = useState(() => shown(value));
  const own = useRef(value);
  // A value changed elsewhere (a reset, another field) replaces the text.
  useEffect(() => {
    if (value !== own.current) {
      own.current = value;
      setText(shown(value));
    }
  }, [value]);
  return (
    <input
      type="number"
      className={className ?? 'tv-props-input'}
      data-testid={testId}
      value={text}
      min={min}
      max={max}
      step={step}
      placeholder={placeholder}
      onChange={(e) => {
        setText(e.target.value);
        const outcome = numericInput(e.target.value, rule);
        if (outcome.kind === 'set') own.current = outcome.value;
        if (outcome.kind === 'drop') own.current = undefined;
        onOutcome(outcome);
      }}
    />
  );
}
