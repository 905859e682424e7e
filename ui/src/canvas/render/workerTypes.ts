// Which components the render worker draws in monitoring mode, and so the main canvas leaves out.
type Rec = Record<string, unknown>;

// The main canvas's own list of what it leaves to the worker.
const kLeftToWorker = new Set([
  'Arrow',
  'PipeH',
  'PipeV',
  'PipeElbowTR',
  'PipeElbowTL',
  'PipeElbowBR',
  'PipeElbowBL',
  'PipeTeeDown',
  'PipeTeeUp',
  'PipeTeeRight',
  'PipeTeeLeft',
  'PipeCross',
  'PipeReducer',
  'PipeBridge',
  'Table',
  'ValueBox',
  'Text',
  'SymbolText',
  'Title',
  'Label',
  'ShapePath',
  'SymbolShape',
  'ShapeRect',
  'RoundRect',
  'Line',
  'ShapeCircle',
  'ShapeEllipse',
  'DashboardCard',
]);

function styleOf(component: Rec): Rec {
  return component.style !== null && typeof component.style === 'object' ? (component.style as Rec) : {};
}

// An SVG picture: a worker cannot decode one into a bitmap, so the main canvas keeps it.
export function isSvgSource(src: unknown): boolean {
  if (typeof src !== 'string') return false;
  const s = src.trim().toLowerCase();
  return s.startsWith('data:image/svg') || /\.svg(?:[?#]|$)/.test(s);
}

// A plain image: no animation and no zoom on click.
export function isPlainImage(component: Rec): boolean {
  const type = component.type;
  if (type !== 'Image' && type !== 'UrlImage') return false;
  if (isSvgSource(component.src ?? component.image)) return false;
  const anim = (component.animations as Rec | null | undefined)?.type;
  const animated = anim !== undefined && anim !== null && anim !== '' && anim !== 'none';
  return !animated && !styleOf(component).enableZoomOnClick;
}

// Only what the main canvas leaves out goes to the worker: a type drawn by both (the lamp, the
// routed and legacy pipes, "Rect", "Circle") would show twice.
export function drawnByWorker(component: Rec): boolean {
  const type = typeof component.type === 'string' ? component.type : '';
  return kLeftToWorker.has(type) || isPlainImage(component);
}

export function boundTagOf(component: Rec): string | undefined {
  const tags = component.tags as Rec | null | undefined;
  for (const role of ['sts', 'val']) {
    const id = tags?.[role];
    if (typeof id === 'string' && id.trim() !== '') return id;
  }
  return undefined;
}

// What the overlay cannot show as the main canvas does: a component hidden or dimmed by a tag
// condition, a Text shown only while its tag runs, or one drawn at its own opacity.
export function needsMainCanvas(component: Rec): boolean {
  const style = styleOf(component);
  const tags = component.tags as Rec | null | undefined;
  const bound = (role: string) => typeof tags?.[role] === 'string' && (tags[role] as string).trim() !== '';
  if ((style.conditionType === 'hide' || style.conditionType === 'disable') && bound('disableCondition')) return true;
  if ((component.type === 'Text' || component.type === 'SymbolText') && style.useAdvancedVisibility === true && bound('sts')) return true;
  const opacity = typeof style.opacity === 'number' ? style.opacity : typeof style.opacity === 'string' && style.opacity.trim() !== '' ? Number(style.opacity) : 1;
  return opacity !== 1;
}
