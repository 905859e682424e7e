// The custom range: two date-time fields, the presets (which query after 50 ms without the
// checks) and " 조회" (which checks first).
import { useI18n } from '../../i18n/I18nProvider';
import { showMessage } from '../../notifications/messages';
import { checkCustom, kPresetQueryDelayMs, kPresets, presetFields, type CustomCheck } from './trendRanges';

export interface CustomRangeBarProps {
  start: string;
  end: string;
  onFields: (start: string, end: string) => void;
  onQuery: (start: string, end: string) => void;
  now: () => Date;
}

const kCheckText: Readonly<Record<Exclude<CustomCheck, 'ok'>, string>> = {
  missing: 'trend.missingDates',
  order: 'trend.badOrder',
  tooLong: 'trend.tooLong',
};

export function CustomRangeBar({ start, end, onFields, onQuery, now }: CustomRangeBarProps) {
  const { t } = useI18n();
  const query = () => {
    const check = checkCustom(start, end);
    if (check !== 'ok') {
      showMessage(t(kCheckText[check]));
      return;
    }
    onQuery(start, end);
  };
  return (
    <div className="tv-trend-custom" data-testid="trend-custom">
      <input type="datetime-local" value={start} data-testid="trend-custom-start" onChange={(e) => onFields(e.target.value, end)} />
      <span>~</span>
      <input type="datetime-local" value={end} data-testid="trend-custom-end" onChange={(e) => onFields(start, e.target.value)} />
      {kPresets.map((preset) => (
        <button
          key={preset}
          type="button"
          data-testid={`trend-preset-${preset}`}
          onClick={() => {
            const fields = presetFields(preset, now());
            onFields(fields.start, fields.end);
            setTimeout(() => onQuery(fields.start, fields.end), kPresetQueryDelayMs);
          }}
        >
          {t(`trend.preset.${preset}`)}
        </button>
      ))}
      <button type="button" className="primary" data-testid="trend-custom-query" onClick={query}>
        {t('trend.query')}
      </button>
    </div>
  );
}
