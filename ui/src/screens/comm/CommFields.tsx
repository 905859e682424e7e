// The small pieces every page of the communication dialog is made of.
import type { ReactNode } from 'react';

import type { CommRecord } from '../../settings/comm/commState';
import { markKey, type FieldMarks } from '../../settings/comm/confirmChecks';

export interface TextFieldProps {
  label: ReactNode;
  record: CommRecord;
  index: number;
  field: string;
  onChange: (field: string, value: string) => void;
  marks: FieldMarks;
  t: (key: string) => string;
  type?: 'text' | 'number';
  placeholder?: string;
  min?: number;
  max?: number;
  list?: string;
  shownWhenEmpty?: string;
  hint?: ReactNode;
  onBlur?: (value: string) => void;
  onKeyDown?: (event: React.KeyboardEvent<HTMLInputElement>) => void;
  password?: boolean;
}

export function TextField(props: TextFieldProps) {
  const { label, record, index, field, onChange, marks, t } = props;
  const raw = record[field];
  const value = raw === undefined || raw === null ? (props.shownWhenEmpty ?? '') : String(raw);
  const mark = marks[markKey(index, field)];
  return (
    <label className={`tv-comm-field${mark ? ' marked' : ''}`}>
      <span>{label}</span>
      <input
        type={props.password ? 'password' : (props.type ?? 'text')}
        name={field}
        value={value}
        placeholder={props.placeholder}
        min={props.min}
        max={props.max}
        list={props.list}
        onChange={(event) => onChange(field, event.target.value)}
        onBlur={props.onBlur ? (event) => props.onBlur!(event.target.value) : undefined}
        onKeyDown={props.onKeyDown}
      />
      {mark && <span className="tv-comm-mark">{t(mark)}</span>}
      {props.hint && <span className="tv-comm-hint">{props.hint}</span>}
    </label>
  );
}

export interface SelectFieldProps {
  label: ReactNode;
  value: string;
  options: ReadonlyArray<{ value: string; label: string }>;
  onChange: (value: string) => void;
  name: string;
}

export function SelectField({ label, value, options, onChange, name }: SelectFieldProps) {
  return (
    <label className="tv-comm-field">
      <span>{label}</span>
      <select name={name} value={value} onChange={(event) => onChange(event.target.value)}>
        {options.map((o) => (
          <option key={o.value} value={o.value}>
            {o.label}
          </option>
        ))}
      </select>
    </label>
  );
}

export function Suggestions({ id, values }: { id: string; values: readonly string[] }) {
  return (
    <datalist id={id}>
      {values.map((v) => (
        <option key={v} value={v} />
      ))}
    </datalist>
  );
}

export { Switch } from '../../kit/Switch';
