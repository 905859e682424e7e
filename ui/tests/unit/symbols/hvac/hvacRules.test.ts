import { describe, expect, it } from 'vitest';

import {
  alarmAboveZero,
  blinkColours,
  buttonCommand,
  buttonLook,
  centrifugalPeriod,
  chillerFlowPeriod,
  chillerLamps,
  damperAngle,
  damperOpening,
  fanSpeed,
  filterLook,
  isAlarm,
  isExactlyOn,
  isFilterDirty,
  isRunning,
  rampRotorRate,
  rotorTargetRate,
  rotorTurn,
  valReading,
  type HvacReading,
} from '../../../../src/symbols/hvac/hvacRules';

// A component bound to tags named after their roles, reading `values`.
function reading(type: string, values: Record<string, unknown>, extra: Record<string, unknown> = {}): HvacReading {
  const tags = Object.fromEntries(Object.keys(values).map((role) => [role, `${role}_tag`]));
  return {
    comp: { id: 'c1', type, tags, ...extra },
    getVal: (_type, id) => {
      const role = id.replace(/_tag$/, '');
      return values[role] as never;
    },
  };
}

const kState = { stsInput: undefined, pressed: false, caption: undefined };

describe('HVAC state tests', () => {
  it.each([
    ['no sts tag', {}, false, false],
    ['sts 0', { sts: 0 }, false, false],
    ['sts 1', { sts: 1 }, true, true],
    ['sts 2: running, not exactly on', { sts: 2 }, true, false],
    ['sts "1" as text', { sts: '1' }, true, true],
    ['sts not a number', { sts: 'abc' }, false, false],
  ])('%s', (_name, values, running, exactlyOn) => {
    const r = reading('OnOffButton', values);
    expect([isRunning(r), isExactlyOn(r)]).toEqual([running, exactlyOn]);
  });

  it.each([
    ['the alarm tag wins when bound: alarm 0 with sts 1', { alarm: 0, sts: 1 }, false],
    ['alarm 1', { alarm: 1, sts: 0 }, true],
    ['alarm 2 is not exactly 1', { alarm: 2 }, false],
    ['no alarm tag: running', { sts: 1 }, true],
    ['no alarm tag, stopped', { sts: 0 }, false],
  ])('alarm: %s', (_name, values, alarm) => {
    expect(isAlarm(reading('AlarmButton', values))).toBe(alarm);
  });

  it.each([
    [{ alarm: 2 }, true, false],
    [{ alarm: 1 }, true, true],
    [{ alarm: 0 }, false, false],
    [{}, false, false],
  ])('alarm above zero and filter dirty for %o', (values, above, dirty) => {
    const r = reading('Filter2D', values);
    expect([alarmAboveZero(r), isFilterDirty(r)]).toEqual([above, dirty]);
  });

  it.each([
    ['running at the nominal speed', { sts: 1 }, 1800, 1.5],
    ['a speed tag reading 900', { sts: 1, val: 900 }, 900, 3],
    ['a speed tag reading 1 keeps the nominal speed', { sts: 1, val: 1 }, 1800, 1.5],
    ['a speed tag above 1 runs the fan with sts 0', { sts: 0, val: 450 }, 450, 6],
    ['stopped', { sts: 0, val: 0 }, 0, undefined],
    ['very fast: never under 0.3 s a turn', { sts: 1, val: 100000 }, 100000, 0.3],
  ])('fan speed: %s', (_name, values, speed, period) => {
    const s = fanSpeed(reading('CentrifugalFan2D', values));
    expect([s, centrifugalPeriod(s)]).toEqual([speed, period]);
  });

  it('a val tag that is the sts tag is no speed', () => {
    const r: HvacReading = { comp: { type: 'CentrifugalFan2D', tags: { sts: 'same', val: 'same' } }, getVal: () => 900 };
    expect(fanSpeed(r)).toBe(1800);
  });
});

describe('HVAC button looks', () => {
  it.each([
    ['AutoManualButton', { sts: 1 }, 'hvac.auto', '#DF0015', '#FFFF00'],
    ['AutoManualButton', { sts: 2 }, 'hvac.manual', '#00A1F8', '#ffffff'],
    ['OnOffButton', { sts: 2 }, 'hvac.on', '#DF0015', '#FFFF00'],
    ['OnOffButton', { sts: 0 }, 'hvac.off', '#00A1F8', '#ffffff'],
    ['OpenCloseButton', { sts: 1 }, 'hvac.open', '#DF0015', '#FFFF00'],
    ['OpenCloseButton', { sts: 3 }, 'hvac.close', '#00A1F8', '#ffffff'],
    ['SeasonToggleButton', {}, 'hvac.summer', '#00A1F8', '#ffffff'],
    ['SeasonToggleButton', { sts: 0 }, 'hvac.summer', '#00A1F8', '#ffffff'],
    ['SeasonToggleButton', { sts: 1 }, 'hvac.winter', '#ea580c', '#ffffff'],
    ['DehumidifyButton', { sts: 1 }, 'hvac.dehumidifying', '#DF0015', '#FFFF00'],
    ['DehumidifyButton', {}, 'hvac.dehumidify', '#00A1F8', '#ffffff'],
    ['UseUnuseButton', { sts: 5 }, 'hvac.inUse', '#DF0015', '#FFFF00'],
    ['UseUnuseButton', { sts: 0 }, 'hvac.notInUse', '#00A1F8', '#ffffff'],
    ['AlarmButton', { alarm: 0, sts: 1 }, 'hvac.al', '#00A1F8', '#ffffff'],
    ['HiAlarmButton', { alarm: 1 }, 'hvac.hi', '#DF0015', '#FFFF00'],
    ['LoAlarmButton', { sts: 1 }, 'hvac.lo', '#DF0015', '#FFFF00'],
    ['FireButton2D', { alarm: 1 }, 'hvac.fire', '#E63600', '#FFFF00'],
    ['FireButton2D', {}, 'hvac.fire', '#0066CC', '#ffffff'],
  ])('%s reading %o shows %s', (type, values, key, surface, text) => {
    const look = buttonLook(type, reading(type, values), kState)!;
    expect([look.textKey, look.colours.surface, look.colours.text]).toEqual([key, surface, text]);
  });

  it.each([
    ['OpClButton', 1, 'hvac.op', '#DF001E'],
    ['OpClButton', 0, 'hvac.cl', '#08ADF3'],
    ['StartStopButton', 2, 'hvac.start', '#DA0108'],
    ['StartStopButton', undefined, 'hvac.stop', '#009DF7'],
  ])('%s by its sts input %s', (type, stsInput, key, surface) => {
    const look = buttonLook(type, reading(type, {}), { ...kState, stsInput })!;
    expect([look.textKey, look.colours.surface]).toEqual([key, surface]);
  });

  it('alarm buttons blink between red and amber, the fire button between its two sets; idle ones do not', () => {
    const alarm = buttonLook('AlarmButton', reading('AlarmButton', { alarm: 1 }), kState)!;
    expect([blinkColours(alarm, false).surface, blinkColours(alarm, true).surface, blinkColours(alarm, true).text]).toEqual(['#DF0015', '#FFB300', '#FF4500']);
    const fire = buttonLook('FireButton2D', reading('FireButton2D', { alarm: 1 }), kState)!;
    expect([blinkColours(fire, false).ring, blinkColours(fire, true).surface, blinkColours(fire, true).ring]).toEqual(['#FFD700', '#CC2200', '#FFAA00']);
    const idle = buttonLook('AlarmButton', reading('AlarmButton', { alarm: 0 }), kState)!;
    expect(blinkColours(idle, true).surface).toBe('#00A1F8');
  });

  it('PageSelectButton: its caption (AH1 by default), gold while pressed', () => {
    const r = reading('PageSelectButton', {});
    expect(buttonLook('PageSelectButton', r, kState)).toMatchObject({ text: 'AH1', colours: { surface: '#475569' } });
    expect(buttonLook('PageSelectButton', r, { ...kState, pressed: true, caption: 'AH2' })).toMatchObject({ text: 'AH2', colours: { surface: '#FFD700', shadow: '#B8860B', highlight: '#FFFF66', text: '#111827' } });
  });
});

describe('HVAC command target and value', () => {
  it.each([
    ['action first', 'OnOffButton', { action: 5, sts: 1, val: 7 }, { tagId: 'action_tag', value: 1 }],
    ['then sts', 'OnOffButton', { sts: 0, val: 7 }, { tagId: 'sts_tag', value: 0 }],
    ['then val', 'StartStopButton', { val: 7 }, { tagId: 'val_tag', value: 7 }],
    ['action with only val: the value of val', 'OpClButton', { action: 1, val: 3 }, { tagId: 'action_tag', value: 3 }],
    ['action alone sends 0', 'AutoManualButton', { action: 9 }, { tagId: 'action_tag', value: 0 }],
    ['alarm button: action, value of alarm', 'AlarmButton', { action: 0, alarm: 1, sts: 0 }, { tagId: 'action_tag', value: 1 }],
    ['alarm button: alarm before sts', 'HiAlarmButton', { alarm: 0, sts: 1 }, { tagId: 'alarm_tag', value: 0 }],
    ['alarm button: sts', 'LoAlarmButton', { sts: 1 }, { tagId: 'sts_tag', value: 1 }],
    ['alarm button: val is no target', 'AlarmButton', { val: 1 }, undefined],
    ['no tag bound: nothing', 'OnOffButton', {}, undefined],
    ['the fire button never writes', 'FireButton2D', { action: 1, alarm: 1 }, undefined],
    ['the page select button never writes', 'PageSelectButton', { sts: 1 }, undefined],
  ])('%s', (_name, type, values, command) => {
    expect(buttonCommand(reading(type, values), false, false)).toEqual(command);
  });

  it('no write while editing or disabled', () => {
    const r = reading('OnOffButton', { sts: 1 });
    expect([buttonCommand(r, true, false), buttonCommand(r, false, true)]).toEqual([undefined, undefined]);
  });
});

describe('Damper2D opening, held to 0..100', () => {
  it.each([
    [1, 100, 90],
    [50, 50, 45],
    [100, 100, 90],
    [0, 0, 0],
    [150, 100, 90],
    [-20, 0, 0],
    ['75', 75, 67.5],
    ['open', 0, 0],
    [undefined, 0, 0],
  ])('val %s: %s %% and %s degrees', (value, opening, angle) => {
    expect([damperOpening(value), damperAngle(value)]).toEqual([opening, angle]);
  });
});

describe('HVAC motion rates and looks', () => {
  it.each([
    ['ramps up at 80 a second', 0, 40, 0.25, 20],
    ['never past its target going up', 30, 40, 1, 40],
    ['ramps down at 50 a second', 40, 0, 0.5, 15],
    ['never past its target going down', 10, 0, 1, 0],
    ['holds at its target', 40, 40, 1, 40],
  ])('direct-drive rotor: %s', (_name, rate, target, seconds, next) => {
    expect(rampRotorRate(rate, target, seconds)).toBe(next);
  });

  it('the rotor targets speed / 45 turns a minute while running and turns rate / 60 x 360 degrees a second', () => {
    expect([rotorTargetRate(true, 1800), rotorTargetRate(false, 1800), rotorTurn(40, 0.5)]).toEqual([40, 0, 120]);
  });

  it.each([
    [0, 4],
    [50, 2.5],
    [100, 1],
    [150, 1],
    [undefined, 4],
  ])('chiller flow period at load %s: %s s', (load, period) => {
    expect(chillerFlowPeriod(load)).toBe(period);
  });

  it('chiller lamps', () => {
    expect(chillerLamps(true, true)).toEqual({ alarm: '#ff1111', run: '#11ff44', flow: '#11aaff' });
    expect(chillerLamps(false, false)).toEqual({ alarm: '#00ff44', run: '#113311', flow: '#112233' });
  });

  it('filter looks', () => {
    expect([filterLook(true), filterLook(false)]).toEqual([
      { frame: '#450a0a', pleats: '#fca5a5' },
      { frame: '#1e293b', pleats: '#f8fafc' },
    ]);
  });

  it.each([
    ['the val tag', { val: 3.2 }, {}, 3.2],
    ['the stored value without a val tag', {}, { val: 2 }, 2],
    ['neither', {}, {}, undefined],
  ])('a reading from %s', (_name, values, extra, shown) => {
    expect(valReading(reading('DPSensor2D', values, extra))).toBe(shown);
  });
});
