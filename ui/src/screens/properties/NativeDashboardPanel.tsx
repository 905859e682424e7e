// The edit sidebar's panel of a native dashboard page, shown instead of the palette: every change
// is written to the page's component at once.
import type { ReactNode } from 'react';

import { isDrawable, shownComponents, type ComponentRecord } from '../../canvas/model';
import { useI18n } from '../../i18n/I18nProvider';
import { useProjectStore } from '../../session/project/projectStore';
import { NativeOptionsSection } from './NativeOptionsSection';
import { nativeComponentOf } from './rules/nativePage';
import './properties.css';

export interface NativeDashboardPanelProps {
  onUpdate: (component: ComponentRecord) => void;
  // What the sidebar shows on any other page.
  children: ReactNode;
}

export function NativeDashboardPanel({ onUpdate, children }: NativeDashboardPanelProps) {
  const { t } = useI18n();
  const pages = useProjectStore((s) => s.pages);
  const activePageId = useProjectStore((s) => s.activePageId);
  const native = nativeComponentOf(shownComponents(pages, activePageId).filter(isDrawable) as ComponentRecord[]);
  if (!native) return <>{children}</>;
  return (
    <div className="tv-native-panel" data-testid="native-panel">
      <div className="tv-side-heading">{t('props.dash.title')}</div>
      <NativeOptionsSection component={native} pages={pages} onChange={onUpdate} />
    </div>
  );
}
