import { describe, expect, it } from 'vitest';

import { en } from '../../../../src/i18n/en';
import { ko } from '../../../../src/i18n/ko';
import { blockReference, referenceTypes } from '../../../../src/screens/wiresheet/catalogue/blockReference';
import { blockName, blockType, kBlockCategories, kBlockTypes, paletteGroups } from '../../../../src/screens/wiresheet/catalogue/catalogue';
import { kLogicTemplates, templateCounts, templateSheet } from '../../../../src/screens/wiresheet/catalogue/logicTemplates';

const tKo = (key: string) => ko[key] ?? key;

describe('block catalogue', () => {
  it('holds every type once, in palette order of its categories, 83 of them for the engine', () => {
    expect(kBlockTypes).toHaveLength(136);
    expect(new Set(kBlockTypes.map((b) => b.type)).size).toBe(136);
    expect(kBlockTypes.filter((b) => b.engine)).toHaveLength(83);
    const order = kBlockTypes.map((b) => kBlockCategories.indexOf(b.category));
    expect(order.every((c, i) => c >= 0 && (i === 0 || c >= order[i - 1]!))).toBe(true);
    expect(new Set(kBlockTypes.map((b) => b.color)).size).toBe(136);
  });

  it('names every type but Random and every category in both languages', () => {
    for (const b of kBlockTypes) {
      const key = `ws.block.${b.type}`;
      if (b.type === 'Random') {
        expect(ko[key]).toBeUndefined();
        expect(blockName('Random', tKo)).toBe('랜덤 (Random)');
      } else {
        expect([b.type, ko[key], en[key]].every(Boolean)).toBe(true);
      }
    }
    for (const c of kBlockCategories) expect([ko[`ws.cat.${c}`], en[`ws.cat.${c}`]].every(Boolean)).toBe(true);
    expect(ko['ws.cat.PID']).toBe('PID 제어');
  });

  it('keeps pin names as written: a PID has "SP", never "sp"', () => {
    expect(blockType('PID')?.inputs).toEqual(['SP', 'PV', 'Kp', 'Ki', 'Kd']);
    expect(blockType('Compare')?.outputs).toEqual(['gt', 'eq', 'lt']);
    expect(blockType('Comment')).toMatchObject({ inputs: [], outputs: [] });
  });

  it.each([
    ['hvac', (types: string[]) => expect(types).toEqual(kBlockTypes.filter((b) => b.category === 'HVAC').map((b) => b.type))],
    ['펌프', (types: string[]) => expect(types).toEqual(['PumpAlternate', 'Pump'])],
    ['', (types: string[]) => expect(types).toHaveLength(136)],
    ['zzz', (types: string[]) => expect(types).toEqual([])],
  ])('searches type, name and category: "%s"', (query, check) => {
    check(paletteGroups(query, tKo).flatMap((g) => g.blocks.map((b) => b.type)));
  });
});

describe('block reference', () => {
  const without = ['LightGroup', 'LightSchedule', 'DaylightSensor', 'PowerMeter', 'PeakDemand', 'PowerFactor', 'Generator', 'UPS', 'FireAlarm', 'SmokeDetector', 'Sprinkler', 'SmokeExhaust', 'CO2Controller', 'FineDust', 'Illuminance', 'Enthalpy', 'RateAlarm', 'AlarmDelay', 'PulseCounter', 'SampleHold', 'TempConvert', 'PressConvert', 'FlowConvert', 'UnitConvert', 'Random', 'Comment'];

  it('has an entry for 110 types, every pin explained, none for the others', () => {
    expect(referenceTypes().sort()).toEqual(kBlockTypes.map((b) => b.type).filter((t) => !without.includes(t)).sort());
    for (const type of referenceTypes()) {
      const ref = blockReference(type)!;
      const block = blockType(type)!;
      expect(Object.keys(ref.inputs), type).toEqual([...block.inputs]);
      expect(Object.keys(ref.outputs), type).toEqual([...block.outputs]);
      expect([...Object.values(ref.inputs), ...Object.values(ref.outputs)].every((text) => text.length > 0 && !/^[a-z]+\d*$/i.test(text)), type).toBe(true);
    }
    for (const type of without) expect(blockReference(type)).toBeUndefined();
  });

  it('states the rules the blocks follow', () => {
    expect(blockReference('Divide')?.desc).toContain('in2가 0이면 결과는 0입니다.');
    expect(blockReference('PID')?.example?.gains).toBe('Kp=3, Ki=0.3, Kd=0.05');
    expect(blockReference('PID')?.desc).toContain('err = SP - PV');
  });
});

describe('logic templates', () => {
  const table: Array<[string, string, string, number, number, 'positions' | 'offsets']> = [
    ['co_ventilation', 'CO 자동 환기 로직', '환기/공조', 11, 10, 'positions'],
    ['chiller_staging', '냉동기 대수 제어 로직', '환기/공조', 12, 10, 'positions'],
    ['ahu_damper_pid', '공조기 댐퍼 PID 제어', '환기/공조', 16, 14, 'positions'],
    ['dhw_tcv_pid', '급탕 TCV 밸브 PID 제어', '환기/공조', 19, 17, 'positions'],
    ['pump3_initial_alter', '펌프 3대 초기기동+교대', '펌프/모터', 14, 16, 'offsets'],
    ['pump2_initial_alter', '펌프 2대 초기기동+교대', '펌프/모터', 11, 12, 'offsets'],
    ['interlock_start', '인터록 기동', '안전/인터록', 6, 5, 'offsets'],
    ['alarm_buzzer_moment', '경보 부저 (자동 복구)', '알람/경보', 4, 3, 'offsets'],
    ['alarm_buzzer_multi_or', '다중 경보 부저 (OR 조합)', '알람/경보', 6, 5, 'offsets'],
    ['analog_high_alarm_variable', '가변 설정 고온 경보', '알람/경보', 5, 5, 'offsets'],
  ];

  it('are the ten of the library with their names, categories and counts', () => {
    expect(kLogicTemplates.map((t) => [t.id, t.name, t.category, templateCounts(t).blocks, templateCounts(t).wires, t.form])).toEqual(table);
  });

  it("join an output pin to an input pin of the blocks' types, one wire per input, tags left empty", () => {
    for (const template of kLogicTemplates) {
      const sheet = templateSheet(template, 1700000000000);
      const byId = new Map(sheet.nodes.map((n) => [n.id, n]));
      expect(byId.size, template.id).toBe(sheet.nodes.length);
      const fed = new Set<string>();
      for (const w of sheet.connections) {
        const from = blockType(byId.get(w.fromNode)?.type ?? '');
        const to = blockType(byId.get(w.toNode)?.type ?? '');
        expect(from?.outputs, `${template.id} ${w.fromNode}.${w.fromPin}`).toContain(w.fromPin);
        expect(to?.inputs, `${template.id} ${w.toNode}.${w.toPin}`).toContain(w.toPin);
        expect(fed.has(`${w.toNode}.${w.toPin}`), `${template.id} ${w.toNode}.${w.toPin}`).toBe(false);
        fed.add(`${w.toNode}.${w.toPin}`);
      }
      for (const n of sheet.nodes) if (blockType(n.type)?.category === 'IO') expect(n.config?.tagId, n.id).toBe('');
      expect(new Set(sheet.connections.map((w) => w.id)).size, template.id).toBe(sheet.connections.length);
    }
  });

  it('place offsets from (100, 100) and name their wires by time and index', () => {
    const sheet = templateSheet(kLogicTemplates.find((t) => t.id === 'alarm_buzzer_moment')!, 1234);
    expect(sheet.nodes[0]).toMatchObject({ x: 100, y: 100 });
    expect(sheet.connections.map((w) => w.id)).toEqual(['tmpl_c_1234_0', 'tmpl_c_1234_1', 'tmpl_c_1234_2']);
    const positioned = templateSheet(kLogicTemplates[0]!, 1234);
    expect(positioned.nodes[0]).toMatchObject({ x: 60, y: 60 });
  });

  it('carry the constants their descriptions name', () => {
    const ahu = templateSheet(kLogicTemplates.find((t) => t.id === 'ahu_damper_pid')!, 0).nodes;
    const config = (id: string) => ahu.find((n) => n.id === id)?.config;
    expect([config('ad_sp')?.value, config('ad_kp')?.value, config('ad_ki')?.value, config('ad_kd')?.value]).toEqual([24, 2, 0.5, 0.1]);
    expect([config('ad_filter')?.factor, config('ad_high')?.limit, config('ad_low')?.limit]).toEqual([0.3, 30, 16]);
  });
});
