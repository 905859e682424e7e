import { describe, expect, it } from 'vitest';

import { translate } from '../../../../src/i18n/translate';
import { applyEntry, currentText, decimalsOf, settingButtonText, settingDisplay, settingLayout } from '../../../../src/symbols/controls/settingRules';

const ko = (key: string) => translate('ko', key);
const bound = (style: Record<string, unknown> = {}, tags: Record<string, unknown> = { action: 'sp' }) => ({ type: 'SettingButton', tags, style });

describe('apply checks', () => {
  it.each<[string, Record<string, unknown>, string, unknown]>([
    ['no tag', bound({}, {}), '12', '명령을 전송할 대상 태그가 지정되지 않았습니다.\n(컴포넌트 설정에서 명령 태그를 선택해주세요)'],
    ['blank tag', bound({}, { action: '  ' }), '12', '명령을 전송할 대상 태그가 지정되지 않았습니다.\n(컴포넌트 설정에서 명령 태그를 선택해주세요)'],
    ['empty entry', bound(), '', '숫자를 입력해주세요.'],
    ['blank entry', bound(), '   ', '숫자를 입력해주세요.'],
    ['12abc', bound(), '12abc', '올바른 숫자를 입력해주세요.'],
    ['Infinity', bound(), 'Infinity', '올바른 숫자를 입력해주세요.'],
    ['1e999', bound(), '1e999', '올바른 숫자를 입력해주세요.'],
    ['a lone minus', bound(), '-', '올바른 숫자를 입력해주세요.'],
    ['a lone point', bound(), '.', '올바른 숫자를 입력해주세요.'],
    ['45 in 10..30', bound({ min: 10, max: 30 }), '45', { tagId: 'sp', value: 30, text: '30.0' }],
    ['5 in 10..30', bound({ min: 10, max: 30 }), '5', { tagId: 'sp', value: 10, text: '10.0' }],
    ['-5 with min 0', bound({ min: 0 }), '-5', { tagId: 'sp', value: 0, text: '0.0' }],
    ['5 with max 0', bound({ max: 0 }), '5', { tagId: 'sp', value: 0, text: '0.0' }],
    ['limits as texts', bound({ min: '10', max: '30' }), '31', { tagId: 'sp', value: 30, text: '30.0' }],
    ['empty limits are none', bound({ min: '', max: '' }), '-5', { tagId: 'sp', value: -5, text: '-5.0' }],
    ['empty decimals: the number as it is', bound({ decimals: '' }), '12.345', { tagId: 'sp', value: 12.345, text: '12.345' }],
    ['two decimals', bound({ decimals: 2 }), '7', { tagId: 'sp', value: 7, text: '7.00' }],
    ['written as shown', bound(), '12.34', { tagId: 'sp', value: 12.3, text: '12.3' }],
    ['sts when no action', bound({}, { sts: 'st', val: 'v' }), '1', { tagId: 'st', value: 1, text: '1.0' }],
    ['val last', bound({}, { val: 'v' }), '1', { tagId: 'v', value: 1, text: '1.0' }],
  ])('%s', (_name, comp, entry, want) => {
    const result = applyEntry(comp, entry);
    expect('error' in result ? ko(result.error) : result).toEqual(want);
  });
});

describe('display', () => {
  it.each<[string, Record<string, unknown>, unknown, string | undefined, string]>([
    ['one decimal by default with the tag unit', bound(), 21.456, '℃', '21.5 ℃'],
    ['style unit first', bound({ unit: '%' }), 50, '℃', '50.0 %'],
    ['empty decimals', bound({ decimals: '' }), 21.456, undefined, '21.456'],
    ['no decimals', bound({ decimals: 0 }), '21.6', undefined, '22'],
    ['no value: the label', { ...bound(), label: '급기온도' }, undefined, undefined, '급기온도'],
    ['no value: the placeholder', bound(), undefined, undefined, '값 입력...'],
  ])('%s', (_name, comp, val, unit, want) => {
    expect(settingDisplay(comp, val, unit, ko('controls.settingPlaceholder')).text).toBe(want);
  });

  it.each([
    [undefined, 1],
    ['', null],
    [3, 3],
    ['2', 2],
    ['x', 1],
  ])('decimals %j', (decimals, want) => {
    expect(decimalsOf(bound({ decimals }))).toBe(want);
  });

  it('the current value as the dialog shows it', () => {
    expect([currentText(bound(), 22), currentText(bound(), undefined)]).toEqual(['22.0', undefined]);
  });
});

describe('button text and widths', () => {
  it.each<[string, Record<string, unknown>, string]>([
    ['text first', { text: '적용', label: 'x' }, '적용'],
    ['then the label', { label: '온도' }, '온도'],
    ['not the type name', { label: 'SettingButton' }, '설정'],
    ['else the default', {}, '설정'],
  ])('%s', (_name, comp, want) => {
    expect(settingButtonText(comp, ko('controls.settingButton'))).toBe(want);
  });

  it.each<[string, Record<string, unknown>, number, number, string, Partial<ReturnType<typeof settingLayout>>]>([
    // 2 characters x 20 x 0.85 + 16 = 50
    ['auto from the text', { style: { fontSize: 20 } }, 200, 45, '설정', { fontSize: 20, buttonWidth: 50, gap: 6, fieldWidth: 144, cornerRadius: 8 }],
    ['font 0.35 of the height', {}, 160, 40, '설정', { fontSize: 0.35 * 40 }],
    ['at least 40', { style: { fontSize: 10 } }, 160, 45, '설', { buttonWidth: 40 }],
    ['at most 45 % of the width', { style: { fontSize: 20 } }, 100, 45, '설정값적용', { buttonWidth: 45, fieldWidth: 49 }],
    ['ratio 3:1', { style: { layoutRatio: '3:1' } }, 160, 45, '설정', { buttonWidth: 36, fieldWidth: 118 }],
    ['ratio 1:1 with a gap of 10', { style: { layoutRatio: '1:1', buttonGap: 10 } }, 161, 45, '설정', { buttonWidth: 76, gap: 10, fieldWidth: 75 }],
    ['"auto" is the text rule', { style: { layoutRatio: 'auto', fontSize: 10 } }, 160, 45, '설', { buttonWidth: 40 }],
    ['a gap of 0 stays 0', { style: { layoutRatio: '1:1', buttonGap: 0 } }, 100, 45, '설정', { buttonWidth: 46, gap: 0, fieldWidth: 54 }],
    ['low box: corner half the height, font at least 10', {}, 160, 10, '설정', { cornerRadius: 5, fontSize: 10 }],
  ])('%s', (_name, comp, w, h, text, want) => {
    expect(settingLayout(comp, w, h, text)).toMatchObject(want);
  });
});
