// The scenes behind the shipped WebP pictures: our own SVG drawings, rendered by
// render-pictures.mjs. Each scene is { file, width, height, svg }.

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

// A booster set: two vertical multistage pumps on a frame between suction and discharge
// headers, with a pressure vessel and a control box.
function boosterPump() {
  const pump = (x) => `
  <rect x="${x - 26}" y="64" width="52" height="66" rx="10" fill="url(#bpMotor)" stroke="#0f172a" stroke-width="4"/>
  <path d="M${x - 26} 80 h52 M${x - 26} 96 h52 M${x - 26} 112 h52" stroke="#1e3a8a" stroke-width="2.5"/>
  <rect x="${x - 18}" y="130" width="36" height="16" fill="#475569" stroke="#0f172a" stroke-width="3"/>
  <rect x="${x - 22}" y="146" width="44" height="132" rx="6" fill="url(#bpSteel)" stroke="#0f172a" stroke-width="4"/>
  <path d="M${x - 22} 178 h44 M${x - 22} 210 h44 M${x - 22} 242 h44" stroke="#64748b" stroke-width="3"/>
  <rect x="${x - 30}" y="278" width="60" height="22" rx="4" fill="#334155" stroke="#0f172a" stroke-width="4"/>`;
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 400" width="400" height="400">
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
    <linearGradient id="bpPipe" x1="0" y1="0" x2="0" y2="1">
      <stop offset="0" stop-color="#f1f5f9"/><stop offset="0.5" stop-color="#94a3b8"/><stop offset="1" stop-color="#334155"/>
    </linearGradient>
  </defs>
  <path d="M40 330 L70 300 H380 L350 330z" fill="#475569" stroke="#0f172a" stroke-width="4" stroke-linejoin="round"/>
  <rect x="40" y="330" width="310" height="22" fill="#1e293b" stroke="#0f172a" stroke-width="4"/>
  <rect x="20" y="262" width="340" height="26" rx="13" fill="url(#bpPipe)" stroke="#0f172a" stroke-width="4"/>
  <rect x="40" y="150" width="320" height="24" rx="12" fill="url(#bpPipe)" stroke="#0f172a" stroke-width="4"/>
  ${pump(150)}
  ${pump(260)}
  <rect x="300" y="176" width="12" height="28" fill="#334155"/>
  <rect x="318" y="92" width="56" height="112" rx="26" fill="url(#bpVessel)" stroke="#0f172a" stroke-width="4"/>
  <path d="M346 204 V150" stroke="#0f172a" stroke-width="8"/>
  <rect x="46" y="40" width="64" height="96" rx="6" fill="#e2e8f0" stroke="#0f172a" stroke-width="4"/>
  <rect x="56" y="52" width="44" height="26" rx="3" fill="#0ea5e9" stroke="#0f172a" stroke-width="2.5"/>
  <circle cx="66" cy="96" r="6" fill="#22c55e"/><circle cx="90" cy="96" r="6" fill="#ef4444"/>
  <path d="M78 136 V150" stroke="#0f172a" stroke-width="5"/>
  <circle cx="205" cy="128" r="16" fill="#f8fafc" stroke="#0f172a" stroke-width="4"/>
  <path d="M205 128 l8 -8" stroke="#dc2626" stroke-width="3" stroke-linecap="round"/>
  <path d="M205 144 V150" stroke="#0f172a" stroke-width="5"/>
</svg>`;
}

export const kPictureScenes = [
  { file: 'graphics/webp/heating_coil_on.webp', width: 520, height: 160, svg: heatingCoil(true) },
  { file: 'graphics/webp/heating_coil_off.webp', width: 520, height: 160, svg: heatingCoil(false) },
  { file: 'graphics/webp/booster_pump_3d.webp', width: 400, height: 400, svg: boosterPump() },
];
