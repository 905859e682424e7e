import { describe, expect, it } from 'vitest';

import { translate } from '../../../../src/i18n/translate';
import { paletteCatalogue, searchGroups, type PaletteCatalogue } from '../../../../src/canvas/tools/palette/paletteCatalogue';
import type { PaletteGroup, SymbolEntry, UserGraphic } from '../../../../src/canvas/tools/palette/paletteItems';
import { kNoUsage, parseNumberMap, recordUse, type PaletteUsage } from '../../../../src/canvas/tools/palette/paletteUsage';
import { kPaletteVocabulary } from '../../../../src/symbols/vocabulary';

const svg = (id: string, category: string, filename = `${id}.svg`): SymbolEntry => ({ id, filename, type: 'svg', category, content: `<svg id="${id}"/>` });
const library: SymbolEntry[] = [
  svg('cooling_tower_isometric', 'Chillers'),
  svg('absorption-chiller', 'Chillers'),
  svg('chiller_x', 'Chillers'),
  svg('coupling', 'Pipes'),
  svg('flange_blind', 'Pipes'),
  svg('strainer', 'Pipes'),
  svg('advanced_pump', 'Pumps'),
  svg('pump_x', 'Pumps'),
  svg('boiler_x', 'Boilers'),
  svg('damper_x', 'Sensors'),
  svg('valve_x', 'Valves'),
  svg('ahu_x', 'HVAC'),
  svg('logo', 'Uncategorized'),
  svg('sign', 'Others'),
  svg('mine', 'plant/extra'),
  { id: 'tower3d', filename: 'tower3d.webp', type: 'raster', category: 'webp', src: 'data:image/webp;base64,AA' },
];
const graphic: UserGraphic = { id: 'user_1_aaaaaaa_pic', name: 'pic', type: 'image', src: 'data:image/png;base64,AA', isCustom: true, category: '사용자 추가 이미지' };

const catalogue = (lib: readonly SymbolEntry[] = library, usage: PaletteUsage = kNoUsage): PaletteCatalogue =>
  paletteCatalogue({ library: lib, userGraphics: [graphic], vocabulary: kPaletteVocabulary, usage, text: (key) => translate('ko', key) });
const keys = (g: PaletteGroup | undefined) => (g?.items ?? []).map((i) => i.key);
const group = (c: PaletteCatalogue, key: string) => [...c.system, ...c.system.flatMap((g) => g.groups ?? [])].find((g) => g.key === key);

describe('system tab', () => {
  it('runs 기본 도형, 램프, 버튼/스위치, the 설비 header with its sub-groups, then 파이프 ... 기타', () => {
    const c = catalogue();
    expect(c.system.map((g) => g.label)).toEqual(['기본 도형', '램프', '버튼/스위치', '설비', '파이프', '컨트롤러', '빌딩', '종합관제', '고급', '기타']);
    expect(group(c, 'equipment')!.groups!.map((g) => g.label)).toEqual(['열원설비', '냉동설비', '수조설비', '펌프설비', '배수설비', '공조설비', 'HVAC 그래픽', '풍량기설비', '유량계', '모터', '3D 이미지 그래픽']);
  });

  it('without library items there is no 3D 이미지 그래픽 and no 기타', () => {
    const c = catalogue([]);
    expect(group(c, 'webp')).toBeUndefined();
    expect(group(c, 'etc')).toBeUndefined();
    expect(keys(group(c, 'basic'))).toEqual(['Arrow', 'Line', 'ShapeGroup', 'Table', 'Text', 'ValueBox', 'Button', 'SettingButton', 'Switch', 'LampDome', 'DashboardCard', 'ChangeImage', 'StatusIndicator']);
  });

  it.each([
    ['heat', ['Boiler', 'Hex', 'TCV', 'custom_boiler_x', 'WaterTankHeatingCoilFull', 'PipeHeatingCoil']],
    ['chiller', ['Chiller', 'AbsorptionChiller', 'CoolingTower', 'CoolingTowerIsometric', 'AbsorptionChillerIsometric', 'custom_chiller_x']],
    ['pump', ['CentrifugalPump', 'MultistagePump', 'BoosterPump', 'BoosterPumpDetailed', 'DrainPump', 'DrainagePit', 'SumpTank3DStandalone', 'custom_pump_x']],
    ['hvac', ['Valve', 'TCV', 'Flow', 'Sensor', 'DuctTempSensor', 'custom_ahu_x', 'custom_valve_x', 'custom_damper_x']],
    ['lamp', ['LampDome', 'LampFlat', 'LampLED', 'LampPanel', 'RedLamp']],
    ['pipe', ['PipeH', 'PipeV', 'PipeElbowTR', 'PipeElbowTL', 'PipeElbowBR', 'PipeElbowBL', 'PipeTeeDown', 'PipeTeeUp', 'PipeTeeRight', 'PipeTeeLeft', 'PipeCross', 'PipeReducer', 'PipeBridge', 'custom_strainer']],
    ['comprehensive', ['DashboardTitle', 'Building3DGroup']],
    ['webp', ['custom_tower3d']],
    // "Uncategorized" first, then every category no group takes.
    ['etc', ['custom_logo', 'custom_sign', 'custom_mine']],
  ])('%s holds %j', (key, want) => expect(keys(group(catalogue(), key))).toEqual(want));

  it('never lists the isometric pictures, "advanced_pump" or the pipe fitting pictures', () => {
    const listed = catalogue().picker[0]!.items.map((i) => i.key);
    for (const name of ['cooling_tower_isometric', 'absorption-chiller', 'advanced_pump', 'coupling', 'flange_blind']) expect(listed).not.toContain(`custom_${name}`);
  });

  it('labels built-in items in Korean and library images by their name; pseudo-items carry their menus', () => {
    const basic = group(catalogue(), 'basic')!;
    expect(basic.items.slice(0, 3).map((i) => i.label)).toEqual(['화살표', '선', '도형']);
    expect(group(catalogue(), 'heat')!.items[3]!.label).toBe('boiler_x');
    const shapes = basic.items[2]!;
    expect(shapes.kind === 'builtin' && shapes.members?.map((m) => [m.id, m.label])).toEqual([
      ['ShapeRect', '사각형'],
      ['RoundRect', '둥근사각형'],
      ['ShapeCircle', '원'],
      ['ShapeEllipse', '타원'],
    ]);
    const buildings = group(catalogue(), 'comprehensive')!.items[1]!;
    expect(buildings.kind === 'builtin' && buildings.members?.map((m) => m.id)).toEqual(['Building3DBlue', 'Building3DPurple', 'Building3DGreen', 'Building3DRed', 'Building3DOrange', 'Building3DYellow', 'Building3DCyan', 'Building3DGray']);
  });
});

describe('floating picker', () => {
  it('lists every item once, the groups of the table in table order without 기타, and the user graphics, with counts', () => {
    const choices = catalogue().picker.map((c) => [c.label, c.items.length]);
    expect(choices).toEqual([
      // 155 built-in types (TCV, Flow and LampDome once) and the 11 listed library images
      ['모든 그래픽 (전체보기)', 166],
      ['기본 도형', 13],
      ['버튼/스위치', 10],
      ['열원설비', 6],
      ['수조설비', 9],
      ['펌프설비', 8],
      ['배수설비', 1],
      ['냉동설비', 6],
      ['공조설비', 8],
      ['HVAC 그래픽', 32],
      ['풍량기설비', 10],
      ['유량계', 7],
      ['램프', 5],
      ['모터', 7],
      ['파이프', 14],
      ['컨트롤러', 4],
      ['빌딩', 12],
      ['종합관제', 2],
      ['3D 이미지 그래픽', 1],
      ['고급', 11],
      ['사용자 그래픽 (미분류)', 1],
    ]);
  });

  it('shows "label (count)" and its prompts', () => {
    expect(translate('ko', 'palette.picker.choice')).toBe('{label} ({count})');
    expect(translate('ko', 'palette.picker.label')).toBe('설비 선택');
    expect(translate('ko', 'palette.picker.prompt')).toBe('위 드롭다운에서 카테고리를 선택하세요.');
    expect(translate('ko', 'palette.picker.empty')).toBe('항목이 없습니다.');
  });
});

describe('favourites', () => {
  const used = (placements: ReadonlyArray<[string, number]>) => {
    let usage = kNoUsage;
    let now = 1000;
    for (const [key, times] of placements) for (let i = 0; i < times; i++) usage = recordUse(usage, key, now++);
    return usage;
  };
  const favourites = (usage: PaletteUsage) => catalogue(library, usage).favorites.map((g) => [g.label, keys(g)]);

  it('no history: no groups, and the panel shows the hint', () => {
    expect(favourites(kNoUsage)).toEqual([]);
    expect(translate('ko', 'palette.favoritesEmpty')).toBe('아직 사용된 이력이 없습니다.\n\n시스템이나 커스텀 탭에서\n요소를 화면에 배치하면 자동으로\n즐겨찾기에 등록됩니다.');
  });

  it('ten placements of Pump and two of Valve list Pump first under 자주 사용하는 컴포넌트; Valve is the most recent', () => {
    expect(favourites(used([['Pump', 10], ['Valve', 2]]))).toEqual([
      ['🕐 최근 사용', ['Valve', 'Pump']],
      ['자주 사용하는 컴포넌트', ['Pump', 'Valve']],
    ]);
  });

  it('at most 10 recent and 30 frequent; the 31st distinct item is the least used one left out', () => {
    const types = group(catalogue(), 'hvacGraphic')!.items.map((i) => i.key).slice(0, 31);
    const usage = used(types.map((t, i) => [t, 40 - i] as [string, number]));
    const [recent, frequent] = catalogue(library, usage).favorites;
    expect(keys(recent)).toEqual([...types].reverse().slice(0, 10));
    expect(keys(frequent)).toEqual(types.slice(0, 30));
  });

  it('menu members, library images and user graphics count; the pseudo-items never show; unknown keys are left out', () => {
    const usage = used([['ShapeGroup', 3], ['Building3DGroup', 3], ['LampGroup', 3], ['ShapeRect', 1], ['custom_pump_x', 1], ['custom_pic', 1], ['custom_gone', 1], ['NoSuchType', 1]]);
    expect(favourites(usage)).toEqual([
      ['🕐 최근 사용', ['custom_pic', 'custom_pump_x', 'ShapeRect']],
      ['자주 사용하는 컴포넌트', ['custom_pic', 'custom_pump_x', 'ShapeRect']],
    ]);
  });

  it('keeps only the 20 latest placement times', () => {
    const usage = used(Array.from({ length: 25 }, (_, i) => [`T${i}`, 1] as [string, number]));
    expect(Object.keys(usage.recent)).toEqual(Array.from({ length: 20 }, (_, i) => `T${24 - i}`));
    expect(Object.keys(usage.counts)).toHaveLength(25);
  });

  it.each([
    [null, {}],
    ['not json', {}],
    ['[1, 2]', {}],
    ['"text"', {}],
    ['null', {}],
    ['{"Pump": 3, "Valve": "x", "Fan": null}', { Pump: 3 }],
  ])('stored %j reads as %j', (text, want) => expect(parseNumberMap(text)).toEqual(want));
});

describe('search', () => {
  const search = (text: string) => {
    const shape = (groups: PaletteGroup[]): unknown[] => groups.map((g) => [g.key, keys(g), ...(g.groups ? [shape(g.groups)] : [])]);
    return shape(searchGroups(catalogue().system, text));
  };

  it('"펌프" shows the whole 펌프설비 group and elsewhere only items whose label or id holds it', () => {
    expect(search('펌프')).toEqual([
      [
        'equipment',
        [],
        [
          ['pump', ['CentrifugalPump', 'MultistagePump', 'BoosterPump', 'BoosterPumpDetailed', 'DrainPump', 'DrainagePit', 'SumpTank3DStandalone', 'custom_pump_x']],
          ['hvacGraphic', ['InlinePump2D']],
        ],
      ],
      ['advanced', ['BuildingMinimap']],
    ]);
  });

  it.each([
    ['ids ignore case', 'pipev', [['pipe', ['PipeV']]]],
    ['library names', 'STRAINER', [['pipe', ['custom_strainer']]]],
    ['nothing', 'zzz', []],
  ])('%s', (_n, text, want) => expect(search(text)).toEqual(want));

  it('a header label takes its whole group', () => {
    const [equipment] = searchGroups(catalogue().system, '설비');
    expect(equipment!.groups!.map((g) => g.key)).toEqual(['heat', 'chiller', 'tank', 'pump', 'drainage', 'hvac', 'hvacGraphic', 'fan', 'flowmeter', 'motor', 'webp']);
  });
});
