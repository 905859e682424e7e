import { describe, expect, it } from 'vitest';

import {
  analyse,
  generateComponents,
  kDefaultWizardOptions,
  marksSecondUnit,
  wizardTemplates,
  type WizardOptions,
  type WizardTemplate,
} from '../../../../src/screens/pageCreate/rules/wizard';

function template(name: string, components: Array<Record<string, unknown>>): WizardTemplate {
  return { id: 'dyn_' + name, name, icon: 'LayoutTemplate', components };
}

const options = (patch: Partial<WizardOptions>): WizardOptions => ({ ...kDefaultWizardOptions, ...patch });
const ids = (list: Array<Record<string, unknown>>) => list.map((c) => c.id);

const kPlant = template('냉동기 계통', [
  { id: 'ch1', type: 'Chiller', x: 100, y: 100, width: 200, height: 150, text: '1호기 냉동기' },
  { id: 'ch2', type: 'Chiller', x: 700, y: 100, width: 200, height: 150, text: '2호기 냉동기' },
  { id: 'p1', type: 'Pump', x: 100, y: 400, width: 80, height: 80, name: 'CHP-1' },
  { id: 'p2', type: 'Pump', x: 700, y: 400, width: 80, height: 80, customText: 'CHP-2' },
  { id: 'pipeIn', type: 'Pipe', x: 300, y: 160, width: 400, height: 20 },
  { id: 'pipeOut', type: 'Pipe', x: 1150, y: 160, width: 300, height: 20 },
  { id: 'vPipe', type: 'VerticalPipe', x: 1200, y: 0, width: 20, height: 600 },
  { id: 't', type: 'Text', x: 1500, y: 800, text: '냉각탑 30대 중 10대' },
]);

describe('second unit', () => {
  it.each([
    ['2호기 냉동기', true],
    ['펌프 2번', true],
    ['2대 운전', true],
    ['chp-2', true],
    ['p-2-a', true],
    ['30대 중 10대', false],
    ['12대', true],
    ['1호기', false],
    ['2', true],
  ])('%j: %s', (text, want) => expect(marksSecondUnit(text)).toBe(want));

  it('one unit drops the parts marked as the second unit and the pipes right of x 1100', () => {
    expect(analyse(kPlant).hasSecondUnit).toBe(true);
    expect(ids(generateComponents(kPlant, options({ units: 1 })))).toEqual(['ch1', 'p1', 'pipeIn', 't']);
    expect(ids(generateComponents(kPlant, options({ units: 2 })))).toEqual(ids(kPlant.components));
  });

  it('a template without a second unit keeps its pipes with one unit', () => {
    const single = template('generic', [
      { id: 'a', type: 'Pump', x: 0, y: 0, text: '1호기' },
      { id: 'pipe', type: 'Pipe', x: 1300, y: 0 },
    ]);
    expect(ids(generateComponents(single, options({ units: 1 })))).toEqual(['a', 'pipe']);
  });
});

describe('mirroring', () => {
  it('left-right twice and top-bottom twice give back the template positions', () => {
    for (const mirror of [{ mirrorX: true }, { mirrorY: true }, { mirrorX: true, mirrorY: true }]) {
      const once = generateComponents(kPlant, options(mirror));
      const twice = generateComponents(template('냉동기 계통', once), options(mirror));
      expect(twice.map((c) => [c.x ?? 0, c.y ?? 0])).toEqual(kPlant.components.map((c) => [c.x ?? 0, c.y ?? 0]));
    }
  });

  it('left-right keeps the box: the leftmost part ends at the right edge', () => {
    const out = generateComponents(kPlant, options({ mirrorX: true }));
    // Box 100..1500 (the text has no width); the 200-wide chiller at 100 moves to 1300.
    expect(out.find((c) => c.id === 'ch1')!.x).toBe(1300);
    expect(out.find((c) => c.id === 't')!.x).toBe(100);
  });
});

describe('system halves', () => {
  const kHeating = template('난방급탕', [
    { id: 'heatPump', type: 'Pump', x: 400, y: 600, text: '난방 순환펌프' },
    { id: 'hotTank', type: 'Tank', x: 400, y: 200, text: '급탕 탱크' },
    { id: 'boiler', type: 'Boiler', x: 100, y: 300, text: '보일러' },
    { id: 'header', type: 'Header', x: 500, y: 300, text: '헤더' },
  ]);

  it('offers the switches only when both halves are present', () => {
    const a = analyse(kHeating);
    expect([a.type, a.hasA, a.hasB, a.showsAB, a.pump, a.heating, a.cooling, a.defaultName]).toEqual([
      'heating_hotwater',
      true,
      true,
      true,
      true,
      true,
      false,
      '난방급탕_자동생성',
    ]);
    expect(analyse(template('난방', [{ text: '난방' }])).showsAB).toBe(false);
  });

  it.each([
    // without B the upper half goes and the rest moves up by 150
    [{ systemB: false }, [['heatPump', 450], ['boiler', 300]]],
    // without A the lower half goes and the rest moves down by 100
    [{ systemA: false }, [['hotTank', 300], ['boiler', 300], ['header', 400]]],
    [{}, [['heatPump', 600], ['hotTank', 200], ['boiler', 300], ['header', 300]]],
  ])('%j', (patch, want) => {
    expect(generateComponents(kHeating, options(patch)).map((c) => [c.id, c.y])).toEqual(want);
  });

  it('an air handler without supply also loses the outdoor-air parts left of x 300', () => {
    const ahu = template('공조기', [
      { id: 'oa', type: 'Damper', x: 100, y: 500, text: '외기 댐퍼' },
      { id: 'sa', type: 'Fan', x: 600, y: 600, text: '급기팬' },
      { id: 'ea', type: 'Fan', x: 600, y: 100, text: '배기팬' },
      { id: 'filter', type: 'Filter', x: 120, y: 300, text: '필터' },
    ]);
    expect(generateComponents(ahu, options({ systemA: false })).map((c) => [c.id, c.y])).toEqual([
      ['ea', 200],
      ['filter', 300],
    ]);
  });

  it('equipment switches drop their parts', () => {
    const coil = template('x', [
      { id: 'cc', text: '냉수코일' },
      { id: 'hc', text: '온수코일' },
      { id: 'hu', text: '가습기' },
      { id: 'pu', text: '펌프' },
      { id: 'keep', text: '필터' },
    ]);
    expect(ids(generateComponents(coil, options({ cooling: false, heating: false, humidifier: false, pump: false })))).toEqual(['keep']);
  });
});

describe('images and templates', () => {
  it('turns the two raster drawings into their own symbols', () => {
    const out = generateComponents(
      template('x', [
        { id: 'ct', type: 'Image', src: 'graphics/cooling_tower_isometric.png' },
        { id: 'ab', type: 'Image', src: 'absorption-chiller.svg' },
        { id: 'other', type: 'Image', src: 'logo.png' },
      ]),
      kDefaultWizardOptions,
    );
    expect(out).toEqual([
      { id: 'ct', type: 'CoolingTower2D' },
      { id: 'ab', type: 'AbsorptionChiller2D' },
      { id: 'other', type: 'Image', src: 'logo.png' },
    ]);
  });

  it('lists the templates by name, with the panel icon', () => {
    expect(wizardTemplates([{ filename: '터치패널.sgx', components: [{}] }, { filename: '공조기.SGX' }, 7]).map((t) => [t.id, t.name, t.icon, t.components.length])).toEqual([
      ['dyn_공조기.SGX', '공조기', 'Wind', 0],
      ['dyn_터치패널.sgx', '터치패널', 'Panel', 1],
    ]);
  });

  it('the template is not changed by a run', () => {
    const before = structuredClone(kPlant.components);
    generateComponents(kPlant, options({ units: 1, mirrorX: true, mirrorY: true }));
    expect(kPlant.components).toEqual(before);
  });
});
