import { describe, expect, it } from 'vitest';

import { addUnit, defaultAhuConfig, readStoredConfig, removeUnit, ruleTagIds, selectedAhu, tagIdsOfAnswer } from '../../../../src/screens/psychrometric/ahuConfig';
import { readAll, readQuantity } from '../../../../src/screens/psychrometric/airValues';
import { analyse } from '../../../../src/screens/psychrometric/analysis';
import { kSeasonPresets } from '../../../../src/screens/psychrometric/presets';

const unit = { ...defaultAhuConfig().AHU_10F!, oaTemp: 'MAPPED_OA' };
const summer = kSeasonPresets.summer;

describe('value lookup order', () => {
  // Each row holds the names present; the first in lookup order wins.
  it.each([
    [{ MAPPED_OA: 1, 'AHU_10F.OA_Temp': 2 }, 1, true],
    [{ MAPPED_OA: 'text', 'AHU_10F.OA_Temp': 2 }, 2, true], // not a number: the next name
    [{ 'AHU_10F.OA_Temp': 2, AHU_10F_OA_Temp: 3 }, 2, true],
    [{ AHU_10F_OA_Temp: 3, 'AHU_10F.OA_TEMP': 4 }, 3, true],
    [{ 'AHU_10F.OA_TEMP': 4, AHU_10F_OA_TEMP: 5 }, 4, true],
    [{ AHU_10F_OA_TEMP: 5, 'AHU_10F.oa_temp': 6 }, 5, true],
    [{ 'AHU_10F.oa_temp': 6, AHU_10F_oa_temp: 7 }, 6, true],
    [{ AHU_10F_oa_temp: 7, OA_Temp: 8 }, 7, true],
    [{ OA_Temp: 8, OA_TEMP: 9 }, 8, true],
    [{ OA_TEMP: 9 }, 9, true],
    [{ 'AHU_1F.OA_Temp': 10 }, summer.oaTemp, false], // another unit's tag is not this one's
    [{}, summer.oaTemp, false],
  ])('%o gives %s', (values, want, live) => {
    expect(readQuantity('OA_Temp', 'AHU_10F', unit, values, summer, false)).toEqual({ value: want, live });
  });

  it('the damper tries OA_Damper, then Damper', () => {
    expect(readQuantity('OA_Damper', 'AHU_10F', unit, { AHU_10F_Damper: 40 }, summer, false)).toEqual({ value: 40, live: true });
    expect(readQuantity('OA_Damper', 'AHU_10F', unit, { AHU_10F_Damper: 40, OA_DAMPER: 60 }, summer, false)).toEqual({ value: 60, live: true });
  });

  it('simulation mode ignores live values; MA has no simulation value', () => {
    expect(readQuantity('OA_Temp', 'AHU_10F', unit, { MAPPED_OA: 1 }, summer, true)).toEqual({ value: summer.oaTemp, live: false });
    expect(readQuantity('MA_Temp', 'AHU_10F', unit, {}, summer, false)).toEqual({ value: undefined, live: false });
  });

  it('without any live tag every badge is Sim and the summer preset is shown', () => {
    const a = analyse(readAll('AHU_10F', unit, {}, summer, false));
    expect(a.badges).toEqual({ oa: 'sim', ra: 'sim', ma: 'simCalc', sa: 'sim' });
    expect(a.oa.t).toBe(32.5);
    expect(a.mode).toBe('coolingDehumidification');
  });

  it('a live MA temperature without humidity mixes the humidity ratios', () => {
    const a = analyse(readAll('AHU_10F', unit, { 'AHU_10F.MA_Temp': 24 }, summer, false));
    expect(a.badges.ma).toBe('live');
    expect(a.ma.t).toBe(24);
    expect(a.ma.x).toBeCloseTo(0.3 * a.oa.x + 0.7 * a.ra.x, 9);
  });
});

describe('unit configuration', () => {
  it('has eleven rule-named units', () => {
    const c = defaultAhuConfig();
    expect(Object.keys(c)).toEqual(['AHU_1F', 'AHU_2F', 'AHU_3F', 'AHU_4F', 'AHU_5F', 'AHU_6F', 'AHU_7F', 'AHU_8F', 'AHU_9F', 'AHU_10F', 'AHU_B1']);
    expect(c.AHU_B1).toEqual({
      name: 'B1 공조기',
      oaTemp: 'AHU_B1.OA_Temp',
      oaHum: 'AHU_B1.OA_Hum',
      raTemp: 'AHU_B1.RA_Temp',
      raHum: 'AHU_B1.RA_Hum',
      saTemp: 'AHU_B1.SA_Temp',
      saHum: 'AHU_B1.SA_Hum',
      damper: 'AHU_B1.OA_Damper',
      airflow: 'AHU_B1.Airflow',
    });
    expect(c.AHU_3F!.name).toBe('3F 공조기');
  });

  it.each([
    [null, 'AHU_10F'],
    ['AHU_B1', 'AHU_B1'],
    ['NOPE', 'AHU_1F'],
  ])('ahu_id %s selects %s', (requested, want) => {
    expect(selectedAhu(defaultAhuConfig(), requested)).toBe(want);
  });

  it('adds units upper-cased with the MA pair, refuses empty and existing ids', () => {
    const added = addUnit(defaultAhuConfig(), ' ahu_x ', '');
    expect(added).toMatchObject({ id: 'AHU_X' });
    if (!('config' in added)) throw new Error('not added');
    expect(added.config.AHU_X).toEqual({ name: 'AHU_X', ...ruleTagIds('AHU_X', true) });
    expect(added.config.AHU_X!.maHum).toBe('AHU_X.MA_Hum');
    expect(addUnit(added.config, 'ahu_x', 'again')).toEqual({ error: 'exists' });
    expect(addUnit(added.config, '  ', 'x')).toEqual({ error: 'required' });
    expect(Object.keys(removeUnit(added.config, 'AHU_X'))).toHaveLength(11);
  });

  it('a damaged or empty store falls back to the default', () => {
    expect(Object.keys(readStoredConfig('{not json'))).toHaveLength(11);
    expect(Object.keys(readStoredConfig('{}'))).toHaveLength(11);
    expect(Object.keys(readStoredConfig('[1]'))).toHaveLength(11);
    expect(readStoredConfig(JSON.stringify({ A: { name: 'a', oaTemp: 't1' } })).A).toMatchObject({ name: 'a', oaTemp: 't1', raTemp: '' });
  });

  it('offers each tag id once, sorted: id, else key, else the map key', () => {
    const answer = { modbus: { k1: { id: 'B' }, k2: { key: 'A' }, C: { value: 1 } }, bacnet: { x: { id: 'B' } } };
    expect(tagIdsOfAnswer(answer)).toEqual(['A', 'B', 'C']);
  });
});
