// The mark of a read-only editor with the reason beside it.
export function ReadOnlyNote({ label, reason }: { label: string; reason: string }) {
  return (
    <span className="tv-readonly-note" data-testid="read-only-note" title={reason}>
      <span className="tv-readonly-mark">{label}</span>
      <span className="tv-readonly-reason">{reason}</span>
    </span>
  );
}
