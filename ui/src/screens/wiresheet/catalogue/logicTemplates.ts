// Ready-made logic circuits of the palette's library tab. The first four carry absolute block
// positions; the others offsets from the sheet's corner and wires without ids. Every IO block
// leaves its tag empty for the engineer to map.
export interface SheetNode {
  id: string;
  type: string;
  x: number;
  y: number;
  label: string;
  description?: string;
  config?: Record<string, unknown>;
}

export interface SheetWire {
  id: string;
  fromNode: string;
  fromPin: string;
  toNode: string;
  toPin: string;
}

export interface WireSheet {
  nodes: SheetNode[];
  connections: SheetWire[];
}

interface TemplateNode {
  id: string;
  type: string;
  at: [number, number];
  label: string;
  description?: string;
  config?: Record<string, unknown>;
}

interface TemplateWire {
  id?: string;
  fromNode: string;
  fromPin: string;
  toNode: string;
  toPin: string;
}

export interface LogicTemplate {
  id: string;
  name: string;
  category: string;
  icon: string;
  description: string;
  // 'positions': at is x, y; 'offsets': at is offsetX, offsetY from the corner (100, 100).
  form: 'positions' | 'offsets';
  nodes: readonly TemplateNode[];
  wires: readonly TemplateWire[];
}

const io = (id: string, type: string, at: [number, number], label: string, extra: Record<string, unknown> = {}): TemplateNode => ({
  id,
  type,
  at,
  label,
  config: { tagId: '', ...extra },
});
const block = (id: string, type: string, at: [number, number], label: string, config?: Record<string, unknown>): TemplateNode => ({
  id,
  type,
  at,
  label,
  ...(config ? { config } : {}),
});
const note = (id: string, at: [number, number], description: string): TemplateNode => ({ id, type: 'Comment', at, label: '주석', description });
const wire = (from: string, fromPin: string, to: string, toPin: string): TemplateWire => ({ fromNode: from, fromPin, toNode: to, toPin });
// Positioned templates name their wires after the template.
const named = (prefix: string, wires: TemplateWire[]) => wires.map((w, i) => ({ ...w, id: `${prefix}_c${i + 1}` }));

const coVentilation: LogicTemplate = {
  id: 'co_ventilation',
  name: 'CO 자동 환기 로직',
  category: '환기/공조',
  icon: '🌬️',
  description: '주차장 CO 센서 3개의 최댓값이 30 ppm을 넘으면 급기팬과 배기팬을 기동하고 25 ppm 아래로 내려가면 정지합니다.',
  form: 'positions',
  nodes: [
    io('co_s1', 'NumericPoint', [60, 60], 'CO 센서 1', { unit: 'ppm' }),
    io('co_s2', 'NumericPoint', [60, 180], 'CO 센서 2', { unit: 'ppm' }),
    io('co_s3', 'NumericPoint', [60, 300], 'CO 센서 3', { unit: 'ppm' }),
    block('co_max1', 'Max', [300, 100], '최댓값 1'),
    block('co_max2', 'Max', [520, 200], '최댓값 2'),
    block('co_high', 'HighAlarm', [760, 120], '기동 (30 ppm)', { limit: 30 }),
    block('co_low', 'LowAlarm', [760, 280], '정지 (25 ppm)', { limit: 25 }),
    block('co_latch', 'SR_Latch', [1000, 200], '환기 운전'),
    block('co_supply', 'SupplyFan', [1240, 120], '급기팬'),
    block('co_exhaust', 'ExhaustFan', [1240, 300], '배기팬'),
    note('co_note', [60, 440], 'CO 30 ppm 초과 시 급배기팬 기동, 25 ppm 미만에서 정지'),
  ],
  wires: named('co', [
    wire('co_s1', 'out', 'co_max1', 'in1'),
    wire('co_s2', 'out', 'co_max1', 'in2'),
    wire('co_max1', 'out', 'co_max2', 'in1'),
    wire('co_s3', 'out', 'co_max2', 'in2'),
    wire('co_max2', 'out', 'co_high', 'PV'),
    wire('co_max2', 'out', 'co_low', 'PV'),
    wire('co_high', 'alarm', 'co_latch', 'set'),
    wire('co_low', 'alarm', 'co_latch', 'reset'),
    wire('co_latch', 'Q', 'co_supply', 'run_cmd'),
    wire('co_latch', 'Q', 'co_exhaust', 'run_cmd'),
  ]),
};

const chillerStaging: LogicTemplate = {
  id: 'chiller_staging',
  name: '냉동기 대수 제어 로직',
  category: '환기/공조',
  icon: '❄️',
  description: '냉방 부하가 20 %를 넘으면 1호기, 60 %를 넘으면 2호기 냉동기와 냉수펌프를 지연 후 기동합니다.',
  form: 'positions',
  nodes: [
    io('cs_load', 'NumericPoint', [60, 200], '냉방 부하 (%)', { unit: '%' }),
    block('cs_k20', 'Constant', [60, 60], '1단 기준 20 %', { value: 20 }),
    block('cs_k60', 'Constant', [60, 340], '2단 기준 60 %', { value: 60 }),
    block('cs_cmp1', 'Compare', [300, 80], '1단 비교'),
    block('cs_cmp2', 'Compare', [300, 300], '2단 비교'),
    block('cs_dly1', 'Delay', [540, 80], '1단 지연', { time: 60 }),
    block('cs_dly2', 'Delay', [540, 300], '2단 지연', { time: 300 }),
    io('cs_ch1', 'DigitalWritable', [780, 40], '냉동기 1 기동'),
    io('cs_p1', 'DigitalWritable', [780, 150], '냉수펌프 1 기동'),
    io('cs_ch2', 'DigitalWritable', [780, 260], '냉동기 2 기동'),
    io('cs_p2', 'DigitalWritable', [780, 370], '냉수펌프 2 기동'),
    note('cs_note', [60, 480], '부하 20 % 초과: 1호기, 60 % 초과: 2호기 (각 단 지연 후 기동)'),
  ],
  wires: named('cs', [
    wire('cs_load', 'out', 'cs_cmp1', 'in1'),
    wire('cs_k20', 'out', 'cs_cmp1', 'in2'),
    wire('cs_load', 'out', 'cs_cmp2', 'in1'),
    wire('cs_k60', 'out', 'cs_cmp2', 'in2'),
    wire('cs_cmp1', 'gt', 'cs_dly1', 'in1'),
    wire('cs_cmp2', 'gt', 'cs_dly2', 'in1'),
    wire('cs_dly1', 'out', 'cs_ch1', 'in1'),
    wire('cs_dly1', 'out', 'cs_p1', 'in1'),
    wire('cs_dly2', 'out', 'cs_ch2', 'in1'),
    wire('cs_dly2', 'out', 'cs_p2', 'in1'),
  ]),
};

// A PID loop on a filtered measurement, limited, interlocked and written to one output, with
// its high and low alarms. The two PID templates share this shape.
function pidLoop(p: {
  prefix: string;
  pv: string;
  sp: number;
  gains: [number, number, number];
  interlock: string;
  output: string;
  high: number;
  low: number;
}): { nodes: TemplateNode[]; wires: TemplateWire[] } {
  const id = (s: string) => `${p.prefix}_${s}`;
  const nodes = [
    io(id('pv'), 'NumericPoint', [60, 200], p.pv, { unit: '°C' }),
    block(id('filter'), 'Filter', [300, 200], '입력 필터', { factor: 0.3 }),
    block(id('sp'), 'Constant', [300, 40], '설정값', { value: p.sp }),
    block(id('kp'), 'Constant', [300, 340], 'Kp', { value: p.gains[0] }),
    block(id('ki'), 'Constant', [300, 440], 'Ki', { value: p.gains[1] }),
    block(id('kd'), 'Constant', [300, 540], 'Kd', { value: p.gains[2] }),
    block(id('pid'), 'PID', [560, 200], 'PID 제어'),
    block(id('limit'), 'Limiter', [800, 200], '출력 제한', { min: 0, max: 100 }),
    io(id('run'), 'BooleanPoint', [560, 460], p.interlock),
    block(id('not'), 'NOT', [800, 460], '정지 시 잠금'),
    block(id('lock'), 'Interlock', [1040, 260], '인터록'),
    io(id('out'), 'AnalogWritable', [1280, 260], p.output),
    block(id('high'), 'HighAlarm', [560, 620], `고온 경보 (${p.high})`, { limit: p.high }),
    block(id('low'), 'LowAlarm', [560, 760], `저온 경보 (${p.low})`, { limit: p.low }),
  ];
  const wires = [
    wire(id('pv'), 'out', id('filter'), 'in1'),
    wire(id('filter'), 'out', id('pid'), 'PV'),
    wire(id('sp'), 'out', id('pid'), 'SP'),
    wire(id('kp'), 'out', id('pid'), 'Kp'),
    wire(id('ki'), 'out', id('pid'), 'Ki'),
    wire(id('kd'), 'out', id('pid'), 'Kd'),
    wire(id('pid'), 'CV', id('limit'), 'in1'),
    wire(id('limit'), 'out', id('lock'), 'run'),
    wire(id('run'), 'out', id('not'), 'in1'),
    wire(id('not'), 'out', id('lock'), 'lock1'),
    wire(id('lock'), 'out', id('out'), 'in1'),
    wire(id('filter'), 'out', id('high'), 'PV'),
    wire(id('filter'), 'out', id('low'), 'PV'),
  ];
  return { nodes, wires };
}

const ahuLoop = pidLoop({ prefix: 'ad', pv: '급기 온도', sp: 24, gains: [2, 0.5, 0.1], interlock: '급기팬 운전 상태', output: '댐퍼 개도', high: 30, low: 16 });
const ahuDamperPid: LogicTemplate = {
  id: 'ahu_damper_pid',
  name: '공조기 댐퍼 PID 제어',
  category: '환기/공조',
  icon: '🎛️',
  description: '급기 온도를 필터링해 설정 24 °C로 PID 제어하고, 급기팬이 정지하면 댐퍼 출력을 잠급니다. 고온 30 °C, 저온 16 °C 경보를 냅니다.',
  form: 'positions',
  nodes: [
    ...ahuLoop.nodes,
    io('ad_alarm', 'DigitalWritable', [800, 620], '고온 경보 출력'),
    note('ad_note', [60, 900], '급기 온도 PID → 0~100 % 제한 → 팬 정지 시 인터록 → 댐퍼'),
  ],
  wires: named('ad', [...ahuLoop.wires, wire('ad_high', 'alarm', 'ad_alarm', 'in1')]),
};

const dhwLoop = pidLoop({ prefix: 'dt', pv: '급탕 공급 온도', sp: 55, gains: [3, 0.3, 0.05], interlock: '급탕 순환펌프 상태', output: 'TCV 밸브 개도', high: 70, low: 45 });
const dhwTcvPid: LogicTemplate = {
  id: 'dhw_tcv_pid',
  name: '급탕 TCV 밸브 PID 제어',
  category: '환기/공조',
  icon: '🔥',
  description: '급탕 공급 온도를 55 °C로 유지하도록 온도 조절 밸브(TCV)를 PID 제어합니다. 순환펌프가 멈추면 밸브를 잠그고, 경보 한계는 상수 블록에서 바꿉니다.',
  form: 'positions',
  nodes: [
    ...dhwLoop.nodes,
    block('dt_khigh', 'Constant', [300, 660], '고온 한계', { value: 70 }),
    block('dt_klow', 'Constant', [300, 800], '저온 한계', { value: 45 }),
    io('dt_halarm', 'DigitalWritable', [800, 620], '고온 경보 출력'),
    io('dt_lalarm', 'DigitalWritable', [800, 760], '저온 경보 출력'),
    note('dt_note', [60, 940], '급탕 55 °C 유지: 필터 → PID → 제한 → 펌프 인터록 → TCV'),
  ],
  wires: named('dt', [
    ...dhwLoop.wires,
    wire('dt_khigh', 'out', 'dt_high', 'limit'),
    wire('dt_klow', 'out', 'dt_low', 'limit'),
    wire('dt_high', 'alarm', 'dt_halarm', 'in1'),
    wire('dt_low', 'alarm', 'dt_lalarm', 'in1'),
  ]),
};

// Pumps started after a delay once the run request is on, then alternated on a period; each
// command also needs the run request.
function pumpAlternation(count: 2 | 3): { nodes: TemplateNode[]; wires: TemplateWire[] } {
  const pumps = Array.from({ length: count }, (_, i) => i + 1);
  const nodes: TemplateNode[] = [
    io('run', 'BooleanPoint', [0, 120], '운전 요청'),
    block('start_delay', 'Timer', [240, 40], '초기 기동 지연', { delay: 10 }),
    block('alter_period', 'Pulse', [240, 220], '교대 주기', { period: 86400, duty: 1 }),
    block('alternate', 'PumpAlternate', [480, 100], '펌프 교대운전'),
    ...pumps.map((k) => io(`status${k}`, 'BooleanPoint', [240, 320 + 100 * k], `${k}호기 운전 상태`)),
    ...pumps.map((k) => block(`permit${k}`, 'AND', [740, 20 + 130 * k], `${k}호기 운전 허가`)),
    ...pumps.map((k) => io(`cmd${k}`, 'DigitalWritable', [980, 20 + 130 * k], `${k}호기 기동 명령`)),
    note('note', [0, 420 + 100 * count], `운전 요청 후 지연 기동, 주기마다 ${count}대 교대 (운전 요청이 꺼지면 모두 정지)`),
  ];
  const wires: TemplateWire[] = [
    wire('run', 'out', 'start_delay', 'enable'),
    wire('start_delay', 'out', 'alternate', 'trigger'),
    wire('start_delay', 'out', 'alter_period', 'enable'),
    wire('alter_period', 'out', 'alternate', 'alter'),
    ...pumps.map((k) => wire(`status${k}`, 'out', 'alternate', `p${k}_status`)),
    ...pumps.flatMap((k) => [
      wire('alternate', `p${k}_cmd`, `permit${k}`, 'in1'),
      wire('run', 'out', `permit${k}`, 'in2'),
      wire(`permit${k}`, 'out', `cmd${k}`, 'in1'),
    ]),
  ];
  return { nodes, wires };
}

const pump3 = pumpAlternation(3);
const pump2 = pumpAlternation(2);

export const kLogicTemplates: readonly LogicTemplate[] = [
  coVentilation,
  chillerStaging,
  ahuDamperPid,
  dhwTcvPid,
  {
    id: 'pump3_initial_alter',
    name: '펌프 3대 초기기동+교대',
    category: '펌프/모터',
    icon: '🔄',
    description: '운전 요청 후 지연 기동하고 주기마다 3대의 펌프를 교대 운전합니다. 운전 중인 호기가 멈추면 다음 호기로 넘깁니다.',
    form: 'offsets',
    ...pump3,
  },
  {
    id: 'pump2_initial_alter',
    name: '펌프 2대 초기기동+교대',
    category: '펌프/모터',
    icon: '🔄',
    description: '운전 요청 후 지연 기동하고 주기마다 2대의 펌프를 교대 운전합니다.',
    form: 'offsets',
    ...pump2,
  },
  {
    id: 'interlock_start',
    name: '인터록 기동',
    category: '안전/인터록',
    icon: '🔒',
    description: '비상정지와 과부하 조건이 모두 해제된 경우에만 기동 명령을 내보내고, 조건이 걸린 채 요청되면 경보를 냅니다.',
    form: 'offsets',
    nodes: [
      io('run', 'BooleanPoint', [0, 0], '기동 요청'),
      io('estop', 'BooleanPoint', [0, 110], '비상정지'),
      io('overload', 'BooleanPoint', [0, 220], '과부하'),
      block('lock', 'Interlock', [260, 80], '인터록'),
      io('cmd', 'DigitalWritable', [520, 40], '기동 명령'),
      io('alarm', 'DigitalWritable', [520, 180], '인터록 경보'),
    ],
    wires: [
      wire('run', 'out', 'lock', 'run'),
      wire('estop', 'out', 'lock', 'lock1'),
      wire('overload', 'out', 'lock', 'lock2'),
      wire('lock', 'out', 'cmd', 'in1'),
      wire('lock', 'alarm', 'alarm', 'in1'),
    ],
  },
  {
    id: 'alarm_buzzer_moment',
    name: '경보 부저 (자동 복구)',
    category: '알람/경보',
    icon: '🔔',
    description: '경보가 발생하면 부저를 정해진 시간 동안만 울리고 자동으로 끕니다.',
    form: 'offsets',
    nodes: [
      io('alarm', 'BooleanPoint', [0, 0], '경보 입력'),
      block('duration', 'Constant', [0, 120], '부저 시간 (초)', { value: 10 }),
      block('moment', 'Moment', [260, 40], '순간 접점'),
      io('buzzer', 'DigitalWritable', [520, 40], '부저'),
    ],
    wires: [wire('alarm', 'out', 'moment', 'trigger'), wire('duration', 'out', 'moment', 'duration'), wire('moment', 'out', 'buzzer', 'in1')],
  },
  {
    id: 'alarm_buzzer_multi_or',
    name: '다중 경보 부저 (OR 조합)',
    category: '알람/경보',
    icon: '🚨',
    description: '세 경보 중 하나라도 발생하면 부저를 울립니다.',
    form: 'offsets',
    nodes: [
      io('alarm1', 'BooleanPoint', [0, 0], '경보 1'),
      io('alarm2', 'BooleanPoint', [0, 110], '경보 2'),
      io('alarm3', 'BooleanPoint', [0, 220], '경보 3'),
      block('or1', 'OR', [260, 40], 'OR 1'),
      block('or2', 'OR', [500, 120], 'OR 2'),
      io('buzzer', 'DigitalWritable', [740, 120], '부저'),
    ],
    wires: [
      wire('alarm1', 'out', 'or1', 'in1'),
      wire('alarm2', 'out', 'or1', 'in2'),
      wire('or1', 'out', 'or2', 'in1'),
      wire('alarm3', 'out', 'or2', 'in2'),
      wire('or2', 'out', 'buzzer', 'in1'),
    ],
  },
  {
    id: 'analog_high_alarm_variable',
    name: '가변 설정 고온 경보',
    category: '알람/경보',
    icon: '⚠️',
    description: '온도가 설정값 이상이면 경보를 냅니다. 설정값은 태그로 바꿀 수 있습니다.',
    form: 'offsets',
    nodes: [
      io('temp', 'NumericPoint', [0, 0], '온도', { unit: '°C' }),
      io('setpoint', 'NumericPoint', [0, 120], '경보 설정값', { unit: '°C' }),
      block('compare', 'Compare', [260, 40], '비교'),
      block('or', 'OR', [500, 40], '이상 (≥)'),
      io('alarm', 'DigitalWritable', [740, 40], '고온 경보'),
    ],
    wires: [
      wire('temp', 'out', 'compare', 'in1'),
      wire('setpoint', 'out', 'compare', 'in2'),
      wire('compare', 'gt', 'or', 'in1'),
      wire('compare', 'eq', 'or', 'in2'),
      wire('or', 'out', 'alarm', 'in1'),
    ],
  },
];

// The sheet a template puts on the canvas: offsets placed from (100, 100), wires without ids
// named "tmpl_c_" + now + "_" + index.
export function templateSheet(template: LogicTemplate, now: number): WireSheet {
  const base = template.form === 'offsets' ? 100 : 0;
  return {
    nodes: template.nodes.map((n) => ({
      id: n.id,
      type: n.type,
      x: base + n.at[0],
      y: base + n.at[1],
      label: n.label,
      ...(n.description !== undefined ? { description: n.description } : {}),
      ...(n.config ? { config: { ...n.config } } : {}),
    })),
    connections: template.wires.map((w, i) => ({
      id: w.id ?? `tmpl_c_${now}_${i}`,
      fromNode: w.fromNode,
      fromPin: w.fromPin,
      toNode: w.toNode,
      toPin: w.toPin,
    })),
  };
}

// The card's count line.
export const templateCounts = (template: LogicTemplate) => ({ blocks: template.nodes.length, wires: template.wires.length });
