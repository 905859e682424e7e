// The block reference shown in the wire-sheet help panel: what each block does and what its pins
// carry. Pin texts come from the glossary unless a block words a pin its own way.
import { blockType } from './catalogue';
import { kPinGlossary } from './pinGlossary';

export interface PidExample {
  title: string;
  gains: string;
  scenarios: ReadonlyArray<{ name: string; desc: string }>;
  tips: readonly string[];
}

export interface BlockReference {
  desc: string;
  inputs: Readonly<Record<string, string>>;
  outputs: Readonly<Record<string, string>>;
  example?: PidExample;
}

interface Entry {
  desc: string;
  pins?: Readonly<Record<string, string>>;
  example?: PidExample;
}

const kEntries: Readonly<Record<string, Entry>> = {
  NumericPoint: { desc: '매핑한 아날로그 태그의 현재값을 읽어 출력합니다.' },
  BooleanPoint: { desc: '매핑한 디지털 태그의 상태(0 또는 1)를 읽어 출력합니다.' },
  AnalogWritable: { desc: 'in1에 연결된 값을 매핑한 아날로그 출력 태그에 씁니다. 값이 바뀔 때만 씁니다.', pins: { in1: '쓸 값' } },
  DigitalWritable: { desc: 'in1에 연결된 값을 매핑한 디지털 출력 태그에 씁니다 (0이 아니면 1).', pins: { in1: '쓸 상태' } },
  AnalogVirtual: { desc: '가상 아날로그 태그에 값을 저장합니다. 다른 페이지의 로직과 값을 주고받을 때 씁니다.', pins: { in1: '저장할 값' } },
  DigitalVirtual: { desc: '가상 디지털 태그에 상태를 저장합니다.', pins: { in1: '저장할 상태' } },
  Constant: { desc: '설정한 고정값을 출력합니다.' },
  Add: { desc: 'in1 + in2 를 출력합니다.' },
  Subtract: { desc: 'in1 - in2 를 출력합니다.' },
  Multiply: { desc: 'in1 × in2 를 출력합니다.' },
  Divide: { desc: 'in1 ÷ in2 를 출력합니다. in2가 0이면 결과는 0입니다.', pins: { in1: '피제수', in2: '제수' } },
  Average: { desc: '연결된 입력들의 평균을 출력합니다.' },
  Min: { desc: '두 입력 중 작은 값을 출력합니다.' },
  Max: { desc: '두 입력 중 큰 값을 출력합니다.' },
  Abs: { desc: '입력의 절댓값을 출력합니다.' },
  Sqrt: { desc: '입력의 제곱근을 출력합니다. 음수 입력은 0으로 봅니다.' },
  Power: { desc: 'base의 exp 제곱을 출력합니다.' },
  Modulo: { desc: 'in1을 in2로 나눈 나머지를 출력합니다. in2가 0이면 0입니다.' },
  Square: { desc: '입력의 제곱(x²)을 출력합니다.' },
  Sin: { desc: '입력(도 단위)의 사인값을 출력합니다.', pins: { in1: '각도 (°)' } },
  Cos: { desc: '입력(도 단위)의 코사인값을 출력합니다.', pins: { in1: '각도 (°)' } },
  Tan: { desc: '입력(도 단위)의 탄젠트값을 출력합니다. 90°와 270° 부근에서는 0을 냅니다.', pins: { in1: '각도 (°)' } },
  Log10: { desc: '상용로그를 출력합니다. 0 이하의 입력은 0을 냅니다.' },
  Ln: { desc: '자연로그를 출력합니다. 0 이하의 입력은 0을 냅니다.' },
  CalcPoly: { desc: '다항식 a x² + b x + c 의 값을 출력합니다.' },
  EnthCalc: { desc: '건구 온도와 상대 습도로 습공기 엔탈피 h = 1.006 T + (RH / 100)(2501 + 1.86 T) kJ/kg 를 계산합니다.' },
  Calory: { desc: '유량과 입출구 온도차로 열량 Q = 유량 × |ΔT| × 비열 을 계산합니다.' },
  Compare: { desc: '두 값을 비교합니다. A > B 이면 gt, A = B 이면 eq, A < B 이면 lt 가 1입니다.', pins: { in1: '비교값 A', in2: '비교값 B' } },
  AND: { desc: '모든 입력이 참(0이 아닌 값)이면 1을 출력합니다.' },
  OR: { desc: '입력 중 하나라도 참(0이 아닌 값)이면 1을 출력합니다.' },
  NOT: { desc: '입력이 0이면 1, 그렇지 않으면 0을 출력합니다.' },
  XOR: { desc: '두 입력 중 하나만 참일 때 1을 출력합니다.' },
  SR_Latch: { desc: 'set이 1이 되면 출력을 1로 유지하고, reset이 1이 되면 0으로 돌아갑니다. set이 reset보다 우선합니다.' },
  RisingEdge: { desc: '입력이 0에서 1로 바뀐 순간 한 주기 동안 1을 출력합니다.' },
  FallingEdge: { desc: '입력이 1에서 0으로 바뀐 순간 한 주기 동안 1을 출력합니다.' },
  NAND: { desc: 'AND의 반전: 모든 입력이 참(0이 아닌 값)일 때만 0을 출력합니다.' },
  NOR: { desc: 'OR의 반전: 모든 입력이 거짓일 때만 1을 출력합니다.' },
  CLOGC: { desc: '네 입력 중 참인 입력이 기준 개수 이상이면 1을 출력합니다. 기본은 4개 중 2개입니다.' },
  ExtAO: { desc: '외부 제어기 계열과 호환되는 아날로그 출력 블록입니다. 입력을 매핑한 태그에 씁니다.', pins: { in1: '쓸 값' } },
  ExtBO: { desc: '외부 제어기 계열과 호환되는 디지털 출력 블록입니다.', pins: { in1: '쓸 상태' } },
  Timer: { desc: 'enable이 1인 상태로 delay초가 지나면 1을 출력합니다. enable이 0이 되면 바로 0입니다.' },
  Delay: { desc: '입력의 변화를 time초 늦게 출력합니다.', pins: { in1: '지연할 입력' } },
  Select: { desc: 'sel이 0이면 in1, 1이면 in2를 출력합니다.' },
  Switch: { desc: 'cond가 참이면 true 입력을, 거짓이면 false 입력을 출력합니다.' },
  Sequencer: { desc: 'step 번호에 해당하는 단계 출력만 1로 만듭니다. reset이 1이면 모두 0입니다.' },
  Interlock: { desc: '인터록 조건이 모두 해제된 동안만 운전 명령을 통과시킵니다. 조건이 걸린 채 운전 명령이 오면 alarm을 냅니다.' },
  PumpAlternate: { desc: '최대 3대의 펌프를 교대로 운전합니다. trigger로 기동하고 alter가 1이 될 때마다 다음 호기로 넘깁니다. 운전 중인 호기가 고장 나면 다음 호기를 기동합니다.' },
  OnOff: { desc: 'PV가 SP - diff 아래로 내려가면 켜고, SP + diff 위로 올라가면 끕니다. 그 사이에서는 이전 상태를 유지합니다.' },
  LinearSeg: { desc: '(x1, y1)-(x2, y2) 직선 위에서 보간한 값을 출력합니다. 범위 밖에서는 끝값으로 제한합니다.', pins: { in1: '입력 x' } },
  Trigger: { desc: 'cond가 0에서 1로 바뀔 때 value를 잡아 출력하고, cond가 0으로 돌아가면 0으로 돌아갑니다.' },
  Schedule: { desc: '현재 시각이 hour:minute 와 같은 동안 1을 출력합니다. enable이 0이면 0입니다.' },
  PWM: { desc: 'period초 주기 가운데 duty %의 시간 동안 1을 출력합니다.' },
  Accumulator: { desc: 'enable이 1인 동안 매 주기 in1을 더해 나갑니다. reset이 1이면 0으로 만듭니다.', pins: { in1: '더할 값' } },
  SeqOnOff: { desc: '부하에 따라 1단부터 순서대로 단계 출력을 켜고 끕니다. diff는 단계 전환의 히스테리시스입니다.' },
  FeedbackCtrl: { desc: '명령을 출력하고, timeout초 안에 피드백이 명령과 같아지지 않으면 alarm을 냅니다.' },
  Position: { desc: 'target과 current를 비교해 open 또는 close를 출력합니다. 편차가 speed 이내이면 둘 다 끕니다.' },
  Sync: { desc: 'enable이 1인 동안 master 값을 출력하고, 그렇지 않으면 slave의 현재값을 출력합니다.' },
  DutyCycle: { desc: 'enable이 1인 동안 onTime초 켜고 offTime초 끄기를 반복합니다. cycle은 끝낸 주기 수입니다.' },
  PID: {
    desc: 'SP와 PV의 편차로 비례·적분·미분 제어를 합니다. err = SP - PV 이고 CV는 0~100으로 제한됩니다.',
    example: {
      title: '공조기 급기 온도 제어',
      gains: 'Kp=3, Ki=0.3, Kd=0.05',
      scenarios: [
        { name: '냉방 밸브', desc: '급기 온도를 SP, 측정 온도를 PV로 두고 CV를 냉수 밸브 개도에 씁니다. 역동작이 필요하면 100 - CV 를 씁니다.' },
        { name: '정압 제어', desc: '덕트 정압을 PV로 두고 CV를 급기팬 인버터 지령에 씁니다. Kd는 0으로 시작합니다.' },
      ],
      tips: ['먼저 Ki와 Kd를 0으로 두고 Kp만으로 응답을 맞춥니다.', '진동하면 Kp를 줄이고, 편차가 남으면 Ki를 조금씩 올립니다.', '잡음이 많은 입력은 Filter 블록을 거쳐 연결합니다.'],
    },
  },
  PI: { desc: '미분 항이 없는 PI 제어기입니다. CV는 0~100으로 제한됩니다.' },
  Ramp: { desc: '출력을 target 쪽으로 초당 rate만큼씩 움직입니다.' },
  LeadLag: { desc: '입력에 앞섬·지연 보상을 한 값을 출력합니다.', pins: { in1: '보상할 입력' } },
  Ratio: { desc: '입력에 ratio를 곱한 값을 출력합니다.', pins: { in1: '기준값' } },
  Cascade: { desc: '주 제어기의 출력을 종속 제어기의 설정값으로 쓰는 캐스케이드 제어입니다.', pins: { master: '주 제어 설정값', slave: '종속 루프 설정 보정', PV: '종속 루프 현재값' } },
  AutoTune: { desc: 'PV와 CV의 응답으로 PID 이득을 추정합니다.' },
  AHU: { desc: '급기·환기 온도와 설정값으로 공조기의 댐퍼, 밸브, 팬 출력을 만듭니다.' },
  Chiller: { desc: '냉수 온도와 부하로 냉동기 용량과 성적계수를 추정하고 이상을 알립니다.' },
  Boiler: { desc: '온수 온도와 설정값으로 보일러 출력을 만들고 이상을 알립니다.' },
  CoolingTower: { desc: '냉각수 온도와 습구 온도로 냉각탑 팬 속도와 밸브를 제어합니다.' },
  VAV: { desc: '실내 온도와 설정값으로 VAV 댐퍼와 재열을 제어합니다.' },
  HeatExchanger: { desc: '열교환기 양측의 출구 온도를 추정합니다.' },
  FanCoil: { desc: '실내 온도와 설정값으로 팬코일의 팬과 밸브를 제어합니다.' },
  Pump: { desc: '운전 명령과 속도로 펌프 상태와 유량을 나타냅니다.' },
  Damper: { desc: '개도 명령을 받아 피드백을 내고, 벗어나면 알립니다.' },
  Humidifier: { desc: '습도와 설정값으로 가습 밸브를 제어합니다.' },
  Ventilation: { desc: 'CO2 농도와 운전 명령으로 환기팬을 제어합니다.' },
  ExhaustFan: { desc: '운전 명령에 따른 배기팬 상태를 나타냅니다.' },
  SupplyFan: { desc: '운전 명령과 속도로 급기팬 상태와 주파수를 나타냅니다.' },
  FumeHood: { desc: '새시 위치와 면풍속으로 흄후드의 배기·급기를 제어합니다. 면풍속이 0.3~0.7 m/s 를 벗어나면 alarm을 냅니다.' },
  Alter: { desc: '두 호기를 interval초마다 교대로 운전합니다. 운전 중인 호기가 고장 나면 다른 호기로 넘깁니다.' },
  SeqControl: { desc: 'start로 시작해 step_time초마다 다음 단계를 켭니다. stop이면 모든 단계를 끕니다.' },
  SeqInverter: { desc: '부하 33 % 까지는 인버터 1대, 66 % 까지는 2대, 그 이상은 3대를 운전합니다. 주파수는 부하에 비례해 20~60 Hz 입니다.' },
  LightRelay: { desc: '조명 릴레이 명령에 따른 상태를 나타냅니다.' },
  Dimmer: { desc: '조광 명령에 따른 조광 피드백을 나타냅니다.' },
  DemandCtrl: { desc: '현재 전력이 목표 전력을 넘으면 단계적으로 부하 차단 명령을 냅니다.' },
  HighAlarm: { desc: 'PV가 limit보다 크면 alarm을 1로 만듭니다.' },
  LowAlarm: { desc: 'PV가 limit보다 작으면 alarm을 1로 만듭니다.' },
  RangeAlarm: { desc: 'PV가 low~high 범위를 벗어나면 alarm을 1로 만듭니다.' },
  Deadband: { desc: '입력의 변화가 band 이내이면 이전 출력을 유지합니다.', pins: { in1: '입력' } },
  Scale: { desc: '입력 범위 inMin~inMax 를 출력 범위 outMin~outMax 로 선형 변환합니다. 예: 4~20 mA 를 0~100 % 로.', pins: { in1: '변환할 입력' } },
  Filter: { desc: '계수 factor 의 1차 지수 필터로 입력의 잡음을 줄입니다.', pins: { in1: '거를 입력', factor: '필터 계수 (0~1)' } },
  Limiter: { desc: '입력을 min~max 범위로 제한합니다.', pins: { in1: '제한할 입력' } },
  Totalizer: { desc: '입력을 시간에 대해 적산합니다. reset이 1이면 0으로 만듭니다.', pins: { in1: '적산할 입력' } },
  MovingAvg: { desc: '최근 window개 샘플의 이동 평균을 출력합니다.', pins: { in1: '평균할 입력' } },
  AnalogToDigital: { desc: '아날로그 값이 문턱값 이상이면 1을 출력합니다.' },
  DigitalToAnalog: { desc: '디지털 값 0/1 을 아날로그 값 0/1 로 출력합니다.' },
  POUT: { desc: '입력을 min~max 범위에서 0~100 % 로 변환해 출력합니다.' },
  PRMOD: { desc: '(SP - PV) 를 밴드 폭으로 나눈 비례 동작 출력 0~100 % 를 냅니다.' },
  FBCTL: { desc: '명령과 피드백의 차가 불감대 안이면 피드백을, 밖이면 명령을 출력합니다. 차가 불감대의 3배를 넘으면 alarm을 냅니다.' },
  SPAN: { desc: '입력 범위 inLow~inHigh 를 출력 범위 outLow~outHigh 로 선형 변환합니다. 예: 4~20 mA 를 0~100 % 로.', pins: { in1: '변환할 입력' } },
  MUX: { desc: 'sel이 0~3이면 ch0~ch3 중 하나를 출력합니다.' },
  COV: { desc: '입력이 이전 값에서 threshold 이상 움직이면 changed를 1로 만들고 value에 새 값을 냅니다.', pins: { in1: '감시할 입력' } },
  SINCV: { desc: 'up의 상승 에지마다 +1, down의 상승 에지마다 -1 합니다. 출력은 min~max 로 제한됩니다.' },
  Pulse: { desc: 'enable이 1인 동안 period초 주기, duty % 폭의 펄스를 냅니다.' },
  Moment: { desc: 'trigger의 상승 에지 후 duration초 동안 1을 출력합니다.' },
  Encoder: { desc: '네 비트 b0~b3 (b0이 최하위) 를 0~15 의 정수로 묶습니다.' },
  Decoder: { desc: '0~15 의 정수를 네 비트 b0~b3 (b0이 최하위) 로 풉니다.', pins: { in1: '정수 입력 (0~15)' } },
  ExtAI: { desc: 'NumericPoint와 같이 매핑한 아날로그 태그를 읽습니다. 외부 제어기 계열과의 호환용입니다.' },
  ExtBI: { desc: 'BooleanPoint와 같이 매핑한 디지털 태그를 읽습니다. 외부 제어기 계열과의 호환용입니다.' },
  Link: { desc: '입력을 그대로 다음 블록에 넘깁니다. 긴 연결을 나눌 때 씁니다.', pins: { in1: '넘길 입력' } },
};

// The reference of a type, or undefined for the types that have none.
export function blockReference(type: string): BlockReference | undefined {
  const entry = kEntries[type];
  const block = blockType(type);
  if (!entry || !block) return undefined;
  const text = (pin: string) => entry.pins?.[pin] ?? kPinGlossary[pin] ?? pin;
  return {
    desc: entry.desc,
    inputs: Object.fromEntries(block.inputs.map((pin) => [pin, text(pin)])),
    outputs: Object.fromEntries(block.outputs.map((pin) => [pin, text(pin)])),
    ...(entry.example ? { example: entry.example } : {}),
  };
}

export const referenceTypes = (): string[] => Object.keys(kEntries);
