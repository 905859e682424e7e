// Central-plant and equipment pages: chillers with cooling towers, the HVAC overview, the water
// tanks, and the supply and exhaust fans.
import { Page, kAccent, kInk, kMuted, kReturn, kSupply } from './templateKit.mjs';

const kChilled = '#22d3ee';
const kCondenser = '#a3e635';

function header(p, title, subtitle) {
  p.text(40, 30, 1000, 50, title, { size: 32, weight: 'bold' });
  p.text(40, 82, 1000, 30, subtitle, { size: 16, colour: kMuted });
}

const caption = (p, x, y, text, width = 180) => p.text(x, y, width, 24, text, { size: 15, colour: kInk, align: 'center' });

const kPlantReadings = [
  ['냉수 공급 헤더 온도', '℃'],
  ['냉수 환수 헤더 온도', '℃'],
  ['냉수 총 유량', 'm³/h'],
  ['냉수 헤더 차압', 'kPa'],
  ['냉각수 공급 헤더 온도', '℃'],
  ['냉각수 환수 헤더 온도', '℃'],
  ['냉각수 총 유량', 'm³/h'],
  ['냉각수 압력', 'kPa'],
  ['외기 온도', '℃'],
  ['외기 습도', '%'],
  ['외기 습구 온도', '℃'],
  ['운전 대수', '대'],
  ['총 냉동 능력', 'RT'],
  ['가스 사용량', 'm³/h'],
  ['전력 사용량', 'kW'],
  ['종합 COP', ''],
];

// Two absorption chillers under two cooling towers: condenser water up to the towers, chilled
// water out to the building, each loop with its flow meter, readings and alarm lamp.
function chillerPlant() {
  const p = new Page();
  header(p, '냉동기 / 냉각탑', '흡수식 냉동기 2대 · 냉각탑 2대 · 냉각수 / 냉수 계통');
  for (let i = 0; i < 2; i += 1) {
    const ox = 120 + i * 820;
    const n = i + 1;
    p.image('Chillers/cooling_tower_isometric.svg', ox + 100, 130, 260, 220);
    caption(p, ox + 140, 355, `냉각탑 CT-${n}`);
    p.image('Chillers/absorption-chiller.svg', ox + 60, 560, 340, 240);
    caption(p, ox + 140, 805, `흡수식 냉동기 R-${n}`);
    // condenser water: chiller up to the tower and back
    p.pipeV(ox + 60, 380, 180, kCondenser);
    p.pipeV(ox + 380, 380, 180, kCondenser);
    p.pipeH(ox + 60, 380, 100, kCondenser);
    p.pipeH(ox + 300, 380, 100, kCondenser);
    p.add('ElectroMagFlow', ox - 20, 440, 60, 60, { label: `냉각수 유량 ${n}` });
    // chilled water: out to the right, back below
    p.pipeH(ox + 400, 620, 260, kChilled);
    p.pipeH(ox + 400, 740, 260, kReturn);
    p.pipeV(ox + 640, 620, 140, kChilled);
    p.add('ElectroMagFlow', ox + 480, 540, 60, 60, { label: `냉수 유량 ${n}` });
    p.add('RedLamp', ox + 420, 140, 50, 50, { label: `R-${n} 이상` });
    p.add('RedLamp', ox + 420, 210, 50, 50, { label: `CT-${n} 이상` });
    p.text(ox + 480, 150, 120, 24, '냉동기 이상', { size: 14, colour: kMuted });
    p.text(ox + 480, 220, 120, 24, '냉각탑 이상', { size: 14, colour: kMuted });
    // condenser side on the left of the chiller, chilled side in a row under its pipes
    const readings = [
      ['냉각수 입구', '℃', 420, ox - 110],
      ['냉각수 출구', '℃', 490, ox - 110],
      ['냉각수 유량', 'm³/h', 560, ox - 110],
      ['냉수 공급', '℃', 765, ox + 420],
      ['냉수 환수', '℃', 765, ox + 545],
      ['냉수 유량', 'm³/h', 765, ox + 670],
    ];
    readings.forEach(([text, unit, y, x]) => {
      p.text(x, y, 120, 24, text, { size: 14, colour: kMuted });
      p.value(x, y + 26, 120, 34, unit, { size: 16, label: `${text} ${n}` });
    });
  }
  p.arrow(1790, 620, 100, { colour: kChilled });
  p.arrow(1790, 740, 100, { reverse: true, colour: kReturn });
  for (let c = 0; c < 4; c += 1) p.readings(p.count + 8, 60 + c * 460, 890, kPlantReadings.slice(c * 4, c * 4 + 4), { width: 420 });
  return { folder: 'mechanic-page', file: '냉동기냉각탑.sgx', name: '냉동기/냉각탑', components: p.done(94, '냉동기냉각탑') };
}

function hvacOverview() {
  const p = new Page();
  p.add('PageTitle', 60, 40, 1800, 80, { own: { text: '냉난방 공조 시스템' } });
  p.card(60, 160, 860, 420, '냉동기 / 냉각탑');
  p.card(980, 160, 880, 420, '열교환기');
  p.card(60, 620, 1800, 400, '순환펌프');
  p.add('CoolingTower', 120, 240, 160, 160, { label: '냉각탑 CT-1' });
  p.add('CoolingTower', 320, 240, 160, 160, { label: '냉각탑 CT-2' });
  p.add('Chiller', 530, 240, 170, 200, { label: '냉동기 R-1' });
  p.add('Chiller', 720, 240, 170, 200, { label: '냉동기 R-2' });
  p.add('HeatExchangerLP', 1300, 220, 240, 300, { label: '열교환기 HX-1' });
  ['냉수 펌프', '냉각수 펌프', '난방 순환펌프'].forEach((label, i) => p.add('Pump', 300 + i * 500, 700, 140, 260, { label, showLabel: true }));
  return {
    folder: 'mechanic-page',
    file: '냉난방 공조 시스템.sgx',
    name: '냉난방 공조 시스템',
    description: '냉동기, 냉각탑, 열교환기와 순환펌프로 이루어진 냉난방 공조 계통 개요',
    category: 'HVAC',
    components: p.done(12, '냉난방 공조 시스템'),
  };
}

function waterTanks() {
  const p = new Page();
  header(p, '수조 설비', '저수조 · 가압 급수펌프');
  p.add('WaterTank3D', 100, 180, 800, 540, { label: '저수조' });
  caption(p, 400, 735, '저수조 TK-1');
  p.add('BoosterPump', 1000, 240, 320, 190, { label: '가압펌프 BP-1' });
  p.add('BoosterPump', 1000, 540, 320, 190, { label: '가압펌프 BP-2' });
  caption(p, 1070, 440, '가압펌프 BP-1');
  caption(p, 1070, 740, '가압펌프 BP-2');
  p.add('RedLamp', 1420, 250, 70, 70, { label: '저수위 경보' });
  p.text(1510, 272, 200, 28, '저수위 경보', { size: 18 });
  p.text(1420, 380, 300, 28, '운전 / 수위 상태', { size: 18, colour: kMuted });
  ['BP-1 운전', 'BP-2 운전', '만수위', '감수위'].forEach((label, i) => p.add('LampLED', 1420, 430 + i * 90, 60, 60, { label, showLabel: true, style: { lampShape: 'led' } }));
  return { folder: 'mechanic-page', file: '수조설비.sgx', name: '수조설비', components: p.done(15, '수조설비') };
}

// Supply, exhaust and induction fans in three cards, their switches beside them and a schedule table.
function supplyExhaust() {
  const p = new Page();
  header(p, '급기 / 배기 설비', '급기팬 · 배기팬 · 유인팬');
  p.card(40, 130, 900, 440, '급기');
  p.card(980, 130, 900, 440, '배기');
  p.card(40, 610, 1840, 420, '유인팬 / 운전 스케줄');
  for (let i = 0; i < 2; i += 1) {
    const x = 80 + i * 430;
    p.add('VentSupplyFan', x, 180, 280, 160, { label: `급기팬 SF-${i + 1}` });
    p.add('Switch', x, 360, 100, 70, { label: `SF-${i + 1} 운전` });
    p.add('SelectorSwitch', x + 140, 365, 60, 60, { label: `SF-${i + 1} 자동/수동` });
    p.text(x + 210, 382, 120, 26, '자동 / 수동', { size: 14, colour: kMuted });
  }
  for (let i = 0; i < 2; i += 1) {
    const x = 1020 + i * 430;
    p.add('VentExhaustFan', x, 180, 280, 160, { label: `배기팬 EF-${i + 1}` });
    p.add('Switch', x, 360, 100, 70, { label: `EF-${i + 1} 운전` });
    p.add('SelectorSwitch', x + 140, 365, 60, 60, { label: `EF-${i + 1} 자동/수동` });
    p.text(x + 210, 382, 120, 26, '자동 / 수동', { size: 14, colour: kMuted });
  }
  p.add('ExhaustFan', 1020, 455, 110, 75, { label: '주방 배기팬', showLabel: true });
  p.add('ExhaustFan', 1450, 455, 110, 75, { label: '화장실 배기팬', showLabel: true });
  p.text(80, 960, 600, 26, '유인팬 8대 · 지하 주차장 환기', { size: 15, colour: kMuted });
  for (let i = 0; i < 8; i += 1) {
    const x = 80 + i * 130;
    p.add('InductionFan', x, 680, 120, 60, { label: `유인팬 IF-${i + 1}`, showLabel: true });
    p.add('Switch', x + 10, 790, 100, 80, { label: `IF-${i + 1} 운전` });
  }
  const rows = [
    ['구분', '시작', '종료'],
    ['급기팬', '07:00', '20:00'],
    ['배기팬', '07:00', '21:00'],
    ['유인팬', '06:30', '22:00'],
  ];
  const cells = {};
  rows.forEach((r, ri) => r.forEach((value, ci) => (cells[`${ri}_${ci}`] = { value })));
  p.add('Table', 1140, 680, 680, 240, { style: { strokeColor: '#64748b' }, own: { config: { rows: rows.length, cols: 3, template: 'steel', headerRow: true, cells } } });
  return { folder: 'mechanic-page', file: '급기&배기.sgx', name: '급기&배기', components: p.done(41, '급기&배기') };
}

export function equipmentTemplates() {
  return [supplyExhaust(), chillerPlant(), hvacOverview(), waterTanks()];
}
