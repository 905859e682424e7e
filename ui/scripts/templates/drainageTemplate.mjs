// The drainage page: nine pits in three floor cards, each bound to its high-level alarm tag, and
// the basement plan with a marker per pit that lights on the same alarm.
import { readFileSync } from 'node:fs';
import path from 'node:path';

import { Page, kInk, kMuted } from './templateKit.mjs';

export const kPlanPng = path.join(import.meta.dirname, 'drainagePlan.png');
export const kPlanSvg = path.join(import.meta.dirname, 'drainagePlan.svg');

// Pit centres on the plan, in percent of its width and height (see drainagePlan.svg).
const kPits = [
  [20, 18.75],
  [50, 18.75],
  [80, 18.75],
  [20, 50],
  [80, 50],
  [50, 65],
  [20, 80],
  [50, 80],
  [80, 80],
];
const kFloors = ['지하 1층', '지하 2층', '지하 3층'];

export const pitAlarmTag = (n) => `DRAIN_PIT${String(n).padStart(2, '0')}_ALM`;

export function drainageTemplate() {
  const p = new Page();
  p.text(40, 30, 1100, 50, '배수펌프', { size: 32, weight: 'bold' });
  p.text(40, 82, 1100, 30, '집수정 9개소 · 고수위 경보 감시', { size: 16, colour: kMuted });
  kFloors.forEach((floor, f) => {
    const y = 130 + f * 310;
    p.card(40, y, 1180, 290, floor);
    for (let i = 0; i < 3; i += 1) {
      const n = f * 3 + i + 1;
      const label = `PIT-${String(n).padStart(2, '0')}`;
      p.add('DrainagePit', 110 + i * 380, y + 60, 180, 150, { label, showLabel: true, tags: { alarm: pitAlarmTag(n) }, own: { usePumpSts: false, useSinglePump: false } });
    }
    p.text(80, y + 236, 1100, 26, `${floor} 집수정 ${f * 3 + 1} ~ ${f * 3 + 3} · 경보 시 벽체 적색, HI 표시`, { size: 15, colour: kMuted });
  });
  const png = readFileSync(kPlanPng);
  const markers = kPits.map(([x, y], i) => ({
    id: `pit${i + 1}`,
    x,
    y,
    label: `PIT-${String(i + 1).padStart(2, '0')}`,
    color: '#ef4444',
    tagSts: pitAlarmTag(i + 1),
  }));
  p.add('BuildingMinimap', 1260, 130, 620, 636, {
    label: '지하층 평면도',
    own: { src: `data:image/png;base64,${png.toString('base64')}`, markers },
  });
  p.text(1260, 780, 620, 28, '지하층 평면도 · 표식은 경보 시 점등', { size: 16, colour: kInk });
  p.text(1260, 820, 620, 26, '경보 태그: 집수정 고수위 (1 = 경보)', { size: 14, colour: kMuted });
  p.text(1260, 856, 620, 26, '경보 발생 시 현장 확인 후 조치하십시오.', { size: 14, colour: kMuted });
  return { folder: 'mechanic-page', file: '배수펌프.sgx', name: '배수펌프', components: p.done(21, '배수펌프') };
}
