// The themed dashboard of a page, loaded when first shown, over the whole page area.
import { lazy, Suspense, type ComponentType, type LazyExoticComponent } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import type { DashboardProps } from './dashboardProps';
import { dashboardTexts, optionsOf } from './rules/options';
import type { DashboardType, DashboardViewProps, HubAlarm } from '../../canvas/model/dashboardSelection';
import { useDashboardTags } from './useDashboardTags';
import './dashboards.css';

const kScreens: Record<DashboardType, LazyExoticComponent<ComponentType<DashboardProps>>> = {
  _native_cyber: lazy(() => import('./CyberDashboard')),
  _native_matrix: lazy(() => import('./MatrixDashboard')),
  _native_dystopia_city: lazy(() => import('./DystopiaCityDashboard')),
  _native_smart_building: lazy(() => import('./SmartBuildingHub')),
  _native_building_twin: lazy(() => import('./BuildingTwinDashboard')),
  _native_data_core: lazy(() => import('./DataCoreDashboard')),
  _native_apartment: lazy(() => import('./ApartmentDashboard')),
  _native_smart_factory: lazy(() => import('./SmartFactoryDashboard')),
  _native_tactical_console: lazy(() => import('./TacticalConsoleDashboard')),
};

const kNoAlarms: readonly HubAlarm[] = [];

export function DashboardView({ component, activeAlarms, ...rest }: DashboardViewProps) {
  const { t } = useI18n();
  const tags = useDashboardTags();
  const options = optionsOf(component);
  const Screen = kScreens[component.type];
  return (
    <div className={`tv-dashboard tv-dash-${component.type.slice('_native_'.length)}`} data-testid="dashboard" data-dashboard={component.type}>
      <Suspense fallback={<div className="tv-dash-loading">{t('dashboards.loading')}</div>}>
        <Screen {...rest} texts={dashboardTexts(component.type, options)} options={options} tags={tags} activeAlarms={activeAlarms ?? kNoAlarms} />
      </Suspense>
    </div>
  );
}
