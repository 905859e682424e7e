// The range slider under a single chart: two handles over the row indices, labelled with the
// times of the chosen span.
export interface RangeSliderProps {
  count: number;
  from: number;
  to: number;
  labelOf: (index: number) => string;
  onChange: (from: number, to: number) => void;
}

export function RangeSlider({ count, from, to, labelOf, onChange }: RangeSliderProps) {
  const last = count - 1;
  return (
    <div className="tv-trend-slider" data-testid="trend-slider" data-from={from} data-to={to}>
      <span className="tv-trend-slider-label">{labelOf(from)}</span>
      <div className="tv-trend-slider-track">
        <input
          type="range"
          min={0}
          max={last}
          value={from}
          data-testid="trend-slider-from"
          aria-label="from"
          onChange={(e) => onChange(Math.min(Number(e.target.value), to - 1), to)}
        />
        <input
          type="range"
          min={0}
          max={last}
          value={to}
          data-testid="trend-slider-to"
          aria-label="to"
          onChange={(e) => onChange(from, Math.max(Number(e.target.value), from + 1))}
        />
      </div>
      <span className="tv-trend-slider-label">{labelOf(to)}</span>
    </div>
  );
}

export const kSliderMinRows = 20;
export const kSliderStartRows = 100;

export function sliderStart(count: number): { from: number; to: number } {
  return { from: Math.max(0, count - kSliderStartRows), to: Math.max(0, count - 1) };
}
