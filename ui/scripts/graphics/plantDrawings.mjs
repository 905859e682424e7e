// Library drawings of the air side and the plant room: airflow, coils, dampers, fans, the boiler,
// the chillers, the controller and the pipe fittings. Each entry: file under graphics/ → SVG text.
import { boltCircle, chevron, circle, flangeSide, gradient, kInk, lamp, path, pipeH, rect, shell, steel, svg } from './drawingParts.mjs';

// Air stream arrows: three waved bands with heads, cold blue or warm red.
function airflow(warm, banded) {
  const colours = warm ? ['#fecaca', '#ef4444', '#991b1b'] : ['#bae6fd', '#0ea5e9', '#075985'];
  const id = warm ? 'afWarm' : 'afCool';
  const rows = [30, 60, 90].map((y, i) => {
    const d = banded ? `M10 ${y} C60 ${y - 14} 100 ${y + 14} 150 ${y} S 210 ${y - 10} 222 ${y}` : `M10 ${y} H222`;
    return `<path d="${d}" fill="none" stroke="url(#${id})" stroke-width="${12 - i * 2}" stroke-linecap="round"/>${chevron(234, y, 10, colours[2])}`;
  });
  const stops = colours.map((c, i) => `<stop offset="${i / 2}" stop-color="${c}"/>`).join('');
  return svg(250, 120, [`<linearGradient id="${id}" gradientUnits="userSpaceOnUse" x1="10" y1="0" x2="222" y2="0">${stops}</linearGradient>`], rows);
}

// A finned coil in its frame with a serpentine tube and headers.
function coil(kind) {
  const looks = {
    chilled: { tube: '#0369a1', header: '#0c4a6e', fin: '#bae6fd' },
    hot: { tube: '#b91c1c', header: '#7f1d1d', fin: '#fecaca' },
    steam: { tube: '#a16207', header: '#713f12', fin: '#fef3c7' },
  };
  const look = looks[kind];
  const fins = Array.from({ length: 13 }, (_, i) => `M${30 + i * 10} 20 V220`).join(' ');
  let tube = 'M28 36';
  for (let i = 0, y = 36; y < 204; i++, y += 28) {
    const x = i % 2 === 0 ? 152 : 28;
    tube += ` L${x} ${y} A14 14 0 0 ${i % 2 === 0 ? 1 : 0} ${x} ${y + 28}`;
  }
  const extra = kind === 'steam' ? [1, 2, 3].map((k) => `<path d="M${40 + k * 30} 14 q-6 -6 0 -12" fill="none" stroke="#cbd5e1" stroke-width="3" stroke-linecap="round"/>`) : [];
  return svg(200, 240, [shell(`cl${kind}`)], [
    rect(16, 16, 152, 208, `url(#cl${kind})`, 'rx="4"'),
    `<path d="${fins}" stroke="${look.fin}" stroke-width="2"/>`,
    `<path d="${tube}" fill="none" stroke="${look.tube}" stroke-width="8" stroke-linecap="round"/>`,
    rect(168, 26, 20, 26, look.header, 'rx="3"'),
    rect(168, 188, 20, 26, look.header, 'rx="3"'),
    ...extra,
  ]);
}

// A multi-blade louvre damper seen face on: each blade a slat whose visible height shrinks as the
// damper opens (`opening` 0 closed .. 1 open), with its axle.
export function louvre(opening, blades = 4) {
  const step = 156 / blades;
  const rows = [];
  for (let i = 0; i < blades; i++) {
    const cy = 32 + step / 2 + i * step;
    const half = Math.max(2, Math.round(((step - 4) / 2) * (1 - opening) * 10) / 10);
    rows.push(`${rect(26, cy - half, 168, half * 2, 'url(#dpBlade)', 'rx="2" stroke-width="2"')}${circle(26, cy, 4, '#1e293b', 1.5)}${circle(194, cy, 4, '#1e293b', 1.5)}`);
  }
  return [rect(14, 22, 192, 176, 'url(#dpFrame)', 'rx="4"'), rect(24, 32, 172, 156, '#1e293b', 'rx="2"'), ...rows];
}

function damper() {
  return svg(220, 230, [shell('dpFrame'), steel('dpBlade', false)], [...louvre(0.45), rect(150, 198, 46, 24, '#475569', 'rx="3"'), lamp(184, 210, '#22c55e', 4)]);
}

// An in-duct fan: housing ring, blades and the flow arrow (supply: blue outward, return: amber).
function ductFan(supply) {
  const colour = supply ? '#0284c7' : '#d97706';
  const blades = [0, 72, 144, 216, 288].map((a) => `<path d="M110 110 C120 80 140 70 150 80 C140 95 125 105 110 110z" fill="url(#fnBlade)" stroke="${kInk}" stroke-width="2" transform="rotate(${a} 110 110)"/>`);
  const arrow = supply ? `M200 110 H246` : `M246 110 H200`;
  const head = supply ? chevron(252, 110, 12, colour) : `<path d="M206 98 L194 110 L206 122" fill="none" stroke="${colour}" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>`;
  return svg(264, 220, [shell('fnRing'), steel('fnBlade')], [
    rect(20, 26, 180, 168, 'url(#fnRing)', 'rx="10"'),
    circle(110, 110, 72, '#0f172a', 3),
    ...blades,
    circle(110, 110, 14, '#94a3b8', 2),
    `<path d="${arrow}" stroke="${colour}" stroke-width="8" stroke-linecap="round"/>`,
    head,
  ]);
}

function boiler() {
  return svg(240, 300, [shell('blShell'), gradient('blFire', ['#fde047', '#f97316', '#b91c1c'])], [
    path('M20 270 H220 L210 288 H30z', '#334155'),
    rect(40, 60, 160, 210, 'url(#blShell)', 'rx="14"'),
    rect(62, 96, 116, 70, '#1e293b', 'rx="6"'),
    path('M90 160 C86 140 100 132 96 112 C112 126 118 138 112 160z M120 160 C118 146 128 140 126 124 C138 136 142 146 136 160z', 'url(#blFire)', 2),
    rect(62, 186, 116, 56, '#e2e8f0', 'rx="4"'),
    rect(72, 196, 40, 22, '#0ea5e9', 'rx="2"'),
    lamp(130, 207, '#22c55e'),
    lamp(150, 207, '#ef4444'),
    rect(98, 18, 30, 42, 'url(#blShell)'),
    path('M70 60 V40 H40 M170 60 V40 H204', 'none', 8, 'stroke="#b91c1c"'),
  ]);
}

// A centrifugal chiller: two shells on saddles, the compressor over them and the starter panel.
function centrifugalChiller(id, compact) {
  const w = compact ? 280 : 340;
  return svg(w, 260, [shell(`${id}Shell`), gradient(`${id}Comp`, ['#93c5fd', '#2563eb', '#1e3a8a'])], [
    path(`M10 230 H${w - 10} L${w - 20} 248 H20z`, '#334155'),
    rect(30, 164, w - 100, 56, `url(#${id}Shell)`, 'rx="26"'),
    rect(30, 110, w - 100, 50, `url(#${id}Shell)`, 'rx="24"'),
    path(`M${w / 2 - 60} 110 C${w / 2 - 60} 60 ${w / 2 + 10} 50 ${w / 2 + 10} 80 V110z`, `url(#${id}Comp)`),
    rect(w / 2 - 20, 48, 70, 40, `url(#${id}Comp)`, 'rx="12"'),
    rect(w - 64, 70, 48, 150, '#e2e8f0', 'rx="4"'),
    rect(w - 56, 82, 32, 24, '#0ea5e9', 'rx="2"'),
    lamp(w - 48, 122, '#22c55e', 4),
    lamp(w - 32, 122, '#ef4444', 4),
    path('M60 220 V236 M110 220 V236', 'none', 8, 'stroke="#0369a1"'),
  ]);
}

// A walk-in freezer: insulated box, door with handle, evaporator unit and frost marks.
function freezer() {
  const frost = [40, 80, 120].map((x) => `<path d="M${x} 62 l8 8 m0 -8 l-8 8 M${x + 4} 60 v12" stroke="#e0f2fe" stroke-width="2" stroke-linecap="round"/>`);
  return svg(240, 260, [gradient('fzBox', ['#f8fafc', '#cbd5e1', '#94a3b8']), gradient('fzCoil', ['#7dd3fc', '#0369a1'])], [
    rect(20, 40, 200, 200, 'url(#fzBox)', 'rx="8"'),
    rect(32, 52, 120, 40, 'url(#fzCoil)', 'rx="4"'),
    ...frost,
    rect(40, 104, 110, 124, '#e2e8f0', 'rx="4"'),
    rect(132, 150, 10, 36, '#475569', 'rx="3"'),
    rect(166, 60, 40, 60, '#1e293b', 'rx="4"'),
    rect(172, 70, 28, 16, '#38bdf8', 'rx="2"'),
    lamp(186, 104, '#22c55e', 4),
    path('M20 240 H220', 'none', 6),
  ]);
}

// A turbo chiller as a dashboard widget: rounded card with the machine, a status strip and gauges.
function turboWidget() {
  return svg(300, 220, [gradient('twCard', ['#1e293b', '#0f172a']), shell('twShell'), gradient('twComp', ['#a5f3fc', '#0891b2', '#164e63'])], [
    rect(4, 4, 292, 212, 'url(#twCard)', 'rx="16"'),
    rect(16, 16, 268, 20, '#334155', 'rx="6"'),
    lamp(30, 26, '#22c55e', 5),
    lamp(48, 26, '#334155', 5),
    rect(30, 126, 180, 44, 'url(#twShell)', 'rx="20"'),
    rect(30, 82, 180, 40, 'url(#twShell)', 'rx="18"'),
    path('M80 82 C80 52 130 46 130 64 V82z', 'url(#twComp)'),
    rect(118, 48, 56, 30, 'url(#twComp)', 'rx="10"'),
    path('M24 184 H216', 'none', 4, 'stroke="#334155"'),
    rect(228, 60, 52, 40, '#0b1220', 'rx="6"'),
    rect(228, 112, 52, 40, '#0b1220', 'rx="6"'),
    `<path d="M236 88 L246 74 L256 84 L272 68" fill="none" stroke="#38bdf8" stroke-width="3" stroke-linejoin="round"/>`,
    `<path d="M236 140 L250 128 L262 136 L272 122" fill="none" stroke="#f59e0b" stroke-width="3" stroke-linejoin="round"/>`,
    rect(30, 192, 120, 10, '#0369a1', 'rx="5"'),
  ]);
}

// An absorption chiller in flat 2-D: two stacked shells, the generator drum and piping.
function absorption2d() {
  return svg(300, 240, [gradient('a2Shell', ['#e2e8f0', '#94a3b8']), gradient('a2Gen', ['#fdba74', '#ea580c'])], [
    rect(20, 140, 190, 60, 'url(#a2Shell)', 'rx="6"'),
    rect(30, 60, 170, 56, 'url(#a2Shell)', 'rx="6"'),
    path('M70 116 V140 M160 116 V140', 'none', 6),
    rect(226, 40, 56, 160, 'url(#a2Gen)', 'rx="6"'),
    rect(238, 150, 32, 30, '#fde047', 'rx="3"'),
    path('M200 80 H226 M210 170 H226', 'none', 6),
    path('M60 200 V222 M110 200 V222', 'none', 8, 'stroke="#0369a1"'),
    path('M90 60 V36 H150 V60', 'none', 8, 'stroke="#0891b2"'),
    path('M10 222 H290', 'none', 6),
  ]);
}

// A PLC rack in low-poly facets: power supply, CPU and I/O cards on a rail.
function plc() {
  const cards = [0, 1, 2, 3].map((i) => {
    const x = 118 + i * 34;
    return `${path(`M${x} 50 L${x + 28} 44 L${x + 28} 196 L${x} 202z`, i % 2 === 0 ? '#cbd5e1' : '#e2e8f0', 2)}${lamp(x + 10, 70, i === 3 ? '#f59e0b' : '#22c55e', 3.5)}<path d="M${x + 6} 110 h16 M${x + 6} 126 h16 M${x + 6} 142 h16" stroke="#475569" stroke-width="3"/>`;
  });
  return svg(280, 240, [gradient('plFace', ['#64748b', '#334155']), gradient('plCpu', ['#38bdf8', '#0369a1'])], [
    path('M12 214 L268 204 L268 220 L12 230z', '#475569'),
    path('M20 46 L64 40 L64 204 L20 210z', 'url(#plFace)'),
    path('M64 40 L112 34 L112 198 L64 204z', 'url(#plCpu)'),
    rect(74, 60, 28, 18, '#0f172a', 'rx="2"'),
    lamp(82, 96, '#22c55e', 3.5),
    lamp(94, 96, '#ef4444', 3.5),
    lamp(40, 70, '#22c55e', 4),
    ...cards,
  ]);
}

// Pipe fittings on a short pipe run.
function coupling() {
  return svg(240, 120, [steel('cpPipe', false), steel('cpBody', false)], [pipeH(10, 230, 60, 36, 'url(#cpPipe)'), rect(86, 34, 68, 52, 'url(#cpBody)', 'rx="6"'), path('M100 34 V86 M140 34 V86', 'none', 2)]);
}

function union() {
  return svg(240, 120, [steel('unPipe', false), steel('unNut', false)], [
    pipeH(10, 230, 60, 36, 'url(#unPipe)'),
    rect(80, 38, 24, 44, 'url(#unNut)', 'rx="3"'),
    rect(104, 28, 40, 64, 'url(#unNut)', 'rx="4"'),
    path('M114 28 V92 M124 28 V92 M134 28 V92', 'none', 2),
    rect(144, 38, 20, 44, 'url(#unNut)', 'rx="3"'),
  ]);
}

function flange(kind) {
  const id = `fl${kind}`;
  const body = [pipeH(10, kind === 'blind' ? 110 : 230, 70, 40, `url(#${id}Pipe)`)];
  if (kind === 'weld') body.push(path('M92 50 L120 36 V104 L92 90z', `url(#${id}Pipe)`, 3));
  if (kind === 'slip') body.push(rect(104, 44, 14, 52, `url(#${id}Pipe)`, 'rx="2"'));
  body.push(flangeSide(126, 70, 110, `url(#${id}Face)`, 16));
  if (kind !== 'blind') body.push(flangeSide(148, 70, 110, `url(#${id}Face)`, 16));
  if (kind === 'blind') body.push(circle(196, 70, 44, `url(#${id}Face)`), boltCircle(196, 70, 32, 6, 5), circle(196, 70, 10, '#94a3b8', 2));
  return svg(250, 140, [steel(`${id}Pipe`, false), steel(`${id}Face`)], body);
}

export const kPlantDrawings = {
  'HVAC/airflow_cooling.svg': airflow(false, true),
  'HVAC/airflow_heating.svg': airflow(true, true),
  'HVAC/coil_chilled.svg': coil('chilled'),
  'HVAC/coil_hot.svg': coil('hot'),
  'HVAC/coil_steam.svg': coil('steam'),
  'HVAC/damper.svg': damper(),
  'HVAC/fan_return.svg': ductFan(false),
  'HVAC/fan_supply.svg': ductFan(true),
  'Others/airflow_cooling.svg': airflow(false, false),
  'Others/airflow_heating.svg': airflow(true, false),
  'Boilers/boiler_01.svg': boiler(),
  'Chillers/centrifugal-chiller.svg': centrifugalChiller('cc', false),
  'Chillers/freezer.svg': freezer(),
  'Chillers/터보 냉동기_widget.svg': turboWidget(),
  'Chillers/흡수식 냉동기r_2d.svg': absorption2d(),
  'Controllers/plc_lowpoly.svg': plc(),
  'Pipes/coupling.svg': coupling(),
  'Pipes/union.svg': union(),
  'Pipes/flange_blind.svg': flange('blind'),
  'Pipes/flange_slip_on.svg': flange('slip'),
  'Pipes/flange_weld_neck.svg': flange('weld'),
};
