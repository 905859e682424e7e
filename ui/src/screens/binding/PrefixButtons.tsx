// The detected device prefixes as buttons; a click puts one into the field they serve.
export function PrefixButtons({ prefixes, current, onPick, testId }: { prefixes: readonly string[]; current: string; onPick: (prefix: string) => void; testId: string }) {
  if (prefixes.length === 0) return null;
  return (
    <div className="tv-binding-prefixes" data-testid={testId}>
      {prefixes.map((prefix) => (
        <button key={prefix} type="button" className={`tv-binding-prefix${prefix === current ? ' active' : ''}`} onClick={() => onPick(prefix)}>
          {prefix}
        </button>
      ))}
    </div>
  );
}
