// Air-handling pages: the air-handling unit, its detailed page and the outdoor-air unit. Two decks
// (return above, supply below) drawn left (outdoor side) to right (rooms), readings at the right.
import { Page, kAccent, kInk, kMuted } from './templateKit.mjs';

const kAhuReadings = [
  ['외기 온도', '℃'],
  ['외기 습도', '%'],
  ['환기 온도', '℃'],
  ['환기 습도', '%'],
  ['급기 온도', '℃'],
  ['급기 습도', '%'],
  ['급기 설정 온도', '℃'],
  ['온수밸브 개도', '%'],
  ['가습밸브 개도', '%'],
  ['외기댐퍼 개도', '%'],
  ['혼합댐퍼 개도', '%'],
  ['배기댐퍼 개도', '%'],
  ['급기팬 주파수', 'Hz'],
  ['환기팬 주파수', 'Hz'],
  ['필터 차압', 'Pa'],
  ['급기 정압', 'Pa'],
  ['CO2 농도', 'ppm'],
  ['운전 시간', 'h'],
  ['급기 풍량', 'm³/h'],
  ['환기 풍량', 'm³/h'],
  ['실내 온도', '℃'],
  ['실내 습도', '%'],
];

const caption = (p, x, y, text, width = 160) => p.text(x, y, width, 26, text, { size: 16, colour: kInk, align: 'center' });

// The casing outline of a deck: library casing pieces along its top and bottom.
function casing(p, x, y, width, height, pieces) {
  const step = width / pieces;
  for (let i = 0; i < pieces; i += 1) {
    p.image('HVAC/Casing2D.svg', x + i * step, y - 30, step, 30);
    p.image('HVAC/Casing2D.svg', x + i * step, y + height, step, 30);
  }
}

function supplyDeck(p, { coil, supplyFan }) {
  const y = 420;
  p.add('Damper2D', 130, y, 100, 420, { label: '외기댐퍼' });
  caption(p, 100, y + 475, '외기댐퍼');
  p.add('Filter2D', 270, y - 10, 150, 440, { label: '필터' });
  caption(p, 265, y + 475, '필터');
  let x = 460;
  if (coil) {
    p.add('HotWaterCoil2D', x, y, 110, 420, { label: '온수코일' });
    caption(p, x - 25, y + 475, '온수코일');
    x += 160;
  }
  p.add('Humidifier2D', x, y, 110, 420, { label: '가습기' });
  caption(p, x - 25, y + 475, '가습기');
  const fanX = x + 170;
  p.add(supplyFan, fanX, y + 90, 280, 250, { label: '급기팬' });
  caption(p, fanX + 60, y + 345, '급기팬');
  p.add('StartStopButton', fanX + 60, y + 375, 160, 60, { label: '급기팬 기동/정지' });
  return fanX + 300;
}

function returnDeck(p, end, { returnFan, fanName = '환기팬' }) {
  p.add('Damper2D', 130, 150, 70, 200, { label: '배기댐퍼' });
  caption(p, 85, 120, '배기댐퍼');
  p.add('Damper2D', 280, 355, 140, 50, { label: '혼합댐퍼' });
  caption(p, 205, 330, '혼합댐퍼', 120);
  p.add(returnFan, end - 320, 150, 220, 200, { label: fanName, own: { direction: 'left' } });
  caption(p, end - 290, 120, fanName);
  p.add('StartStopButton', end - 500, 220, 160, 60, { label: `${fanName} 기동/정지` });
}

function airflow(p, end) {
  p.arrow(20, 620, 100);
  p.arrow(20, 240, 100, { reverse: true });
  p.arrow(end + 20, 620, 160);
  p.arrow(end + 20, 240, 160, { reverse: true });
  p.arrow(335, 300, 50, { vertical: true, colour: kMuted });
  p.text(20, 660, 100, 24, '외기', { size: 16, colour: kAccent, align: 'center' });
  p.text(20, 280, 100, 24, '배기', { size: 16, colour: kAccent, align: 'center' });
  p.text(end + 20, 660, 160, 24, '급기', { size: 16, colour: kAccent, align: 'center' });
  p.text(end + 20, 280, 160, 24, '환기', { size: 16, colour: kAccent, align: 'center' });
}

function sensors(p, end) {
  p.add('TemperatureSensor', 60, 470, 40, 120, { label: '외기 온도' });
  p.add('TemperatureSensor', end - 30, 470, 40, 120, { label: '급기 온도' });
  p.add('TemperatureSensor', end - 30, 160, 40, 120, { label: '환기 온도' });
}

// The library pictures that dress the unit: value displays, gauges, detectors and badges.
function dressing(p, end, { coil }) {
  p.image('HVAC/AnalogValueDisplay.svg', 20, 700, 120, 40);
  p.image('HVAC/AnalogValueDisplay.svg', end - 90, 600, 120, 40);
  p.image('HVAC/AnalogValueDisplay.svg', end - 90, 290, 120, 40);
  p.image('HVAC/AnalogValueDisplay.svg', 290, 930, 120, 40);
  p.image('HVAC/AnalogValueDisplay.svg', 470, 930, 120, 40);
  p.image('HVAC/AnalogValueDisplay.svg', 650, 930, 120, 40);
  p.image('Sensors/pressure_gauge.svg', 830, 1000, 60, 60);
  p.image('Sensors/pressure_gauge.svg', 910, 1000, 60, 60);
  p.image('HVAC/HeatDetector.svg', end - 200, 380, 50, 50);
  p.image('HVAC/HeatDetector.svg', end - 380, 380, 50, 50);
  p.image('Sensors/duct_temperature_sensor_01.svg', end - 120, 480, 50, 80);
  p.image('Sensors/duct_temperature_sensor_01.svg', end - 120, 170, 50, 80);
  p.image('HVAC/LightPanelBadge.svg', 1000, 20, 200, 90);
  p.image('HVAC/LightPanelBadge.svg', 1220, 20, 200, 90);
  p.image(coil ? 'HVAC/airflow_heating.svg' : 'HVAC/airflow_cooling.svg', 480, 330, 80, 40);
  p.image('HVAC/airflow_heating.svg', 640, 330, 80, 40);
  p.image('HVAC/airflow_cooling.svg', 800, 330, 80, 40);
  p.image('HVAC/airflow_cooling.svg', 960, 330, 80, 40);
  p.image('HVAC/coil_hot.svg', 60, 1000, 60, 60);
  p.text(130, 1015, 100, 30, '온수코일', { size: 15, colour: kMuted });
  p.image('HVAC/damper.svg', 300, 1000, 60, 60);
  p.text(370, 1015, 100, 30, '댐퍼', { size: 15, colour: kMuted });
}

function header(p, title, subtitle) {
  p.text(40, 30, 900, 50, title, { size: 32, weight: 'bold' });
  p.text(40, 82, 900, 30, subtitle, { size: 16, colour: kMuted });
}

function airHandler(count, detailed) {
  const p = new Page();
  header(p, detailed ? '공조기 AHU-01 상세' : '공조기 AHU-01', '외기 · 혼합 · 필터 · 온수코일 · 가습 · 급기');
  const end = supplyDeck(p, { coil: true, supplyFan: 'CentrifugalFan2D' });
  casing(p, 100, 400, end - 100, 460, 4);
  returnDeck(p, end, { returnFan: 'CentrifugalFan2D' });
  airflow(p, end);
  sensors(p, end);
  dressing(p, end, { coil: true });
  if (detailed) {
    p.add('Casing2D', 250, 118, end - 300 - 250, 30, { label: '환기 덕트 상부' });
    p.add('Casing2D', 100, 360, 160, 30, { label: '환기 덕트 하부' });
    p.add('AlarmButton', 1400, 620, 80, 80, { label: '필터 경보' });
    p.add('AlarmButton', 1400, 720, 80, 80, { label: '화재 경보' });
    ['급기 온도 설정', '급기 습도 설정', '정압 설정'].forEach((text, i) => p.add('SettingButton', 1300, 830 + i * 55, 220, 45, { label: text, own: { text: '설정' }, style: { backgroundColor: '#3b82f6' } }));
  }
  p.text(1540, 130, 340, 30, '운전 데이터', { size: 20, weight: 'bold' });
  p.readings(count, 1540, 170, kAhuReadings, { width: 340, pitch: detailed ? 38 : 40 });
  const file = detailed ? '공조기상세.sgx' : '공조기.sgx';
  const template = { folder: 'mechanic-page', file, name: detailed ? '공조기상세' : '공조기', components: p.done(count, file) };
  if (detailed) template.canvasSettings = { basePrefix: '', prefixOptions: '', fixedPrefix: '' };
  return template;
}

function outdoorAirUnit() {
  const p = new Page();
  header(p, '외조기 OAU-01', '외기 도입 · 필터 · 가습 · 급기 / 배기');
  const end = supplyDeck(p, { coil: false, supplyFan: 'DirectCoupledFan2D' });
  casing(p, 100, 400, end - 100, 460, 3);
  returnDeck(p, end, { returnFan: 'CentrifugalFan2D', fanName: '배기팬' });
  airflow(p, end);
  sensors(p, end);
  dressing(p, end, { coil: false });
  p.text(1540, 130, 340, 30, '운전 데이터', { size: 20, weight: 'bold' });
  p.readings(78, 1540, 170, kAhuReadings.filter(([c]) => !c.startsWith('온수') && !c.startsWith('환기 ')), { width: 340 });
  return { folder: 'mechanic-page', file: '외조기.sgx', name: '외조기', components: p.done(78, '외조기') };
}

export function airTemplates() {
  return [airHandler(100, false), airHandler(115, true), outdoorAirUnit()];
}
