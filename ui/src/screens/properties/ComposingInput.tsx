// A text field that reports a change once per edit: while an input method composes, the typed
// text stays in the field and is reported when the composition ends.
import { useEffect, useRef, useState } from 'react';

export interface ComposingInputProps {
  value: string;
  onCommit: (text: string) => void;
  placeholder?: string;
  testId?: string;
}

export function ComposingInput({ value, onCommit, placeholder, testId }: ComposingInputProps) {
  const [text, setText] = useState(value);
  const composing = useRef(false);
  useEffect(() => {
    if (!composing.current) setText(value);
  }, [value]);
  return (
    <input
      className="tv-props-input"
      data-testid={testId}
      value={text}
      placeholder={placeholder}
      onCompositionStart={() => (composing.current = true)}
      onCompositionEnd={(e) => {
        composing.current = false;
        const done = e.currentTarget.value;
        setText(done);
        if (done !== value) onCommit(done);
      }}
      onChange={(e) => {
        setText(e.target.value);
        if (!composing.current && !(e.nativeEvent as InputEvent).isComposing) onCommit(e.target.value);
      }}
    />
  );
}
