// The nodes of the complex map: buildings (L), plant systems (P) and rooms (S), each with the
// control tabs it links to.
export type NodeKind = 'L' | 'P' | 'S';
export const kNodeColours: Readonly<Record<NodeKind, string>> = { L: '#3b82f6', P: '#8b5cf6', S: '#14b8a6' };

export const kTabKeys: Readonly<Record<string, string>> = {
  heating: 'pid.map.tabHeating',
  energy: 'pid.map.tabEnergy',
  'alarm-monitor': 'pid.map.tabAlarm',
  trend: 'pid.map.tabTrend',
  schedule: 'pid.map.tabSchedule',
  flowmeter: 'pid.map.tabFlow',
  'logic-monitor': 'pid.map.tabLogic',
  settings: 'pid.map.tabSettings',
  ventilation: 'pid.map.tabVent',
  drainage: 'pid.map.tabDrain',
  watertank: 'pid.map.tabWater',
  chiller: 'pid.map.tabChiller',
};

export const kCommonTabs = ['alarm-monitor', 'trend', 'schedule', 'logic-monitor', 'settings'] as const;

export interface MapNode {
  // Dictionary keys, as the description.
  name: string;
  kind: NodeKind;
  descKey: string;
  tabs: readonly string[];
  x: number;
  y: number;
}

export function tabRoute(tab: string): string {
  return `/controls/${tab}`;
}

const building = (n: number, x: number, y: number): MapNode => ({ name: `pid.map.building${n}`, kind: 'L', descKey: 'pid.map.descBuilding', tabs: ['heating', 'energy', 'trend'], x, y });

export const kMapNodes: readonly MapNode[] = [
  building(1, 180, 150),
  building(2, 340, 150),
  building(3, 500, 150),
  building(4, 660, 150),
  building(5, 180, 520),
  building(6, 340, 520),
  building(7, 500, 520),
  building(8, 660, 520),
  { name: 'pid.map.nodeWater', kind: 'P', descKey: 'pid.map.descWater', tabs: ['watertank', 'flowmeter', 'alarm-monitor'], x: 960, y: 140 },
  { name: 'pid.map.nodeDrain', kind: 'P', descKey: 'pid.map.descDrain', tabs: ['drainage', 'alarm-monitor', 'trend'], x: 1120, y: 140 },
  { name: 'pid.map.nodeHeat', kind: 'P', descKey: 'pid.map.descHeat', tabs: ['heating', 'energy', 'schedule', 'trend'], x: 960, y: 320 },
  { name: 'pid.map.nodeVent', kind: 'P', descKey: 'pid.map.descVent', tabs: ['ventilation', 'schedule', 'logic-monitor'], x: 1120, y: 320 },
  { name: 'pid.map.nodeChiller', kind: 'P', descKey: 'pid.map.descChiller', tabs: ['chiller', 'energy', 'trend', 'logic-monitor'], x: 1280, y: 320 },
  { name: 'pid.map.nodeMech', kind: 'S', descKey: 'pid.map.descMech', tabs: ['heating', 'chiller', 'settings'], x: 960, y: 520 },
  { name: 'pid.map.nodeElec', kind: 'S', descKey: 'pid.map.descElec', tabs: ['energy', 'alarm-monitor', 'settings'], x: 1120, y: 520 },
];
