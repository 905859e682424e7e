import { describe, expect, it } from 'vitest';

import { buttonLook, hoverFillOf, navButtonLook, pressedTransform, scheduleLook } from '../../../../src/symbols/controls/buttonLooks';
import { emergencyStopLook, isOn, pushButtonLook, rockerLook, switchLampLook, switchPanelLook, toggleLook } from '../../../../src/symbols/controls/switchLooks';

const names: Record<string, string> = { T1: '1층 공조기' };
const tagName = (id: string) => names[id];

describe('ScheduleButton', () => {
  it.each<[string, Record<string, unknown>, string]>([
    ['the bound tag name', { tags: { sts: 'T1' } }, '📅 1층 공조기'],
    ['action before sts', { tags: { action: 'T9', sts: 'T1' } }, '📅 T9'],
    ['val when alone', { tags: { val: 'T1' } }, '📅 1층 공조기'],
    ['its own text', { text: '주간 운전' }, '📅 주간 운전'],
    ['not the default "스케줄"', { text: '스케줄' }, '📅'],
    ['not the type name', { text: 'ScheduleButton' }, '📅'],
    ['nothing', {}, '📅'],
  ])('%s', (_name, comp, want) => {
    expect(scheduleLook(comp, 60, 60, tagName).text).toBe(want);
  });

  it.each([
    [{}, 60, 19.2, '#059669', '#05966914'],
    [{ style: { fontSize: 12, backgroundColor: '#ff0000' } }, 60, 12, '#ff0000', '#ff000014'],
    [{ fill: 'red' }, 20, 10, 'red', 'rgba(5, 150, 105, 0.08)'],
  ])('font, colour and hover of %j', (comp, h, font, colour, hover) => {
    const look = scheduleLook(comp, h, 60, tagName);
    expect([look.fontSize, look.colour, look.hoverFill]).toEqual([font, colour, hover]);
  });

  it('the hover alpha only for six hex digits', () => {
    expect([hoverFillOf('#abc'), hoverFillOf('#AABBCC')]).toEqual(['rgba(5, 150, 105, 0.08)', '#AABBCC14']);
  });
});

describe('NavButtonDark', () => {
  const dark = { background: '#1e293b', border: '#475569', textColor: '#cbd5e1', gradient: undefined };
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ['logic: blue gradient and 📦', { variant: 'logic' }, { icon: '📦', gradient: ['#2563eb', '#4f46e5'], border: '#3b82f6', textColor: '#ffffff' }],
    ['default', { variant: 'default' }, { icon: '📄', ...dark }],
    ['an unknown variant is default', { variant: 'fancy' }, { icon: '📄', ...dark }],
    ['no variant is default', {}, { icon: '📄', ...dark }],
    ['none: no icon', { variant: 'none' }, { icon: undefined, ...dark }],
    ['alarm', { variant: 'alarm' }, { icon: '🔔', ...dark }],
    ['energy', { variant: 'energy' }, { icon: '⚡' }],
    ['trend', { variant: 'trend' }, { icon: '📈' }],
    ['schedule', { variant: 'schedule' }, { icon: '📅' }],
    ['settings', { variant: 'settings' }, { icon: '⚙️' }],
    ['the colour override replaces the background', { variant: 'logic', style: { backgroundColor: '#111111' } }, { background: '#111111', gradient: undefined }],
    ['caption and text defaults', {}, { caption: '페이지', fontSize: 12, fontWeight: 'bold', align: 'left' }],
    ['caption and text settings', { label: '알람', style: { labelFontSize: 14, labelFontWeight: 500, textAlign: 'center' } }, { caption: '알람', fontSize: 14, fontWeight: '500', align: 'center' }],
  ])('%s', (_name, comp, want) => {
    expect(navButtonLook(comp, '페이지')).toMatchObject(want);
  });
});

describe('Button', () => {
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ['defaults', {}, { fill: '#3b82f6', opacity: 1, strokeWidth: 1, text: 'Button', textColor: '#ffffff', fontSize: 14, cornerRadius: 4.8 }],
    ['text before label', { text: '기동', label: 'x' }, { text: '기동' }],
    ['label', { label: '정지' }, { text: '정지' }],
    ['style', { fill: '#222222', style: { bgOpacity: 0.5, strokeColor: '#fff', strokeWidth: 0, fontSize: 18, textColor: '#000' } }, { fill: '#222222', opacity: 0.5, stroke: '#fff', strokeWidth: 0, fontSize: 18, textColor: '#000' }],
    ['background colour before fill', { fill: '#222222', style: { backgroundColor: '#333333' } }, { fill: '#333333' }],
  ])('%s', (_name, comp, want) => {
    expect(buttonLook(comp, 100, 40)).toMatchObject(want);
  });

  it('pressed: 96 % and moved by 2 % of the size', () => {
    expect(pressedTransform(true, 100, 40)).toMatchObject({ scale: 0.96, dx: 2, dy: 0.8 });
    expect(pressedTransform(false, 100, 40)).toMatchObject({ scale: 1, dx: 0, dy: 0, shadowOpacity: 0.35 });
  });
});

describe('switch looks', () => {
  it.each([
    [1, true],
    ['2', true],
    [0, false],
    [-1, false],
    ['on', false],
    [undefined, false],
  ])('%j is on: %s', (val, want) => {
    expect(isOn(val)).toBe(want);
  });

  it('ToggleSwitch', () => {
    expect(toggleLook(true, 40)).toEqual({ track: '#10b981', knob: '#059669', knobAtRight: true, text: 'ON', fontSize: 13 });
    expect(toggleLook(false, 20)).toEqual({ track: '#334155', knob: '#0f172a', knobAtRight: false, text: 'OFF', fontSize: 9 });
  });

  it('push buttons, stop, rocker, lamp, panel', () => {
    expect(pushButtonLook('green', false)).toEqual({ cap: '#059669', pressed: false, shadow: { colour: '#047857', offset: 2 } });
    expect(pushButtonLook('red', true)).toEqual({ cap: '#ef4444', pressed: true });
    expect(emergencyStopLook(false)).toMatchObject({ cap: '#b91c1c', shadow: { colour: '#000000', offset: 3 }, inner: '#ef4444', innerOpacity: 0.3 });
    expect(emergencyStopLook(true)).toMatchObject({ cap: '#ef4444', pressed: true, inner: '#fca5a5' });
    expect([rockerLook(true), rockerLook(false)]).toEqual([{ rocker: '#ef4444', atTop: true }, { rocker: '#334155', atTop: false }]);
    expect(switchLampLook(true, 50)).toEqual({ lamp: '#10b981', outline: '#047857', leverRaise: 12, radius: 15 });
    expect(switchLampLook(false, 50).leverRaise).toBe(0);
    expect(switchPanelLook(false)).toEqual({ fill: '#f8fafc', edge: '#cbd5e1', text: 'OFF' });
  });
});
