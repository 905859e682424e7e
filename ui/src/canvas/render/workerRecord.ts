// The flat record the page sends the render worker for each component it draws, and what the
// page maps it with.
export interface WorkerAnim {
  type: unknown;
  color: unknown;
  onState: unknown;
  onValue: unknown;
}

export interface WorkerInput {
  type: string;
  x: unknown;
  y: unknown;
  width: unknown;
  height: unknown;
  radius: unknown;
  rx: unknown;
  ry: unknown;
  fill: unknown;
  color: unknown;
  bgColor: unknown;
  stroke: unknown;
  borderColor: unknown;
  strokeWidth: unknown;
  borderWidth: unknown;
  rotation: unknown;
  onColor: unknown;
  offColor: unknown;
  tagSts: string | undefined;
  tagVal: string | undefined;
  anim: WorkerAnim | null;
  label: string;
  textAlign: unknown;
  fontSize: unknown;
  textColor: unknown;
  fontFamily: unknown;
  fontWeight: unknown;
  decimals: unknown;
  unit: unknown;
  dash: unknown;
  opacity: unknown;
  cornerRadius: unknown;
  useHeader: unknown;
  src: unknown;
  data: unknown;
  shapeType: unknown;
  config: unknown;
  arrowHeadSize: unknown;
  arrowHeadStyle: unknown;
  doubleArrow: unknown;
  flowDirection: unknown;
  points: unknown;
  pipeSize: number;
  pipePathData: string;
}

export interface MappingContext {
  substitute: (tagId: string) => string;
  theme: unknown;
  tagUnit?: (tagId: string) => string | undefined;
}
