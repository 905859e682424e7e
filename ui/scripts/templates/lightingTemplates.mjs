// Lighting pages: relay panels per floor with a lamp and a name for each circuit.
import { Page, kAccent, kInk, kMuted } from './templateKit.mjs';

function smartLighting() {
  const p = new Page();
  p.text(40, 30, 1200, 60, '스마트 조명제어', { size: 34, weight: 'bold' });
  const floors = ['1층', '2층', '3층', '4층'];
  floors.forEach((floor, f) => {
    const x = 40 + f * 465;
    p.panel(x, 120, 440, 920);
    p.text(x + 20, 135, 400, 36, `${floor} 조명 릴레이`, { size: 22, weight: 'bold', colour: kAccent });
    for (let c = 0; c < 12; c += 1) {
      const y = 190 + c * 52;
      p.add('YellowLamp', x + 30, y, 36, 36, { label: `${floor} 회로 ${c + 1}` });
      p.text(x + 80, y + 6, 320, 26, `회로 ${String(c + 1).padStart(2, '0')} · ${c < 6 ? '사무실' : c < 10 ? '복도' : '계단'}`, { size: 16, colour: kInk });
    }
    ['업무 씬', '회의 씬', '야간 씬', '전체 소등'].forEach((scene, s) => {
      const y = 830 + s * 50;
      p.add('GreenLamp', x + 30, y, 36, 36, { label: `${floor} ${scene}` });
      p.text(x + 80, y + 6, 320, 26, scene, { size: 16, colour: kMuted });
    });
  });
  return { folder: 'lighting-page', file: '스마트_조명제어.sgx', name: '스마트 조명제어', components: p.done(137, '스마트_조명제어') };
}

function lcx() {
  const p = new Page();
  p.text(40, 30, 1300, 60, '조명제어시스템 LCX (Lighting Controls)', { size: 34, weight: 'bold' });
  p.text(1700, 30, 180, 60, 'LCX', { size: 44, weight: 'bold', colour: kAccent, align: 'right' });
  ['A 구역', 'B 구역', 'C 구역'].forEach((zone, z) => {
    const x = 40 + z * 620;
    p.panel(x, 120, 600, 920);
    p.text(x + 20, 135, 560, 36, `${zone} 조명 회로`, { size: 22, weight: 'bold', colour: kAccent });
    ['조도', '전력', '전류'].forEach((what, k) => p.add('AnalogValueDisplayDark', x + 20 + k * 190, 190, 180, 60, { label: `${zone} ${what}` }));
    for (let c = 0; c < 8; c += 1) {
      const y = 290 + c * 90;
      const security = c >= 6;
      p.text(x + 30, y + 16, 260, 28, `${security ? '보안등' : '일반 조명'} ${String(c + 1).padStart(2, '0')}`, { size: 18, colour: kInk });
      p.add(security ? 'YellowLamp' : 'GreenLamp', x + 300, y + 10, 40, 40, { label: `${zone} 회로 ${c + 1} 상태` });
      p.add('OnOffButton', x + 400, y, 120, 60, { label: `${zone} 회로 ${c + 1}` });
    }
  });
  return { folder: 'lighting-page', file: '조명제어시스템_LCX.sgx', name: '조명제어시스템_LCX', components: p.done(89, '조명제어시스템_LCX') };
}

export function lightingTemplates() {
  return [smartLighting(), lcx()];
}
