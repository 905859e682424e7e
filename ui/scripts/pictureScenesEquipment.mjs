// Scenes of the rendered 3-D equipment pictures (chillers, heat exchangers, tanks, push buttons):
// our own SVG drawings with shading, rendered to WebP by render-pictures.mjs.

const kInk = '#0f172a';

function frame(w, h, defs, body) {
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${w} ${h}" width="${w}" height="${h}">
  <defs>
    <filter id="soft" x="-20%" y="-20%" width="140%" height="140%"><feGaussianBlur stdDeviation="8"/></filter>
    <radialGradient id="floor" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#000000" stop-opacity="0.35"/><stop offset="1" stop-color="#000000" stop-opacity="0"/></radialGradient>
    ${defs.join('\n    ')}
  </defs>
  ${body.join('\n  ')}
</svg>`;
}

function across(id, colours) {
  const stops = colours.map((c, i) => `<stop offset="${Math.round((i / (colours.length - 1)) * 100) / 100}" stop-color="${c}"/>`).join('');
  return `<linearGradient id="${id}" x1="0" y1="0" x2="1" y2="0">${stops}</linearGradient>`;
}

function down(id, colours) {
  const stops = colours.map((c, i) => `<stop offset="${Math.round((i / (colours.length - 1)) * 100) / 100}" stop-color="${c}"/>`).join('');
  return `<linearGradient id="${id}" x1="0" y1="0" x2="0" y2="1">${stops}</linearGradient>`;
}

// An upright cylinder: body from y0 to y1 at centre cx, radius r, with an elliptic top of depth d.
function cylinder(cx, y0, y1, r, d, body, top) {
  return `<path d="M${cx - r} ${y0} V${y1} A${r} ${d} 0 0 0 ${cx + r} ${y1} V${y0}z" fill="${body}" stroke="${kInk}" stroke-width="3"/>
  <ellipse cx="${cx}" cy="${y0}" rx="${r}" ry="${d}" fill="${top}" stroke="${kInk}" stroke-width="3"/>`;
}

// A horizontal shell seen in three-quarter view: a rounded bar with its near end cap.
function shellBar(x, y, w, h, fill, cap) {
  return `<rect x="${x}" y="${y}" width="${w}" height="${h}" rx="${h / 2}" fill="${fill}" stroke="${kInk}" stroke-width="3"/>
  <ellipse cx="${x + h / 2}" cy="${y + h / 2}" rx="${h / 4}" ry="${h / 2 - 2}" fill="${cap}" stroke="${kInk}" stroke-width="2.5"/>`;
}

const lampAt = (cx, cy, colour, glow) =>
  `${glow ? `<circle cx="${cx}" cy="${cy}" r="14" fill="${colour}" opacity="0.55" filter="url(#soft)"/>` : ''}<circle cx="${cx}" cy="${cy}" r="6" fill="${colour}" stroke="${kInk}" stroke-width="1.5"/>`;

function chiller(running) {
  const flow = running
    ? `<path d="M90 300 V330 M150 300 V330" stroke="#38bdf8" stroke-width="16" stroke-linecap="round" opacity="0.7" filter="url(#soft)"/>`
    : '';
  return frame(480, 360, [
    down('chShell', ['#f1f5f9', '#94a3b8', '#334155']),
    across('chCap', ['#cbd5e1', '#64748b']),
    down('chComp', running ? ['#bbf7d0', '#16a34a', '#14532d'] : ['#bfdbfe', '#2563eb', '#1e3a8a']),
    down('chPanel', ['#f8fafc', '#cbd5e1']),
  ], [
    '<ellipse cx="240" cy="336" rx="220" ry="18" fill="url(#floor)"/>',
    `<path d="M30 310 L60 290 H450 L420 310z" fill="#475569" stroke="${kInk}" stroke-width="3"/>`,
    `<rect x="30" y="310" width="390" height="14" fill="#1e293b" stroke="${kInk}" stroke-width="2"/>`,
    shellBar(50, 210, 300, 80, 'url(#chShell)', 'url(#chCap)'),
    shellBar(60, 130, 280, 72, 'url(#chShell)', 'url(#chCap)'),
    `<path d="M150 130 C150 70 240 60 250 100 V130z" fill="url(#chComp)" stroke="${kInk}" stroke-width="3"/>`,
    `<rect x="220" y="58" width="100" height="54" rx="18" fill="url(#chComp)" stroke="${kInk}" stroke-width="3"/>`,
    `<rect x="370" y="110" width="70" height="180" rx="6" fill="url(#chPanel)" stroke="${kInk}" stroke-width="3"/>`,
    `<rect x="382" y="126" width="46" height="34" rx="3" fill="${running ? '#0ea5e9' : '#334155'}" stroke="${kInk}" stroke-width="2"/>`,
    lampAt(392, 186, running ? '#ef4444' : '#7f1d1d', running),
    lampAt(418, 186, running ? '#14532d' : '#22c55e', !running),
    `<path d="M90 290 V330 M150 290 V330" stroke="#0369a1" stroke-width="12"/>`,
    flow,
  ]);
}

// A plate heat exchanger: fixed and pressure plates, the plate pack on its guide bars, nozzles.
function hexUnit(x, running) {
  const plates = Array.from({ length: 14 }, (_, i) => `<rect x="${x + 48 + i * 9}" y="86" width="7" height="170" rx="2" fill="url(#hxPlate)" stroke="#1e293b" stroke-width="1"/>`).join('');
  const hot = running ? `<rect x="${x + 14}" y="96" width="30" height="150" rx="6" fill="#ef4444" opacity="0.4" filter="url(#soft)"/>` : '';
  return `
  <path d="M${x + 10} 76 H${x + 230} M${x + 10} 264 H${x + 230}" stroke="#475569" stroke-width="10" stroke-linecap="round"/>
  ${hot}
  <rect x="${x + 16}" y="70" width="32" height="200" rx="4" fill="url(#hxFrame)" stroke="${kInk}" stroke-width="3"/>
  ${plates}
  <rect x="${x + 176}" y="74" width="26" height="192" rx="4" fill="url(#hxFrame)" stroke="${kInk}" stroke-width="3"/>
  <rect x="${x + 222}" y="66" width="14" height="208" rx="3" fill="#334155" stroke="${kInk}" stroke-width="2"/>
  <path d="M${x + 16} 106 H${x - 6} M${x + 16} 234 H${x - 6}" stroke="${running ? '#dc2626' : '#7f1d1d'}" stroke-width="16"/>
  <path d="M${x + 32} 70 V44 M${x + 32} 270 V296" stroke="${running ? '#0284c7' : '#1e3a8a'}" stroke-width="16"/>`;
}

function hexDefs() {
  return [across('hxPlate', ['#94a3b8', '#f1f5f9', '#64748b']), across('hxFrame', ['#1e40af', '#3b82f6', '#1e3a8a']), across('hxMotor', ['#1e3a8a', '#60a5fa', '#1e40af']), across('hxSteel', ['#64748b', '#f1f5f9', '#475569'])];
}

function hex(running) {
  return frame(300, 340, hexDefs(), ['<ellipse cx="150" cy="306" rx="130" ry="14" fill="url(#floor)"/>', hexUnit(30, running), `<rect x="20" y="290" width="260" height="10" fill="#334155" stroke="${kInk}" stroke-width="2"/>`]);
}

// A vertical in-line pump with its motor, running shown by a green glow and lamp.
function pumpSet(x, running) {
  return `
  ${running ? `<rect x="${x - 6}" y="96" width="72" height="110" rx="12" fill="#22c55e" opacity="0.45" filter="url(#soft)"/>` : ''}
  <rect x="${x}" y="100" width="60" height="100" rx="8" fill="url(#hxMotor)" stroke="${kInk}" stroke-width="3"/>
  <path d="M${x + 8} 124 h44 M${x + 8} 148 h44 M${x + 8} 172 h44" stroke="#1e3a8a" stroke-width="2"/>
  <rect x="${x + 18}" y="200" width="24" height="16" fill="#475569" stroke="${kInk}" stroke-width="2"/>
  <rect x="${x + 6}" y="216" width="48" height="60" rx="6" fill="url(#hxSteel)" stroke="${kInk}" stroke-width="3"/>
  ${lampAt(x + 30, 84, running ? '#22c55e' : '#475569', running)}`;
}

function hexPump(running) {
  return frame(460, 340, hexDefs(), [
    '<ellipse cx="230" cy="306" rx="210" ry="14" fill="url(#floor)"/>',
    hexUnit(40, running),
    `<path d="M300 250 H360 V276" fill="none" stroke="${running ? '#0284c7' : '#1e3a8a'}" stroke-width="14"/>`,
    pumpSet(330, running),
    `<rect x="20" y="290" width="420" height="10" fill="#334155" stroke="${kInk}" stroke-width="2"/>`,
  ]);
}

function verticalTank(id, colours, level, extra = []) {
  const waterTop = 290 - level * 2;
  return frame(300, 360, [across(`${id}Body`, colours), down(`${id}Top`, ['#f8fafc', colours[1]]), down(`${id}Water`, ['#7dd3fc', '#0369a1'])], [
    '<ellipse cx="150" cy="330" rx="120" ry="16" fill="url(#floor)"/>',
    cylinder(150, 60, 290, 100, 26, `url(#${id}Body)`, `url(#${id}Top)`),
    `<rect x="226" y="90" width="16" height="196" rx="6" fill="#f8fafc" fill-opacity="0.75" stroke="${kInk}" stroke-width="2"/>`,
    `<rect x="229" y="${waterTop}" width="10" height="${286 - waterTop}" rx="3" fill="url(#${id}Water)"/>`,
    `<path d="M90 312 V334 M210 312 V334" stroke="${kInk}" stroke-width="10"/>`,
    ...extra,
  ]);
}

function septicTank() {
  return frame(420, 300, [down('stConcrete', ['#d6d3d1', '#a8a29e', '#57534e']), down('stSoil', ['#a16207', '#713f12']), down('stSludge', ['#a8a29e', '#44403c'])], [
    `<rect x="10" y="70" width="400" height="220" fill="url(#stSoil)" opacity="0.5"/>`,
    `<path d="M40 80 L80 50 H380 L340 80z" fill="#e7e5e4" stroke="${kInk}" stroke-width="3"/>`,
    `<path d="M340 80 L380 50 V240 L340 270z" fill="#78716c" stroke="${kInk}" stroke-width="3"/>`,
    `<rect x="40" y="80" width="300" height="190" fill="url(#stConcrete)" stroke="${kInk}" stroke-width="3"/>`,
    `<rect x="56" y="160" width="268" height="96" fill="url(#stSludge)" opacity="0.85"/>`,
    `<path d="M150 90 V256 M240 90 V256" stroke="#57534e" stroke-width="6"/>`,
    `<ellipse cx="110" cy="64" rx="22" ry="8" fill="#44403c" stroke="${kInk}" stroke-width="2"/>`,
    `<ellipse cx="290" cy="64" rx="22" ry="8" fill="#44403c" stroke="${kInk}" stroke-width="2"/>`,
    `<path d="M10 130 H40 M340 150 H410" stroke="#334155" stroke-width="14"/>`,
  ]);
}

// A round illuminated push button on its square plate.
function pushButton(start) {
  const colours = start ? ['#fecaca', '#ef4444', '#7f1d1d'] : ['#bbf7d0', '#22c55e', '#14532d'];
  return frame(240, 240, [
    down('pbPlate', ['#e2e8f0', '#64748b']),
    `<radialGradient id="pbFace" cx="0.38" cy="0.32" r="0.75"><stop offset="0" stop-color="${colours[0]}"/><stop offset="0.5" stop-color="${colours[1]}"/><stop offset="1" stop-color="${colours[2]}"/></radialGradient>`,
    down('pbRing', ['#f8fafc', '#475569']),
  ], [
    `<rect x="20" y="20" width="200" height="200" rx="24" fill="url(#pbPlate)" stroke="${kInk}" stroke-width="3"/>`,
    `<circle cx="120" cy="126" r="78" fill="#000000" opacity="0.35" filter="url(#soft)"/>`,
    `<circle cx="120" cy="118" r="76" fill="url(#pbRing)" stroke="${kInk}" stroke-width="3"/>`,
    `<circle cx="120" cy="118" r="60" fill="url(#pbFace)" stroke="${kInk}" stroke-width="2"/>`,
    `<ellipse cx="104" cy="90" rx="30" ry="16" fill="#ffffff" opacity="0.45"/>`,
    `<text x="120" y="134" text-anchor="middle" font-family="'Noto Sans KR', sans-serif" font-weight="900" font-size="40" fill="#000000" fill-opacity="0.4">${start ? '기동' : '정지'}</text>`,
    `<text x="120" y="132" text-anchor="middle" font-family="'Noto Sans KR', sans-serif" font-weight="900" font-size="40" fill="#ffffff">${start ? '기동' : '정지'}</text>`,
  ]);
}

export const kEquipmentScenes = [
  { file: 'graphics/webp/chiller.webp', width: 480, height: 360, svg: chiller(false) },
  { file: 'graphics/webp/chiller_run.webp', width: 480, height: 360, svg: chiller(true) },
  { file: 'graphics/webp/hex.webp', width: 300, height: 340, svg: hex(false) },
  { file: 'graphics/webp/hex_run.webp', width: 300, height: 340, svg: hex(true) },
  { file: 'graphics/webp/hex_pump.webp', width: 460, height: 340, svg: hexPump(false) },
  { file: 'graphics/webp/hex_pump_run.webp', width: 460, height: 340, svg: hexPump(true) },
  { file: 'graphics/webp/water_tank_3d.webp', width: 300, height: 360, svg: verticalTank('wt', ['#64748b', '#e2e8f0', '#94a3b8', '#334155'], 70) },
  {
    file: 'graphics/webp/fire_tank_3d.webp',
    width: 300,
    height: 360,
    svg: verticalTank('ft', ['#7f1d1d', '#f87171', '#dc2626', '#450a0a'], 85, [`<path d="M150 130 C132 156 126 170 140 186 C150 196 166 192 168 178 C172 162 160 148 150 130z" fill="#fde047" stroke="${kInk}" stroke-width="3"/>`]),
  },
  { file: 'graphics/webp/septic_tank_3d.webp', width: 420, height: 300, svg: septicTank() },
  { file: 'graphics/webp/start_btn.webp', width: 240, height: 240, svg: pushButton(true) },
  { file: 'graphics/webp/stop_btn.webp', width: 240, height: 240, svg: pushButton(false) },
];
