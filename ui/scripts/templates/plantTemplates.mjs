// Water-side pages: heat-exchanger stations feeding a distribution header whose branches serve the
// building's zones (hot water, heating), drawn with supply red above and return blue below.
import { Page, kInk, kMuted, kReturn, kSupply } from './templateKit.mjs';

const kStationWidth = 560;

function header(p, title, subtitle) {
  p.text(40, 30, 1000, 50, title, { size: 32, weight: 'bold' });
  p.text(40, 82, 1000, 30, subtitle, { size: 16, colour: kMuted });
}

const caption = (p, x, y, text, width = 140) => p.text(x, y, width, 24, text, { size: 15, colour: kInk, align: 'center' });

// Primary side (left) through the control valve into the exchanger; secondary side out to the
// header on the right, its return through the circulation pump when there is one.
function station(p, ox, oy, { name, pump, lamp, arrows }) {
  caption(p, ox, oy - 120, name, kStationWidth);
  p.pipeH(ox, oy, 100, kSupply);
  p.add('TCV', ox + 100, oy - 80, 60, 100, { label: `${name} TCV` });
  caption(p, ox + 70, oy + 30, '온도조절밸브', 120);
  p.pipeH(ox + 160, oy, 80, kSupply);
  p.pipeH(ox, oy + 140, 240, kReturn);
  p.add('Hex', ox + 240, oy - 20, 100, 180, { label: `${name} 열교환기` });
  p.pipeH(ox + 340, oy, 220, kSupply);
  p.add('Sensor', ox + 470, oy - 100, 40, 100, { label: `${name} 공급 온도` });
  if (pump) {
    p.pipeH(ox + 340, oy + 140, 40, kReturn);
    p.add('MultistagePump', ox + 380, oy + 100, 160, 100, { label: `${name} 순환펌프` });
    p.pipeH(ox + 540, oy + 140, 20, kReturn);
    caption(p, ox + 390, oy + 205, '순환펌프', 140);
  } else {
    p.pipeH(ox + 340, oy + 140, 220, kReturn);
    p.add('Sensor', ox + 400, oy + 160, 40, 100, { label: `${name} 환수 온도` });
  }
  p.add('ToggleSwitch', ox + 240, oy + 230, 80, 40, { label: `${name} 운전` });
  caption(p, ox + 210, oy + 275, '운전 / 정지', 140);
  if (lamp) p.add('Lamp', ox + 350, oy + 225, 36, 54, { label: `${name} 운전 표시`, style: { lampShape: 'dome' } });
  if (arrows) {
    p.arrow(ox + 10, oy - 30, 80, { colour: kSupply });
    p.arrow(ox + 10, oy + 170, 80, { reverse: true, colour: kReturn });
  }
}

// A branch off the distribution header: supply and return drops, the zone's sensor and switch.
function branch(p, x, top, zone, arrows) {
  p.pipeV(x, top, 160, kSupply);
  p.pipeV(x + 40, top + 40, 120, kReturn);
  p.add('Sensor', x + 70, top + 40, 30, 80, { label: `${zone} 공급 온도` });
  p.text(x - 20, top + 170, 120, 24, zone, { size: 15, align: 'center' });
  p.add('ToggleSwitch', x, top + 200, 80, 40, { label: `${zone} 밸브` });
  if (arrows) p.arrow(x - 35, top + 40, 80, { vertical: true, colour: kSupply });
}

// The distribution header across the lower band and as many branches as the page's count allows;
// what is left goes to legend lines.
function distribution(p, target, { zones, arrows, top = 720 }) {
  p.pipeH(60, top, 1800, kSupply);
  p.pipeH(60, top + 40, 1800, kReturn);
  p.text(60, top - 36, 300, 26, '공급 헤더 / 환수 헤더', { size: 16, colour: kMuted });
  const unit = arrows ? 6 : 5;
  const legend = [
    ['— 공급 (적색)', kSupply],
    ['— 환수 (청색)', kReturn],
    ['온도 단위 ℃', kMuted],
    ['밸브 개도 단위 %', kMuted],
    ['스위치: 운전 / 정지', kMuted],
  ];
  const count = Math.floor((target - p.count) / unit);
  const pitch = Math.min(150, 1700 / Math.max(1, count));
  for (let i = 0; i < count && p.count + unit <= target; i += 1) branch(p, 100 + i * pitch, top + 20, zones[i % zones.length] + (i >= zones.length ? `-${Math.floor(i / zones.length) + 1}` : ''), arrows);
  let line = 0;
  while (p.count < target) {
    if (line >= legend.length) throw new Error('distribution: not enough legend lines');
    const [text, colour] = legend[line];
    p.text(60 + line * 230, 1040, 220, 24, text, { size: 14, colour });
    line += 1;
  }
}

const kHotWaterZones = ['저층부', '중층부', '고층부', '주방', '세탁실', '사우나', '객실동', '상가'];
const kHeatingZones = ['1층', '2층', '3층', '4층', '5층', '6층', '7층', '8층', '9층', '10층', '11층', '12층'];

function hotWater() {
  const p = new Page();
  header(p, '급탕 설비', '열교환기 2대 · 온도조절밸브 · 급탕 공급 / 환수');
  station(p, 200, 300, { name: '급탕 열교환기 1', arrows: true });
  station(p, 1000, 300, { name: '급탕 열교환기 2', arrows: true });
  distribution(p, 75, { zones: kHotWaterZones, arrows: true });
  return { folder: 'mechanic-page', file: '급탕.sgx', name: '급탕', components: p.done(75, '급탕') };
}

function heating(count, lamp, file) {
  const p = new Page();
  header(p, '난방 / 급탕 설비', '난방 열교환기 2대 · 급탕 열교환기 · 순환펌프');
  station(p, 60, 300, { name: '난방 열교환기 1', pump: true, lamp });
  station(p, 660, 300, { name: '난방 열교환기 2', pump: true, lamp });
  station(p, 1260, 300, { name: '급탕 열교환기', pump: true, lamp });
  p.image('Sensors/pressure_gauge.svg', 1300, 100, 60, 60);
  p.image('Sensors/pressure_gauge.svg', 1370, 100, 60, 60);
  p.text(1440, 118, 200, 24, '공급 / 환수 압력', { size: 14, colour: kMuted });
  distribution(p, count, { zones: kHeatingZones, arrows: false });
  return { folder: 'mechanic-page', file, name: '난방/급탕', components: p.done(count, file) };
}

function singleLoop(file, name, title, { pump, settings }) {
  const p = new Page();
  header(p, title, pump ? '단일 계통 · 열교환기 · 순환펌프' : '단일 계통 · 열교환기 · 설정');
  station(p, 400, 300, { name, pump, arrows: !pump });
  if (settings) {
    ['급탕 온도 설정', '환수 온도 설정'].forEach((text, i) =>
      p.add('SettingButton', 1200, 220 + i * 70, 240, 50, { label: text, own: { text: '설정' }, style: { backgroundColor: '#3b82f6' } }),
    );
  }
  distribution(p, 73, { zones: pump ? kHeatingZones : kHotWaterZones, arrows: !pump });
  return { folder: 'mechanic-page', file, name, components: p.done(73, file) };
}

export function plantTemplates() {
  return [
    hotWater(),
    heating(105, false, '난방.sgx'),
    heating(106, true, '난방급탕.sgx'),
    singleLoop('단일급탕.sgx', '급탕1', '급탕 설비 (단일 계통)', { pump: false, settings: true }),
    singleLoop('단일난방.sgx', '난방1', '난방 설비 (단일 계통)', { pump: true, settings: false }),
  ];
}
