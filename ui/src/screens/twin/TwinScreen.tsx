// The twin loaded on first use, so the main bundle does not carry the 3-D library.
import { lazy, Suspense } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import type { NestedTags } from '../../polling/tagValues';
import { TwinErrorBoundary } from './TwinErrorBoundary';

const TwinScene = lazy(() => import('./TwinScene').then((m) => ({ default: m.TwinScene })));

export function TwinScreen({ tags }: { tags: NestedTags }) {
  const { t } = useI18n();
  return (
    <TwinErrorBoundary fallback={<div className="tv-popout-loading" data-testid="twin-no-webgl">{t('twin.noWebgl')}</div>}>
      <Suspense fallback={<div className="tv-popout-loading" data-testid="twin-loading">{t('twin.loading')}</div>}>
        <TwinScene tags={tags} />
      </Suspense>
    </TwinErrorBoundary>
  );
}
