// The scenes behind the shipped WebP pictures: our own SVG drawings, rendered by
// render-pictures.mjs. Each scene is { file, width, height, svg }.
import { kEquipmentScenes } from './pictureScenesEquipment.mjs';

// The heating coil (a sheathed electric element with its terminal head), cold or glowing.
function heatingCoil(on) {
  const tube = on ? 'url(#hcHot)' : 'url(#hcCold)';
  const glow = on
    ? `<path d="M150 58 H460 A22 22 0 0 1 460 102 H150" fill="none" stroke="#fb923c" stroke-width="34" stroke-opacity="0.55" filter="url(#hcBlur)"/>`
    : '';
  const shimmer = on
    ? [190, 250, 310, 370, 430].map((x) => `<path d="M${x} 40 q-8 -9 0 -18 t0 -18" fill="none" stroke="#fdba74" stroke-width="3" stroke-linecap="round" stroke-opacity="0.8"/>`).join('')
    : '';
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 520 160" width="520" height="160">
  <defs>
    <linearGradient id="hcCold" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#e2e8f0"/><stop offset="0.5" stop-color="#94a3b8"/><stop offset="1" stop-color="#475569"/>
    </linearGradient>
    <linearGradient id="hcHot" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#fde68a"/><stop offset="0.45" stop-color="#f97316"/><stop offset="1" stop-color="#b91c1c"/>
    </linearGradient>
    <linearGradient id="hcHead" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#cbd5e1"/><stop offset="1" stop-color="#334155"/>
    </linearGradient>
    <filter id="hcBlur" x="-20%" y="-60%" width="140%" height="220%"><feGaussianBlur stdDeviation="9"/></filter>
  </defs>
  ${glow}
  <path d="M150 58 H460 A22 22 0 0 1 460 102 H150" fill="none" stroke="#1e293b" stroke-width="20"/>
  <path d="M150 58 H460 A22 22 0 0 1 460 102 H150" fill="none" stroke="${tube}" stroke-width="14"/>
  ${shimmer}
  <rect x="116" y="38" width="40" height="84" rx="6" fill="url(#hcHead)" stroke="#0f172a" stroke-width="4"/>
  <rect x="34" y="26" width="86" height="108" rx="10" fill="url(#hcHead)" stroke="#0f172a" stroke-width="4"/>
  <rect x="48" y="44" width="58" height="30" rx="4" fill="#0f172a"/>
  <circle cx="77" cy="59" r="9" fill="${on ? '#ef4444' : '#475569'}" stroke="#e2e8f0" stroke-width="2"/>
  <path d="M34 100 H8" stroke="#1e293b" stroke-width="10" stroke-linecap="round"/>
  <path d="M52 112 h50" stroke="#64748b" stroke-width="4" stroke-linecap="round"/>
</svg>`;
}

// A booster set of three vertical pumps in the 190 x 118 frame its symbol draws in: motors 22 x 52
// from y 5 with left edges 36, 59 and 83 (centres 47, 70, 94), on a transparent ground so a tint
// over the motor areas lands on the motors only. Running: green motor glows and the run lamp lit.
function boosterPump(running = false) {
  const pump = (x) => `
  <rect x="${x - 11}" y="5" width="22" height="52" rx="4" fill="url(#bpMotor)" stroke="#0f172a" stroke-width="1.5"/>
  <path d="M${x - 11} 20 h22 M${x - 11} 32 h22 M${x - 11} 44 h22" stroke="#1e3a8a" stroke-width="1"/>
  <rect x="${x - 6}" y="57" width="12" height="6" fill="#475569" stroke="#0f172a" stroke-width="1"/>
  <rect x="${x - 8}" y="63" width="16" height="36" rx="2" fill="url(#bpSteel)" stroke="#0f172a" stroke-width="1.5"/>
  <path d="M${x - 8} 75 h16 M${x - 8} 87 h16" stroke="#64748b" stroke-width="1"/>
  <rect x="${x - 10}" y="99" width="20" height="6" rx="1" fill="#334155" stroke="#0f172a" stroke-width="1"/>`;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 190 118" width="380" height="236">
  <defs>
    <linearGradient id="bpSteel" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#64748b"/><stop offset="0.4" stop-color="#f1f5f9"/><stop offset="1" stop-color="#475569"/>
    </linearGradient>
    <linearGradient id="bpMotor" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#1e40af"/><stop offset="0.45" stop-color="#60a5fa"/><stop offset="1" stop-color="#1e3a8a"/>
    </linearGradient>
    <linearGradient id="bpVessel" x1="0" y1="0" x2="1" y2="0">
      <stop offset="0" stop-color="#991b1b"/><stop offset="0.45" stop-color="#f87171"/><stop offset="1" stop-color="#7f1d1d"/>
    </linearGradient>
${running ? '    <filter id="bpGlow" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="3"/></filter>\n' : ''}    <linearGradient id="bpPipe" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#f1f5f9"/><stop offset="0.5" stop-color="#94a3b8"/><stop offset="1" stop-color="#334155"/>
    </linearGradient>
  </defs>
  <path d="M4 112 L12 105 H186 L178 112z" fill="#475569" stroke="#0f172a" stroke-width="1.5" stroke-linejoin="round"/>
  <rect x="4" y="112" width="174" height="5" fill="#1e293b" stroke="#0f172a" stroke-width="1"/>
  <rect x="28" y="90" width="150" height="8" rx="4" fill="url(#bpPipe)" stroke="#0f172a" stroke-width="1.5"/>
  <rect x="28" y="66" width="150" height="8" rx="4" fill="url(#bpPipe)" stroke="#0f172a" stroke-width="1.5"/>
  ${running ? [47, 70, 94].map((x) => `<rect x="${x - 14}" y="3" width="28" height="58" rx="6" fill="#22c55e" opacity="0.5" filter="url(#bpGlow)"/>`).join('') : ''}${pump(47)}
  ${pump(70)}
  ${pump(94)}
  <rect x="132" y="30" width="26" height="60" rx="12" fill="url(#bpVessel)" stroke="#0f172a" stroke-width="1.5"/>
  <path d="M145 74 V90" stroke="#0f172a" stroke-width="3"/>
  <rect x="4" y="30" width="24" height="60" rx="3" fill="#e2e8f0" stroke="#0f172a" stroke-width="1.5"/>
  <rect x="8" y="35" width="16" height="12" rx="1" fill="#0ea5e9" stroke="#0f172a" stroke-width="1"/>
  <circle cx="11" cy="56" r="2.5" fill="${running ? '#4ade80' : '#22c55e'}"/>${running ? '<circle cx="11" cy="56" r="5" fill="#4ade80" opacity="0.5"/>' : ''}<circle cx="21" cy="56" r="2.5" fill="#ef4444"/>
  <circle cx="118" cy="58" r="7" fill="#f8fafc" stroke="#0f172a" stroke-width="1.5"/>
  <path d="M118 58 l4 -4" stroke="#dc2626" stroke-width="1.5" stroke-linecap="round"/>
  <path d="M118 65 V66" stroke="#0f172a" stroke-width="2"/>
</svg>`;
}

export const kPictureScenes = [
  ...kEquipmentScenes,
  { file: 'graphics/webp/booster_pump_run_3d.webp', width: 380, height: 236, svg: boosterPump(true) },
  { file: 'graphics/webp/heating_coil_on.webp', width: 520, height: 160, svg: heatingCoil(true) },
  { file: 'graphics/webp/heating_coil_off.webp', width: 520, height: 160, svg: heatingCoil(false) },
  { file: 'graphics/webp/booster_pump_3d.webp', width: 380, height: 236, svg: boosterPump() },
];
