import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

import { describe, expect, it } from 'vitest';

import { hasRole } from '../../../src/canvas/symbol';
import { hasOptionKeys } from '../../../src/canvas/model/nativeDashboards';
import { kUnbuiltFamilies, registerAllSymbols } from '../../../src/symbols/families';
import { symbolRegistry } from '../../../src/symbols/registry';
import { kTypeRows } from '../../../src/symbols/vocabulary';

registerAllSymbols();

const kResources = path.resolve(__dirname, '../../../../resources');
const kTemplates = path.join(kResources, 'templates');
const kGraphics = path.join(kResources, 'graphics');

type Extra = 'native' | 'description' | 'category' | 'canvasSettings';
// folder, file, name, components, the types the page is built from, the file's optional keys.
type Row = [string, string, string, number, string[], Extra[]?];

const kTable: Row[] = [
  ['main-page', '대형마트_에너지감시.sgx', '대형마트 에너지감시', 1, ['_native_matrix'], ['native']],
  ['main-page', '병원_환경관제.sgx', '병원 환경관제', 1, ['_native_cyber'], ['native']],
  ['main-page', '상업용빌딩_메인.sgx', '상업용빌딩 메인', 1, ['_native_smart_building'], ['native']],
  ['main-page', '아파트_기계설비감시.sgx', '아파트 기계설비감시', 1, ['_native_smart_factory'], ['native']],
  ['main-page', '아파트메인.sgx', '아파트메인', 1, ['_native_apartment'], ['native']],
  ['main-page', '오피스텔_통합관제.sgx', '오피스텔 통합관제', 1, ['_native_data_core'], ['native']],
  ['main-page', '종합화면.sgx', '종합화면', 4, ['DashboardTitle', 'NavButtonDark']],
  ['main-page', '주상복합_대시보드.sgx', '주상복합 대시보드', 1, ['_native_tactical_console'], ['native']],
  ['main-page', '호텔_통합설비감시.sgx', '호텔 통합설비감시', 1, ['_native_dystopia_city'], ['native']],
  ['mechanic-page', '공조기.sgx', '공조기', 100, ['Image', 'Text', 'ValueBox', 'Arrow', 'Damper2D', 'TemperatureSensor', 'StartStopButton', 'CentrifugalFan2D', 'Filter2D', 'Humidifier2D', 'HotWaterCoil2D']],
  [
    'mechanic-page',
    '공조기상세.sgx',
    '공조기상세',
    115,
    ['Image', 'Text', 'ValueBox', 'Arrow', 'Damper2D', 'TemperatureSensor', 'StartStopButton', 'CentrifugalFan2D', 'Filter2D', 'Humidifier2D', 'HotWaterCoil2D', 'SettingButton', 'Casing2D', 'AlarmButton'],
    ['canvasSettings'],
  ],
  ['mechanic-page', '급기&배기.sgx', '급기&배기', 41, ['Switch', 'DashboardCard', 'ExhaustFan', 'VentSupplyFan', 'VentExhaustFan', 'InductionFan', 'Table', 'SelectorSwitch']],
  ['mechanic-page', '급탕.sgx', '급탕', 75, ['PipeH', 'PipeV', 'Arrow', 'Sensor', 'ToggleSwitch', 'Hex', 'TCV']],
  ['mechanic-page', '난방.sgx', '난방/급탕', 105, ['PipeH', 'PipeV', 'Sensor', 'ToggleSwitch', 'MultistagePump', 'Hex', 'TCV', 'Image']],
  ['mechanic-page', '난방급탕.sgx', '난방/급탕', 106, ['PipeH', 'PipeV', 'Sensor', 'ToggleSwitch', 'MultistagePump', 'Hex', 'TCV', 'Image', 'Lamp']],
  ['mechanic-page', '냉난방 공조 시스템.sgx', '냉난방 공조 시스템', 12, ['Pump', 'CoolingTower', 'Chiller', 'HeatExchangerLP', 'PageTitle', 'DashboardCard'], ['description', 'category']],
  ['mechanic-page', '냉동기냉각탑.sgx', '냉동기/냉각탑', 94, ['PipeH', 'PipeV', 'ValueBox', 'ElectroMagFlow', 'RedLamp', 'Image']],
  ['mechanic-page', '단일급탕.sgx', '급탕1', 73, ['SettingButton', 'ToggleSwitch', 'PipeH', 'PipeV', 'Hex', 'TCV']],
  ['mechanic-page', '단일난방.sgx', '난방1', 73, ['PipeH', 'PipeV', 'Hex', 'TCV', 'MultistagePump']],
  ['mechanic-page', '배수펌프.sgx', '배수펌프', 21, ['DrainagePit', 'DashboardCard', 'Text', 'BuildingMinimap']],
  ['mechanic-page', '수조설비.sgx', '수조설비', 15, ['WaterTank3D', 'BoosterPump', 'RedLamp', 'LampLED', 'Text']],
  ['mechanic-page', '외조기.sgx', '외조기', 78, ['Image', 'DirectCoupledFan2D', 'TemperatureSensor', 'Filter2D', 'StartStopButton', 'Damper2D', 'CentrifugalFan2D', 'Humidifier2D']],
  ['energy-page', '에너지 모니터링.sgx', '에너지 모니터링', 4, ['PageTitle', 'SavingsZone', 'SavingsCommon'], ['category']],
  ['lighting-page', '스마트_조명제어.sgx', '스마트 조명제어', 137, ['RoundRect', 'Text', 'YellowLamp', 'GreenLamp']],
  ['lighting-page', '조명제어시스템_LCX.sgx', '조명제어시스템_LCX', 89, ['RoundRect', 'Text', 'AnalogValueDisplayDark', 'GreenLamp', 'YellowLamp', 'OnOffButton']],
  // "ValueDisplay" has no drawing: the touch panels ship ValueBox in its place.
  ['touch-page', '터치_소형패널(7-11인치).sgx', '터치_소형패널(7-11인치)', 8, ['Text', 'ValueBox', 'RoundRect', 'ToggleSwitch']],
  ['touch-page', '터치_중형패널(13-15인치).sgx', '터치_중형패널(13-15인치)', 14, ['Text', 'ValueBox', 'ToggleSwitch', 'RoundRect']],
];

type Component = Record<string, unknown> & { id: string; type: string };
type Template = Record<string, unknown> & { components: Component[] };

const read = (folder: string, file: string): Template => JSON.parse(readFileSync(path.join(kTemplates, folder, file), 'utf8')) as Template;
const all = kTable.map(([folder, file]) => ({ folder, file, template: read(folder, file) }));

const kRecordKeys = ['id', 'type', 'x', 'y', 'width', 'height', 'name', 'label', 'tags', 'showLabel', 'rotation', 'style', 'animations', 'alarms'];

function shippedFiles(dir: string): string[] {
  if (!existsSync(dir)) return [];
  return readdirSync(dir, { withFileTypes: true }).flatMap((e) => (e.isDirectory() ? shippedFiles(path.join(dir, e.name)) : [path.join(dir, e.name)]));
}

describe('shipped templates', () => {
  it('are exactly the 27 files of the table, 1,172 components in all', () => {
    const onDisk = shippedFiles(kTemplates).map((f) => path.relative(kTemplates, f).split(path.sep).join('/')).sort();
    expect(onDisk).toEqual(kTable.map(([folder, file]) => `${folder}/${file}`).sort());
    expect(all.reduce((n, t) => n + t.template.components.length, 0)).toBe(1172);
  });

  it.each(kTable)('%s/%s: name, count, types and key order', (folder, file, name, count, types, extras = []) => {
    const t = read(folder, file);
    const keys = ['version', ...(extras.includes('native') ? [] : ['type']), 'name'];
    for (const k of ['description', 'category'] as const) if (extras.includes(k)) keys.push(k);
    keys.push('components');
    if (extras.includes('canvasSettings')) keys.push('canvasSettings');
    expect(Object.keys(t)).toEqual(keys);
    expect(t.version).toBe('1.0');
    if (!extras.includes('native')) expect(t.type).toBe('scada_template');
    expect(t.name).toBe(name);
    expect(t.components).toHaveLength(count);
    const present = new Set(t.components.map((c) => c.type));
    for (const type of types) expect(present, type).toContain(type);
    for (const c of t.components) expect(Object.keys(c).slice(0, kRecordKeys.length)).toEqual(kRecordKeys);
    expect(new Set(t.components.map((c) => c.id)).size).toBe(count);
  });

  it('the native dashboards cover the page; the listed texts and settings are as given', () => {
    for (const { template } of all.filter((t) => t.template.type === undefined)) {
      const [only] = template.components;
      expect([only!.x, only!.y, only!.width, only!.height]).toEqual([0, 0, 1920, 1080]);
    }
    expect(read('mechanic-page', '공조기상세.sgx').canvasSettings).toEqual({ basePrefix: '', prefixOptions: '', fixedPrefix: '' });
    expect(read('mechanic-page', '냉난방 공조 시스템.sgx').category).toBe('HVAC');
    expect(read('energy-page', '에너지 모니터링.sgx').category).toBe('Energy');
    const overview = read('main-page', '종합화면.sgx').components;
    expect(overview.filter((c) => c.type === 'NavButtonDark').map((c) => c.targetPage)).toEqual(['water', 'drain', 'air_hvac']);
    const energy = read('energy-page', '에너지 모니터링.sgx').components.map((c) => c.text);
    expect(energy.slice(1)).toEqual(['Zone-1 저층부', 'Zone-2 고층부', '공용부']);
    const images = (folder: string, file: string) => read(folder, file).components.filter((c) => c.type === 'Image');
    expect(images('mechanic-page', '공조기.sgx')).toHaveLength(28);
    expect(images('mechanic-page', '난방.sgx').map((c) => c.label)).toHaveLength(2);
    const lcx = read('lighting-page', '조명제어시스템_LCX.sgx').components.map((c) => c.text);
    expect(lcx).toEqual(expect.arrayContaining(['조명제어시스템 LCX (Lighting Controls)', 'LCX']));
  });

  it('binds tags only in the drainage page: each pit to its own alarm tag, the markers too', () => {
    for (const { file, template } of all) {
      const bound = template.components.filter((c) => Object.keys((c.tags as object) ?? {}).length > 0);
      if (file !== '배수펌프.sgx') expect(bound, file).toEqual([]);
    }
    const drain = read('mechanic-page', '배수펌프.sgx').components;
    const pits = drain.filter((c) => c.type === 'DrainagePit');
    expect(pits).toHaveLength(9);
    expect(new Set(pits.map((c) => (c.tags as { alarm?: string }).alarm)).size).toBe(9);
    expect(drain.filter((c) => c.type !== 'DrainagePit').every((c) => Object.keys(c.tags as object).length === 0)).toBe(true);
    const map = drain.find((c) => c.type === 'BuildingMinimap')!;
    expect(String(map.src)).toMatch(/^data:image\/png;base64,/);
    expect(Buffer.from(String(map.src).split(',')[1]!, 'base64').subarray(1, 4).toString()).toBe('PNG');
    const markers = map.markers as Array<{ tagSts: string }>;
    expect(markers.map((m) => m.tagSts).sort()).toEqual(pits.map((c) => (c.tags as { alarm: string }).alarm).sort());
  });

  // Line-like types are drawn by the canvas; a family still being built shows its placeholder
  // until it lands; the native dashboards are drawn by their own screens.
  it('every component type draws', () => {
    const types = new Set(all.flatMap((t) => t.template.components.map((c) => c.type)));
    const missing = [...types].filter((type) => {
      if (hasRole(type, 'canvasLine')) return false;
      if (type.startsWith('_native_')) return !hasOptionKeys(type);
      const row = kTypeRows.get(type);
      if (row && kUnbuiltFamilies.includes(row.family)) return false;
      return symbolRegistry.lookup(type) === undefined;
    });
    expect(missing).toEqual([]);
  });

  it('embeds each library image as the SVG data URL of its shipped file', () => {
    const byName = new Map<string, string[]>();
    for (const f of shippedFiles(kGraphics).filter((f) => f.endsWith('.svg'))) {
      const base = path.basename(f, '.svg');
      byName.set(base, [...(byName.get(base) ?? []), readFileSync(f, 'utf8')]);
    }
    const images = all.flatMap((t) => t.template.components.filter((c) => c.type === 'Image').map((c) => ({ file: t.file, c })));
    expect(images.length).toBeGreaterThan(0);
    const prefix = 'data:image/svg+xml;charset=utf-8,';
    for (const { file, c } of images) {
      expect(c.isCustomSvg, file).toBe(true);
      expect(String(c.src).startsWith(prefix), file).toBe(true);
      const svg = decodeURIComponent(String(c.src).slice(prefix.length));
      expect(byName.get(String(c.customSvgName)), `${file}: ${String(c.customSvgName)}`).toContain(svg);
    }
  });
});
