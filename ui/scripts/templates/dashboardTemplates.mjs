// The main-page templates (eight native dashboards and the overview), the energy page and the two
// touch panels.
import { Page, kInk, kMuted } from './templateKit.mjs';

const kNative = [
  ['대형마트_에너지감시.sgx', '대형마트 에너지감시', '_native_matrix'],
  ['병원_환경관제.sgx', '병원 환경관제', '_native_cyber'],
  ['상업용빌딩_메인.sgx', '상업용빌딩 메인', '_native_smart_building'],
  ['아파트_기계설비감시.sgx', '아파트 기계설비감시', '_native_smart_factory'],
  ['아파트메인.sgx', '아파트메인', '_native_apartment'],
  ['오피스텔_통합관제.sgx', '오피스텔 통합관제', '_native_data_core'],
  ['주상복합_대시보드.sgx', '주상복합 대시보드', '_native_tactical_console'],
  ['호텔_통합설비감시.sgx', '호텔 통합설비감시', '_native_dystopia_city'],
];

// A native dashboard fills the whole page; its file has no "type" key.
function nativeTemplate([file, name, type]) {
  const p = new Page();
  p.add(type, 0, 0, 1920, 1080);
  return { folder: 'main-page', file, native: true, name, components: p.done(1, file) };
}

function overview() {
  const p = new Page();
  p.add('DashboardTitle', 60, 40, 1800, 90, { own: { text: '종합화면' } });
  [
    ['급수', 'water'],
    ['배수', 'drain'],
    ['공조', 'air_hvac'],
  ].forEach(([text, targetPage], i) => p.add('NavButtonDark', 260 + i * 500, 420, 400, 200, { own: { text, targetPage } }));
  return { folder: 'main-page', file: '종합화면.sgx', name: '종합화면', components: p.done(4, '종합화면') };
}

function energy() {
  const p = new Page();
  p.add('PageTitle', 60, 40, 1800, 80, { own: { text: '에너지 모니터링' } });
  p.add('SavingsZone', 60, 160, 880, 420, { own: { text: 'Zone-1 저층부' } });
  p.add('SavingsZone', 980, 160, 880, 420, { own: { text: 'Zone-2 고층부' } });
  p.add('SavingsCommon', 60, 620, 1800, 400, { own: { text: '공용부' } });
  return { folder: 'energy-page', file: '에너지 모니터링.sgx', name: '에너지 모니터링', category: 'Energy', components: p.done(4, '에너지 모니터링') };
}

// Touch panels: large type and big targets on a card sized to the screen class.
function touchPanel(file, count, readings, switches, size) {
  const p = new Page();
  const [w, h] = size;
  p.panel(40, 40, w, h, { radius: 24 });
  const name = file.replace(/\.sgx$/, '');
  p.text(80, 70, w - 80, 60, name.startsWith('터치_소형') ? '소형 터치패널' : '중형 터치패널', { size: 36, weight: 'bold' });
  const cols = readings.length > 2 ? 2 : 1;
  readings.forEach(([caption, unit], i) => {
    const col = i % cols;
    const row = Math.floor(i / cols);
    const x = 80 + col * ((w - 80) / cols);
    const y = 170 + row * 150;
    p.text(x, y, 280, 40, caption, { size: 26, colour: kMuted });
    p.value(x, y + 44, 260, 80, unit, { size: 40, label: caption });
  });
  const top = 170 + Math.ceil(readings.length / cols) * 150 + 20;
  switches.forEach((caption, i) => {
    const x = 80 + i * ((w - 80) / Math.max(1, switches.length));
    p.text(x, top, 240, 40, caption, { size: 26, colour: kInk });
    if (caption) p.add('ToggleSwitch', x, top + 50, 160, 80, { label: caption });
  });
  return { folder: 'touch-page', file, name, components: p.done(count, file) };
}

export function dashboardTemplates() {
  return [
    ...kNative.map(nativeTemplate),
    overview(),
    energy(),
    touchPanel('터치_소형패널(7-11인치).sgx', 8, [['실내 온도', '℃'], ['실내 습도', '%']], ['운전'], [900, 640]),
    touchPanel(
      '터치_중형패널(13-15인치).sgx',
      14,
      [
        ['실내 온도', '℃'],
        ['실내 습도', '%'],
        ['급기 온도', '℃'],
        ['CO2 농도', 'ppm'],
      ],
      ['운전', '자동'],
      [1400, 860],
    ),
  ];
}
