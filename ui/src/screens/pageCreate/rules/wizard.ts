// The smart wizard: what a template offers (system halves, a second unit, optional equipment) and
// the page derived from it with the chosen options.
import { iconForName } from './pageIcons';
import { withoutSgx } from './templateEntries';
import type { PageComponent, TemplateObject } from './types';

export interface WizardTemplate {
  id: string;
  name: string;
  icon: string;
  components: PageComponent[];
}

export function wizardTemplates(templates: readonly unknown[]): WizardTemplate[] {
  const list: WizardTemplate[] = [];
  for (const template of templates) {
    if (template === null || typeof template !== 'object' || Array.isArray(template)) continue;
    const object = template as TemplateObject;
    const filename = typeof object.filename === 'string' ? object.filename : '';
    const name = withoutSgx(filename);
    list.push({
      id: 'dyn_' + filename,
      name,
      icon: iconForName(name, true),
      components: Array.isArray(object.components) ? (object.components as PageComponent[]) : [],
    });
  }
  return list.sort((a, b) => a.name.localeCompare(b.name));
}

export type SystemType = 'heating_hotwater' | 'ahu' | 'chiller' | 'generic';

// Words that mark the two halves of each system, and the option texts (dictionary keys).
const kSystems: Record<Exclude<SystemType, 'generic'>, { a: string[]; b: string[]; aKey: string; bKey: string }> = {
  heating_hotwater: { a: ['난방'], b: ['급탕'], aKey: 'wizard.sys.heating', bKey: 'wizard.sys.hotwater' },
  ahu: { a: ['급기', '외기', '외조'], b: ['배기'], aKey: 'wizard.sys.supply', bKey: 'wizard.sys.exhaust' },
  chiller: { a: ['냉동'], b: ['냉각'], aKey: 'wizard.sys.chiller', bKey: 'wizard.sys.tower' },
};

const kCooling = ['냉수', '냉방'];
const kHeating = ['온수', '난방'];
const kHumidifier = ['가습'];
const kPump = ['펌프'];

function holdsAny(text: string, words: readonly string[]): boolean {
  return words.some((word) => text.includes(word));
}

export function systemTypeOf(name: string): SystemType {
  if (holdsAny(name, ['난방', '급탕'])) return 'heating_hotwater';
  if (holdsAny(name, ['공조', '급기', '배기', '외조'])) return 'ahu';
  if (holdsAny(name, ['냉동', '냉각'])) return 'chiller';
  return 'generic';
}

export function systemOptionKeys(type: SystemType): { aKey: string; bKey: string } | null {
  return type === 'generic' ? null : { aKey: kSystems[type].aKey, bKey: kSystems[type].bKey };
}

function str(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export function componentText(component: PageComponent): string {
  return (str(component.text) || str(component.customText) || str(component.name)).toLowerCase();
}

// "2호기", "펌프2", "P-2-A" name a second unit; "20" and "1호기" do not.
export function marksSecondUnit(text: string): boolean {
  return holdsAny(text, ['2호', '2번', '2대']) || text.endsWith('2') || /\D2\D/.test(text);
}

export interface Analysis {
  type: SystemType;
  hasSecondUnit: boolean;
  hasA: boolean;
  hasB: boolean;
  cooling: boolean;
  heating: boolean;
  humidifier: boolean;
  pump: boolean;
  // The A and B switches appear only when both halves are present.
  showsAB: boolean;
  defaultName: string;
}

export function analyse(template: WizardTemplate): Analysis {
  const type = systemTypeOf(template.name);
  const texts = template.components.map(componentText);
  const any = (words: readonly string[]) => texts.some((text) => holdsAny(text, words));
  const system = type === 'generic' ? null : kSystems[type];
  const hasA = system !== null && any(system.a);
  const hasB = system !== null && any(system.b);
  return {
    type,
    hasSecondUnit: texts.some(marksSecondUnit),
    hasA,
    hasB,
    cooling: any(kCooling),
    heating: any(kHeating),
    humidifier: any(kHumidifier),
    pump: any(kPump),
    showsAB: hasA && hasB,
    defaultName: template.name + '_자동생성',
  };
}

export interface WizardOptions {
  systemA: boolean;
  systemB: boolean;
  units: 1 | 2;
  mirrorX: boolean;
  mirrorY: boolean;
  cooling: boolean;
  heating: boolean;
  humidifier: boolean;
  pump: boolean;
}

export const kDefaultWizardOptions: WizardOptions = {
  systemA: true,
  systemB: true,
  units: 2,
  mirrorX: false,
  mirrorY: false,
  cooling: true,
  heating: true,
  humidifier: true,
  pump: true,
};

function num(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

export interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

export function boundingBox(components: readonly PageComponent[]): Box {
  if (components.length === 0) return { left: 0, top: 0, right: 800, bottom: 600 };
  let box = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
  for (const c of components) {
    const x = num(c.x);
    const y = num(c.y);
    box = {
      left: Math.min(box.left, x),
      top: Math.min(box.top, y),
      right: Math.max(box.right, x + num(c.width)),
      bottom: Math.max(box.bottom, y + num(c.height)),
    };
  }
  return box;
}

// Layout of the two halves: system B above, system A below this line, right of kSplitX.
const kSplitX = 300;
const kUpperBelowY = 450;
const kMoveDownWithoutA = 100;
const kMoveUpWithoutB = 150;
// Pipes of the second unit lie right of this line.
const kSecondUnitPipeX = 1100;

const kImageConversions: ReadonlyArray<readonly [string, string]> = [
  ['cooling_tower_isometric', 'CoolingTower2D'],
  ['absorption-chiller', 'AbsorptionChiller2D'],
];

function dropped(component: PageComponent, text: string, analysis: Analysis, options: WizardOptions): boolean {
  if (options.units === 1 && analysis.hasSecondUnit) {
    if (marksSecondUnit(text)) return true;
    if (str(component.type).includes('Pipe') && num(component.x) > kSecondUnitPipeX) return true;
  }
  if (!options.cooling && holdsAny(text, kCooling)) return true;
  if (!options.heating && holdsAny(text, kHeating)) return true;
  if (!options.humidifier && holdsAny(text, kHumidifier)) return true;
  if (!options.pump && holdsAny(text, kPump)) return true;
  if (analysis.showsAB && analysis.type !== 'generic') {
    const system = kSystems[analysis.type];
    if (!options.systemA && holdsAny(text, system.a)) return true;
    if (!options.systemB && holdsAny(text, system.b)) return true;
  }
  return false;
}

// The components of the new page; null where the halves' layout drops one.
function placed(component: PageComponent, text: string, analysis: Analysis, options: WizardOptions): PageComponent | null {
  const copy = structuredClone(component);
  if (!analysis.showsAB || (analysis.type !== 'heating_hotwater' && analysis.type !== 'ahu')) return copy;
  const x = num(copy.x);
  if (x >= kSplitX) {
    const upper = num(copy.y) < kUpperBelowY;
    if (upper && !options.systemB) return null;
    if (!upper && !options.systemA) return null;
    if (options.systemB && !options.systemA) copy.y = num(copy.y) + kMoveDownWithoutA;
    if (!options.systemB && options.systemA) copy.y = num(copy.y) - kMoveUpWithoutB;
  } else if (analysis.type === 'ahu' && !options.systemA && text.includes('외기')) {
    return null;
  }
  return copy;
}

export function generateComponents(template: WizardTemplate, options: WizardOptions): PageComponent[] {
  const analysis = analyse(template);
  const box = boundingBox(template.components);
  const out: PageComponent[] = [];
  for (const component of template.components) {
    const text = componentText(component);
    if (dropped(component, text, analysis, options)) continue;
    const copy = placed(component, text, analysis, options);
    if (!copy) continue;
    if (options.mirrorX) copy.x = box.right - (num(copy.x) - box.left) - num(copy.width);
    if (options.mirrorY) copy.y = box.bottom - (num(copy.y) - box.top) - num(copy.height);
    if (copy.type === 'Image') {
      const src = str(copy.src);
      const conversion = kImageConversions.find(([mark]) => src.includes(mark));
      if (conversion) {
        copy.type = conversion[1];
        delete copy.src;
      }
    }
    out.push(copy);
  }
  return out;
}
