import { readdirSync, readFileSync, statSync } from 'node:fs';
import path from 'node:path';

import { describe, expect, it } from 'vitest';

import { paletteCatalogue } from '../../../../src/canvas/tools/palette/paletteCatalogue';
import { baseName, type SymbolEntry } from '../../../../src/canvas/tools/palette/paletteItems';
import { koGraphics } from '../../../../src/i18n/ko/graphics';
import { ko } from '../../../../src/i18n/ko/index';
import { translate } from '../../../../src/i18n/translate';
import { kPaletteVocabulary, kTypeRows } from '../../../../src/symbols/vocabulary';
import { kFieldDrawings } from '../../../../scripts/graphics/fieldDrawings.mjs';
import { hvacFlatDrawings } from '../../../../scripts/graphics/hvacFlatDrawings';
import { kPlantDrawings } from '../../../../scripts/graphics/plantDrawings.mjs';
import { parseXmlRoot, webpSize } from './shippedFiles';

const kGraphics = path.resolve(import.meta.dirname, '../../../../../resources/graphics');

const kHvacFlat = ['AlarmButton', 'AnalogValueDisplay', 'AutoManualButton', 'Casing2D', 'CentrifugalFan2D', 'ChilledWaterCoil2D', 'Damper2D', 'Filter2D', 'HeatDetector', 'HotWaterCoil2D', 'Humidifier2D', 'LightPanelBadge', 'OpClButton', 'SeasonToggleButton', 'StartStopButton', 'TemperatureSensor'];
const svgs = (names: readonly string[]) => names.map((n) => `${n}.svg`);

// The shipped library: folder → files.
const kShipped: Readonly<Record<string, readonly string[]>> = {
  Boilers: ['boiler_01.svg'],
  Chillers: ['absorption-chiller.svg', 'centrifugal-chiller.svg', 'cooling_tower_isometric.svg', 'freezer.svg', '터보 냉동기_widget.svg', '흡수식 냉동기r_2d.svg'],
  Controllers: ['plc_lowpoly.svg'],
  HVAC: [...svgs(kHvacFlat), ...svgs(['airflow_cooling', 'airflow_heating', 'coil_chilled', 'coil_hot', 'coil_steam', 'damper', 'fan_return', 'fan_supply'])],
  Others: ['airflow_cooling.svg', 'airflow_heating.svg'],
  Pipes: svgs(['coupling', 'flange_blind', 'flange_slip_on', 'flange_weld_neck', 'union']),
  Pumps: svgs(['booster_pump_01', 'submersible_drainage_pump_01', 'submersible_pump_01', 'sump_pump_dual_01']),
  Sensors: svgs(['duct_temperature_sensor_01', 'fire_detector_alarm', 'fire_detector_normal', 'flow_meter_01', 'pressure_gauge', 'temperature_sensor_01']),
  Tanks: svgs(['advanced-tank', 'cylindrical_tank_01', 'elevated_tank_01', 'fire_water_tank_01', 'rectangular_tank_01']),
  Valves: svgs(['advanced-damper', 'check_valve', 'damper', 'gate_valve', 'temperature_control_valve_01', 'valve_01', 'valve_ball', 'valve_control', 'valve_globe']),
  webp: ['booster_pump_3d', 'booster_pump_run_3d', 'chiller', 'chiller_run', 'fire_tank_3d', 'heating_coil_off', 'heating_coil_on', 'hex', 'hex_pump', 'hex_pump_run', 'hex_run', 'septic_tank_3d', 'start_btn', 'stop_btn', 'water_tank_3d'].map((n) => `${n}.webp`),
};

const kRows = Object.entries(kShipped).flatMap(([folder, files]) => files.map((file) => ({ folder, file })));

function onDisk(dir: string, prefix = ''): string[] {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name);
    return statSync(full).isDirectory() ? onDisk(full, `${prefix}${name}/`) : [`${prefix}${name}`];
  });
}

describe('shipped graphics', () => {
  it('the folder holds the 78 listed files and nothing else (63 SVG, 15 WebP)', () => {
    expect(onDisk(kGraphics).sort()).toEqual(kRows.map((r) => `${r.folder}/${r.file}`).sort());
    expect(kRows.filter((r) => r.file.endsWith('.svg'))).toHaveLength(63);
    expect(kRows.filter((r) => r.file.endsWith('.webp'))).toHaveLength(15);
  });

  it.each(kRows.filter((r) => r.file.endsWith('.svg')))('$folder/$file is an SVG document with a view box', ({ folder, file }) => {
    const root = parseXmlRoot(readFileSync(path.join(kGraphics, folder, file), 'utf8'));
    expect(root.name).toBe('svg');
    expect(root.attributes.xmlns).toBe('http://www.w3.org/2000/svg');
    const box = (root.attributes.viewBox ?? '').trim().split(/[\s,]+/).map(Number);
    expect(box).toHaveLength(4);
    expect(box.every(Number.isFinite) && box[2]! > 0 && box[3]! > 0).toBe(true);
  });

  it.each(kRows.filter((r) => r.file.endsWith('.webp')))('$folder/$file is a WebP picture with a size', ({ folder, file }) => {
    const size = webpSize(new Uint8Array(readFileSync(path.join(kGraphics, folder, file))));
    expect(size).toBeDefined();
    expect(size!.width).toBeGreaterThan(0);
    expect(size!.height).toBeGreaterThan(0);
  });

  it('the flat HVAC drawings are what the canvas components draw (rerun scripts/render-hvac-graphics.mjs after changing them)', () => {
    const drawn = hvacFlatDrawings();
    expect(Object.keys(drawn).sort()).toEqual(svgs(kHvacFlat).sort());
    for (const [file, text] of Object.entries(drawn)) expect(readFileSync(path.join(kGraphics, 'HVAC', file), 'utf8'), file).toBe(text);
  });

  it('the drawn members are the generators\' output (rerun scripts/write-graphics.mjs after changing them)', () => {
    const drawn: Record<string, string> = { ...kPlantDrawings, ...kFieldDrawings };
    expect(Object.keys(drawn)).toHaveLength(45);
    for (const [file, text] of Object.entries(drawn)) expect(readFileSync(path.join(kGraphics, file), 'utf8'), file).toBe(text);
  });

  it('the file readers refuse what is not their format', () => {
    for (const bad of ['<svg><g></svg>', '<svg a="1" a="2"/>', '<svg>&nbsp;</svg>', '<svg/><svg/>', '<svg x=1/>']) expect(() => parseXmlRoot(bad)).toThrow();
    expect(parseXmlRoot('<?xml version="1.0"?><svg viewBox="0 0 1 1"><!-- a --><text>a &amp; b&#x27;</text></svg>').attributes.viewBox).toBe('0 0 1 1');
    expect(webpSize(new TextEncoder().encode('RIFF\u0000\u0000\u0000\u0000WEBPVP8 '.padEnd(40, '\u0000')))).toBeUndefined();
  });
});

describe('palette labels of the library', () => {
  const names = [...new Set(kRows.map((r) => baseName(r.file)))];

  it.each(names)('%s has a Korean label', (name) => {
    expect(ko[`symbol.${name}`]).toMatch(/[\uac00-\ud7a3]/);
  });

  it('the library label table names only shipped files, none of them a type (types keep their own labels)', () => {
    const keyed = Object.keys(koGraphics).map((k) => k.slice('symbol.'.length));
    expect(keyed.filter((n) => !names.includes(n) || kTypeRows.has(n))).toEqual([]);
    expect(names.filter((n) => !keyed.includes(n) && !kTypeRows.has(n))).toEqual([]);
  });

  it.each([
    ['pressure_gauge', '압력계'],
    ['hex_pump_run', '열교환기+펌프 기동 (3D)'],
    ['StartStopButton', '시작/정지 버튼'],
  ])('%s reads %s', (name, label) => expect(translate('ko', `symbol.${name}`)).toBe(label));

  it('the listing appears in the palette under its labels, the two drawn by types and the pipe fittings left out', () => {
    const library: SymbolEntry[] = kRows.map(({ folder, file }) =>
      file.endsWith('.svg') ? { id: baseName(file), filename: file, type: 'svg', category: folder, content: '<svg/>' } : { id: baseName(file), filename: file, type: 'raster', category: folder, src: 'data:image/webp;base64,AA' },
    );
    const c = paletteCatalogue({ library, userGraphics: [], vocabulary: kPaletteVocabulary, text: (key) => translate('ko', key) });
    const groups = [...c.system, ...c.system.flatMap((g) => g.groups ?? [])];
    const shown = groups.flatMap((g) => g.items.filter((i) => i.kind === 'image').map((i) => ({ group: g.key, category: i.category, name: i.name, label: i.label })));
    const hidden = new Set(['Chillers/cooling_tower_isometric', 'Chillers/absorption-chiller', ...kShipped.Pipes!.map((f) => `Pipes/${baseName(f)}`)]);
    expect(shown.map((s) => `${s.category}/${s.name}`).sort()).toEqual(kRows.map((r) => `${r.folder}/${baseName(r.file)}`).filter((k) => !hidden.has(k)).sort());
    for (const s of shown) expect(s.label).toBe(translate('ko', `symbol.${s.name}`));
    expect(shown.find((s) => s.name === '터보 냉동기_widget')).toMatchObject({ group: 'chiller', label: '터보 냉동기 위젯' });
    expect(shown.filter((s) => s.category === 'Others').map((s) => s.group)).toEqual(['etc', 'etc']);
  });
});
