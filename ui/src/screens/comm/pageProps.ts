// What every page of the communication dialog is handed.
import type { CommDeps } from '../../settings/comm/commActions';
import type { CommRecord, CommState, ListKey } from '../../settings/comm/commState';
import type { FieldMarks } from '../../settings/comm/confirmChecks';

export interface PageProps {
  state: CommState;
  setList: (key: ListKey, list: CommRecord[]) => void;
  t: (key: string) => string;
  marks: FieldMarks;
  setMarks: (marks: FieldMarks) => void;
  testLocked: boolean;
  onTest: (index: number) => void;
  deps: CommDeps;
}

// One field of one record changed; a filled field loses its mark.
export function editRecord(props: PageProps, key: ListKey, index: number, field: string, value: string): void {
  const list = props.state[key];
  props.setList(key, list.map((r, i) => (i === index ? { ...r, [field]: value } : r)));
  const mark = `${index}:${field}`;
  if (value.trim() !== '' && props.marks[mark]) {
    const next = { ...props.marks };
    delete next[mark];
    props.setMarks(next);
  }
}

export function removeRecord(props: PageProps, key: ListKey, index: number): void {
  props.setList(key, props.state[key].filter((_, i) => i !== index));
  props.setMarks({});
}

export function toggleDisabled(props: PageProps, key: ListKey, index: number): void {
  const list = props.state[key];
  props.setList(key, list.map((r, i) => (i === index ? { ...r, disabled: !(r.disabled === true) } : r)));
}
