// The property editor's tabs by family, their captions, the tab shown first, and the kind named
// in the title bar.
import { hasRole } from '../../../canvas/symbol';
import { isNavButton, isPipeType } from './typeGroups';

export type PropertyTab = 'tag' | 'behavior' | 'valuebox' | 'table' | 'style';

export function tabsFor(type: string): PropertyTab[] {
  if (isPipeType(type) || isNavButton(type) || hasRole(type, 'casing')) return ['style'];
  if (hasRole(type, 'behaviorStyleTabs')) return ['behavior', 'style'];
  if (type === 'ValueBox') return ['valuebox', 'behavior'];
  if (type === 'Table') return ['table', 'style'];
  return ['tag', 'behavior', 'style'];
}

export function firstTab(type: string): PropertyTab {
  if (hasRole(type, 'styleTabFirst') || isPipeType(type) || isNavButton(type)) return 'style';
  if (type === 'ValueBox') return 'valuebox';
  if (type === 'Table') return 'table';
  return 'tag';
}

// Dictionary keys of the captions.
export function tabCaptionKey(tab: PropertyTab, type: string): string {
  if (tab === 'tag' && type === 'ScheduleButton') return 'props.tab.schedule';
  return `props.tab.${tab}`;
}

// The kind after the title: a text of its own, or null for the title's dictionary entry.
export function titleKind(component: { type: string; src?: unknown; image?: unknown; isCustomSvg?: unknown }, t: (key: string) => string): string {
  if (component.type === 'SettingButton') return t('symbol.SettingButton');
  if (component.type !== 'Image') return component.type;
  const src = typeof component.src === 'string' ? component.src : typeof component.image === 'string' ? component.image : '';
  if (/CoolingTowerIsometric/i.test(src)) return 'CoolingTowerIsometric (Legacy)';
  if (/AbsorptionChillerIsometric/i.test(src)) return 'AbsorptionChillerIsometric (Legacy)';
  if (component.isCustomSvg === true || /^data:image\/svg\+xml/i.test(src) || /\.svg(\?|#|$)/i.test(src)) return 'SVG';
  return 'Image';
}

// The name field shows the name, else the label, else the type.
export function shownName(component: { type: string; name?: unknown; label?: unknown }): string {
  if (typeof component.name === 'string' && component.name !== '') return component.name;
  if (typeof component.label === 'string' && component.label !== '') return component.label;
  return component.type;
}
