// The style tab's sections by family, row by row. Sections with a widget of their own (frames,
// markers, dashboard options) are named by `widget`; the others are lists of plain fields.
import type { ComponentRecord } from '../../../canvas/model';
import { hasRole } from '../../../canvas/symbol';
import { keyed, opts, type FieldOption, type FieldSpec } from './fieldSpec';
import {
  isImageType,
  isNativeType,
  isNavButton,
  isPipeType,
  isPumpType,
  isBasicShape,
  isButtonType,
  colouredLamps,
  isColouredLamp,
  isLampType,
  isLineType,
  isSensorType,
  isSwitchType,
  isTextType,
  isWaterTank,
  isEquipmentType,
} from './typeGroups';

export type StyleWidget = 'native' | 'minimap' | 'changeImage' | 'statusIndicator';

export interface StyleSection {
  id: string;
  widget?: StyleWidget;
  fields?: FieldSpec[];
}

const isArc = (t: string) => hasRole(t, 'arcShape');
const isCasing = (t: string) => hasRole(t, 'casing');
const kTextFonts = opts('Inter', 'SF Pro', 'Roboto', 'Noto Sans KR', '맑은 고딕', 'Apple SD 고딕', '굴림', '궁서', '나눔고딕', 'Monospace');
const kLabelFonts = opts('맑은 고딕', 'Noto Sans KR', '스포카 한 산스', 'Arial', 'Roboto Mono', 'Courier New', 'Georgia', 'Times New Roman');
const kWeights = opts(300, 400, 500, 600, 700, 900);
const kRatios = opts('auto', '9:1', '8:2', '7:3', '6:4', '5:5', '4:6', '3:7', '2:8', '1:9');
export const kSettingUnits: readonly string[] = [
  '', '°C', '°F', '%', '%RH', 'bar', 'kPa', 'MPa', 'Pa', 'psi', 'mmH2O', 'L/min', 'L/s', 'm³/h', 'm³', 'kW', 'kWh', 'MW', 'MWh', 'W',
  'Hz', 'A', 'V', 'kVA', 'rpm', 'mm', 'm', 'ppm', 's', 'h',
];
const kLineStyles = keyed('props.lineType', 'solid', 'dashed', 'longDash', 'dotted', 'dashDot', 'dashDotDot');
const kPipeSizes: FieldOption[] = [
  { value: 6, key: 'props.pipeSize.6' },
  ...opts(8, 10, 14, 20, 28, 36),
  { value: 40, key: 'props.pipeSize.40' },
];

const f = (id: string, path: string, kind: FieldSpec['kind'], more: Partial<FieldSpec> = {}): FieldSpec => ({ id, path, kind, ...more });
const num = (id: string, path: string, min: number, max: number, def?: number, step = 1, more: Partial<FieldSpec> = {}) =>
  f(id, path, 'number', { min, max, def, step, ...more });

const isText = isTextType;
const isButton = isButtonType;
const isCard = (t: string) => t === 'DashboardCard';

function textDefaultSize(type: string): number {
  if (type === 'PageTitle') return 32;
  if (type === 'DashboardTitle') return 36;
  return 14;
}

function animationOptions(type: string): string[] | null {
  if (type === 'Arrow') return ['none', 'guidance', 'emphasis', 'interaction', 'trail', 'drawing'];
  if (isPipeType(type)) return ['none', 'flow'];
  if (isBasicShape(type)) return ['none', 'borderRing', 'blink'];
  if (isEquipmentType(type)) return ['none', 'spin', 'blink', 'flow'];
  return null;
}

export function styleSections(c: ComponentRecord): StyleSection[] {
  const type = c.type;
  const out: StyleSection[] = [];
  const add = (id: string, fields: FieldSpec[]) => {
    if (fields.length > 0) out.push({ id, fields });
  };

  if (isNativeType(type)) return [{ id: 'native', widget: 'native' }];
  if (isCard(type)) {
    add('card', [
      f('locked', 'locked', 'check'),
      f('useHeader', 'style.useHeader', 'check', { def: true }),
      f('cardTitle', 'label', 'text'),
      f('titleColor', 'style.titleColor', 'color', { def: '#000000' }),
      num('titleSize', 'style.titleFontSize', 8, 72, 16),
      f('titleAlign', 'style.titleAlign', 'select', { options: keyed('props.align', 'left', 'center', 'right'), def: 'left' }),
      f('cardBackground', 'style.backgroundColor', 'color', { def: '#1e293b', transparent: true, also: ['color'] }),
      f('cardBorder', 'style.strokeColor', 'color', { def: '#334155', noLine: 'style.strokeWidth' }),
      num('cardBorderWidth', 'style.strokeWidth', 0, 10, 1),
      num('cardRadius', 'style.cornerRadius', 0, 50, 8),
    ]);
  }
  if (type === 'BuildingMinimap') out.push({ id: 'minimap', widget: 'minimap' });
  if (type === 'ChangeImage') out.push({ id: 'changeImage', widget: 'changeImage' });
  if (type === 'StatusIndicator') out.push({ id: 'statusIndicator', widget: 'statusIndicator' });

  const captioned = isText(type) || isButton(type) || isNavButton(type) || hasRole(type, 'captionedMachine');
  if (captioned && !isNavButton(type)) {
    add('caption', [f(isButton(type) ? 'buttonText' : 'labelText', 'text', 'text', { also: ['label'] })]);
  }
  if (type === 'Button' || type === 'Button3D' || type === 'ScheduleButton') {
    add('button', [
      f('background', 'style.backgroundColor', 'color', { def: '#3b82f6' }),
      num('bgOpacity', 'style.bgOpacity', 0, 1, 1, 0.05),
      f('borderColor', 'style.strokeColor', 'color', { def: '#334155' }),
      num('borderWidth', 'style.strokeWidth', 0, 20, 0),
      f('useAnimation', 'style.useAnimation', 'check'),
    ]);
  }
  if (type === 'SettingButton') {
    add('settingButton', [
      f('buttonBackground', 'style.backgroundColor', 'color', { def: '#3b82f6' }),
      f('borderColor', 'style.strokeColor', 'color', { def: '#334155' }),
      num('borderWidth', 'style.strokeWidth', 0, 20, 0),
      f('min', 'style.min', 'number', { numeric: { emptyDrops: true }, placeholderKey: 'props.noLimit' }),
      f('max', 'style.max', 'number', { numeric: { emptyDrops: true }, placeholderKey: 'props.noLimit' }),
      f('useKeypad', 'style.useKeypad', 'check'),
      f('layoutRatio', 'style.layoutRatio', 'select', { options: kRatios, def: 'auto' }),
      f('settingUnit', 'style.unit', 'select', { options: opts(...kSettingUnits) }),
      f('settingDecimals', 'style.decimals', 'select', { options: [{ value: '', key: 'props.auto' }, ...opts(0, 1, 2, 3, 4)] }),
      num('buttonGap', 'style.buttonGap', 0, 50, undefined, 1, { placeholderKey: 'props.gapPlaceholder' }),
    ]);
  }
  if (captioned) {
    const fields = [f('textColor', 'style.textColor', 'color', { def: '#000000' }), num('fontSize', 'style.fontSize', 1, 400, textDefaultSize(type))];
    // Symbols draw their own lettering; only their text symbol takes a family.
    if (isText(type) || isButton(type) || isNavButton(type)) fields.push(f('fontFamily', 'style.fontFamily', 'select', { options: [{ value: '', key: 'props.globalFont' }, ...kTextFonts] }));
    add('text', fields);
  }
  if (type === 'OutdoorResetChart') add('chart', [num('chartFontSize', 'style.fontSize', 6, 72, 12)]);
  if (isColouredLamp(type)) add('lampColour', [f('lampColour', 'type', 'select', { options: colouredLamps().map((value) => ({ value, key: `props.lamp.${value}` })) })]);
  if (isSwitchType(type) || ['Valve', 'TCV', 'Pump', 'Motor'].includes(type)) add('label', [f('label', 'label', 'text')]);

  const noCommon = isLineType(type) || isPipeType(type) || isBasicShape(type) || isText(type) || type === 'BuildingMinimap';
  if (!noCommon) {
    const fields: FieldSpec[] = [];
    if (isImageType(type)) fields.push(f('enableZoomOnClick', 'style.enableZoomOnClick', 'check'));
    if (!isCard(type) && type !== 'Table') fields.push(f('flipX', 'flipX', 'check'), f('flipY', 'flipY', 'check'));
    fields.push(
      f('showLabel', 'showLabel', 'check'),
      num('labelFontSize', 'style.labelFontSize', 6, 72, 12),
      f('labelColor', 'style.labelColor', 'color', { def: '#ffffff' }),
      f('labelFontFamily', 'style.labelFontFamily', 'select', { options: [{ value: '', key: 'props.defaultFont' }, ...kLabelFonts] }),
      f('labelFontWeight', 'style.labelFontWeight', 'select', { options: kWeights, def: 500 }),
    );
    add('common', fields);
  }
  if (type === 'BoosterPump' || type === 'BoosterPumpDetailed') {
    add('booster', [f('pumpColor', 'color', 'color', { reset: '#3b82f6', def: '#3b82f6' }), f('pumpCount', 'pumpCount', 'select', { options: opts(1, 2, 3), def: 3 })]);
  } else if (isPumpType(type)) add('pump', [f('pumpColor', 'color', 'color', { reset: '#3b82f6', def: '#3b82f6' })]);
  if (type === 'NavButtonDark') add('navBorder', [f('borderColor', 'style.strokeColor', 'color', { def: '#334155' }), num('borderWidth', 'style.strokeWidth', 0, 20, 0)]);
  if (isSensorType(type) || isWaterTank(type)) {
    const def = type === 'WaterTank' ? 24 : type === 'DuctTempSensor' ? 18 : 16;
    add('value', [num('valueFontSize', 'style.fontSize', 8, 100, def), f('valueColor', 'style.textColor', 'color', { def: '#3b82f6' })]);
  }
  const filled = isBasicShape(type) || isArc(type) || isCard(type) || type === 'Table';
  if (filled && !isCard(type)) {
    const fields = [f('fillColor', 'style.backgroundColor', 'color', { def: '#3b82f6', also: ['color'], transparent: true })];
    if (type === 'Table') fields.push(num('tableOpacity', 'style.bgOpacity', 0, 1, 1, 0.05));
    add('fill', fields);
  }
  const boundImage = typeof c.tags?.sts === 'string' && c.tags.sts !== '' ? true : typeof c.tags?.val === 'string' && c.tags.val !== '';
  if (type === 'Image' && !boundImage) add('opacity', [num('opacity', 'style.opacity', 0.1, 1, 1, 0.05)]);
  const stroked = isLineType(type) || isBasicShape(type) || isCard(type) || type === 'Table' || type === 'ValueBox' || isButton(type) || type === 'Part' || isCasing(type);
  if (stroked && !isCard(type)) {
    const arrow = type === 'Arrow';
    const table = type === 'Table';
    const fields = [
      f(arrow ? 'arrowColor' : 'strokeColor', 'style.strokeColor', 'color', { def: table ? '#64748b' : '#334155' }),
      num(arrow ? 'arrowSize' : 'strokeWidth', 'style.strokeWidth', 0, 50, table ? 1 : 6),
    ];
    if (type === 'ShapeRect') fields.push(num('cornerRadius', 'style.cornerRadius', 0, 200, 0));
    fields.push(f('lineType', 'style.lineType', 'select', { options: kLineStyles, def: 'solid' }));
    add('stroke', fields);
  }
  if (isPipeType(type)) {
    add('pipe', [
      f('pipeColor', 'style.strokeColor', 'color', { def: '#94a3b8' }),
      f('pipeSize', 'style.pipeSize', 'select', { options: kPipeSizes, def: 6 }),
    ]);
  }
  if (type === 'Arrow') {
    add('arrow', [
      f('arrowHeadSize', 'style.arrowHeadSize', 'select', { options: keyed('props.headSize', 'small', 'medium', 'large'), def: 'medium' }),
      f('arrowHeadStyle', 'style.arrowHeadStyle', 'select', { options: keyed('props.headStyle', 'filled', 'open', 'diamond'), def: 'filled' }),
      f('doubleArrow', 'style.doubleArrow', 'check'),
    ]);
  }
  if (isBasicShape(type) || isArc(type) || isCard(type)) {
    add('gradient', [
      f('useGradient', 'style.useGradient', 'check'),
      f('gradientStart', 'style.gradientStart', 'color', { def: '#3b82f6' }),
      f('gradientEnd', 'style.gradientEnd', 'color', { def: '#ef4444' }),
    ]);
  }
  if (type === 'WaterReservoirAB' || type === 'WaterTank3D') {
    add('tank', [
      f('tankMode', 'tankMode', 'select', { options: keyed('props.tankMode', 'dual', 'single'), def: 'single' }),
      f('showLevelLabel', 'showLevelLabel', 'check', { def: true }),
      num('levelFontSize', 'levelFontSize', 6, 100, 16),
      f('levelTextColor', 'levelTextColor', 'color', { def: '#ffffff' }),
    ]);
  }
  if (isNavButton(type)) {
    add('nav', [
      f('navIcon', 'variant', 'select', { options: keyed('props.navIcon', 'none', 'default', 'alarm', 'energy', 'trend', 'schedule', 'settings', 'logic'), def: 'default' }),
      f('background', 'style.backgroundColor', 'color', { def: '#1e293b' }),
      f('targetPage', 'targetPage', 'page'),
      f('navCaption', 'text', 'text', { placeholderKey: 'props.navCaptionPlaceholder' }),
      f('textAlign', 'style.textAlign', 'select', { options: keyed('props.align', 'left', 'center', 'right'), def: 'center' }),
    ]);
  }
  if (isLampType(type)) {
    const modes = type === 'LampLED' ? ['default', 'blink'] : ['default', 'blink', 'fade', 'color'];
    const fields = [f('lampMode', 'style.lampMode', 'select', { options: keyed('props.lampMode', ...modes), def: 'default' })];
    if (type === 'Lamp' || type === 'LampLED') fields.push(f('onColor', 'color', 'color', { def: '#22c55e' }), f('lampBlink', 'animations.type', 'select', { options: keyed('props.anim', 'none', 'blink'), def: 'none' }));
    add('lamp', fields);
  }
  const animations = animationOptions(type);
  if (animations) {
    const fields = [f('animationType', 'animations.type', 'select', { options: keyed('props.anim', ...animations), def: 'none' })];
    if (type === 'Arrow') fields.push(num('animationSpeed', 'animations.speed', 0.1, 10, 1, 0.1));
    if (isPipeType(type)) fields.push(f('flowDirection', 'animations.flowDirection', 'select', { options: keyed('props.flow', 'forward', 'reverse'), def: 'forward' }));
    add('animation', fields);
  }
  return out;
}
