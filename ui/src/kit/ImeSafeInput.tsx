// A text input for the property panels that survives input-method composition (Korean): the
// owner hears no half-built syllable, only the text as it stands between compositions.
import { useLayoutEffect, useRef, useState, type InputHTMLAttributes } from 'react';

import { imeStep, type ImeEvent, type ImeState } from './imeText';

export interface ImeSafeInputProps extends Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'onChange'> {
  value: string;
  onChange: (text: string) => void;
}

export function ImeSafeInput({ value, onChange, onBlur, onCompositionStart, onCompositionEnd, ...rest }: ImeSafeInputProps) {
  const [text, setText] = useState(value);
  const state = useRef<ImeState>({ text: value, composing: false });
  const step = (event: ImeEvent) => {
    const next = imeStep(state.current, event);
    state.current = next.state;
    setText(next.state.text);
    if (next.emit !== undefined) onChange(next.emit);
  };
  useLayoutEffect(() => {
    const next = imeStep(state.current, { kind: 'outside', value });
    state.current = next.state;
    setText(next.state.text);
  }, [value]);
  return (
    <input
      {...rest}
      value={text}
      onChange={(event) => step({ kind: 'change', text: event.target.value })}
      onCompositionStart={(event) => {
        step({ kind: 'compositionStart' });
        onCompositionStart?.(event);
      }}
      onCompositionEnd={(event) => {
        step({ kind: 'compositionEnd', text: event.currentTarget.value });
        onCompositionEnd?.(event);
      }}
      onBlur={(event) => {
        step({ kind: 'blur', text: event.currentTarget.value, value });
        onBlur?.(event);
      }}
    />
  );
}
