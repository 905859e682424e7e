// A number field of the toolbar: a typed number is applied at once and leaving the field applies
// the parsed value; typing and its commit are one continuous edit, so one undo step.
import { useEffect, useState } from 'react';

export interface NumberFieldProps {
  value: number;
  min: number;
  max: number;
  title: string;
  testId: string;
  parse: (text: string) => number;
  onChange: (value: number, continuous: boolean) => void;
}

export function NumberField({ value, min, max, title, testId, parse, onChange }: NumberFieldProps) {
  const [text, setText] = useState(String(value));
  useEffect(() => setText(String(value)), [value]);
  const commit = () => {
    const parsed = parse(text);
    setText(String(parsed));
    if (parsed !== value) onChange(parsed, true);
  };
  return (
    <input
      type="number"
      className="tv-etb-number"
      data-testid={testId}
      title={title}
      min={min}
      max={max}
      value={text}
      onChange={(e) => {
        setText(e.target.value);
        const n = Number.parseFloat(e.target.value);
        if (Number.isFinite(n) && n >= min && n <= max && n !== value) onChange(n, true);
      }}
      onBlur={commit}
      onKeyDown={(e) => {
        if (e.key === 'Enter') commit();
      }}
    />
  );
}
