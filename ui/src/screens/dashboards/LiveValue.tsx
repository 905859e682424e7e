// One live figure of a dashboard: the tag's value, or its fallback drawn as not live and marked as
// a sample.
import { useI18n } from '../../i18n/I18nProvider';
import { SampleMark } from '../../kit/SampleMark';
import type { NestedTags } from '../../polling/tagValues';
import { liveFigure } from './rules/liveTags';

export interface LiveValueProps {
  tags: NestedTags | undefined;
  tag: { id: string; unit: string; fallback: string };
  className?: string;
}

export function LiveValue({ tags, tag, className }: LiveValueProps) {
  const { t } = useI18n();
  const figure = liveFigure(tags, tag.id, tag.fallback);
  return (
    <span
      className={`tv-dash-live${figure.live ? '' : ' not-live'}${className ? ` ${className}` : ''}`}
      data-testid="dash-live"
      data-tag={tag.id}
      data-live={String(figure.live)}
      title={figure.live ? tag.id : t('dashboards.notLive')}
    >
      <span className="tv-dash-live-value">{figure.text}</span> <span className="tv-dash-live-unit">{tag.unit}</span>
      {!figure.live && <SampleMark />}
    </span>
  );
}
