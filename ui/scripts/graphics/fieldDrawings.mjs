// Library drawings of the field devices: pumps, sensors, tanks and valves. Each entry: file under
// graphics/ → SVG text.
import { circle, flangeSide, gauge, gradient, kInk, lamp, motor, path, pipeH, pipeV, radial, rect, shell, steel, svg } from './drawingParts.mjs';
import { louvre } from './plantDrawings.mjs';

const motorBlue = (id) => gradient(id, ['#1e40af', '#60a5fa', '#1e3a8a'], true);

// Vertical multistage pumps on a skid with suction and discharge headers.
function boosterPump() {
  const pump = (x) => [rect(x - 16, 30, 32, 70, 'url(#bpMotor)', 'rx="5"'), rect(x - 8, 100, 16, 10, '#475569'), rect(x - 12, 110, 24, 56, 'url(#bpSteel)', 'rx="3"')].join('');
  return svg(300, 220, [steel('bpSteel'), motorBlue('bpMotor'), steel('bpPipe', false)], [
    path('M10 196 L22 184 H290 L278 196z', '#475569'),
    rect(10, 196, 268, 10, '#1e293b'),
    pipeH(40, 280, 172, 12, 'url(#bpPipe)'),
    pipeH(40, 280, 130, 12, 'url(#bpPipe)'),
    pump(80),
    pump(140),
    pump(200),
    rect(240, 60, 34, 70, 'url(#bpSteel)', 'rx="16"'),
  ]);
}

// A submersible pump: motor below, volute and the discharge riser, in a pit of water.
function submersible(drainage) {
  const water = drainage ? '#78716c' : '#38bdf8';
  return svg(200, 280, [steel('spBody'), gradient('spWater', [water, drainage ? '#44403c' : '#0369a1'])], [
    rect(20, 90, 160, 180, 'url(#spWater)', 'rx="4" fill-opacity="0.55"'),
    path('M20 90 V270 H180 V90', 'none', 4),
    pipeV(100, 10, 130, 20, 'url(#spBody)'),
    rect(64, 130, 72, 40, 'url(#spBody)', 'rx="10"'),
    rect(72, 170, 56, 80, 'url(#spBody)', 'rx="8"'),
    path('M72 190 h56 M72 210 h56 M72 230 h56', 'none', 2),
    drainage ? path('M80 250 L70 266 H130 L120 250z', '#334155', 2) : rect(80, 250, 40, 14, '#334155', 'rx="3"'),
    path('M100 10 V4 M84 4 H116', 'none', 6),
  ]);
}

function sumpDual() {
  const unit = (x) => [pipeV(x, 20, 150, 16, 'url(#sdBody)'), rect(x - 28, 150, 56, 34, 'url(#sdBody)', 'rx="8"'), rect(x - 22, 184, 44, 60, 'url(#sdBody)', 'rx="6"')].join('');
  return svg(280, 290, [steel('sdBody'), gradient('sdWater', ['#a8a29e', '#57534e'])], [
    rect(14, 110, 252, 170, 'url(#sdWater)', 'rx="4" fill-opacity="0.6"'),
    path('M14 100 V280 H266 V100', 'none', 4),
    unit(90),
    unit(190),
    pipeH(70, 210, 20, 14, 'url(#sdBody)'),
    circle(140, 200, 8, '#facc15', 2),
    path('M140 192 V120', 'none', 2),
  ]);
}

// Sensors.
function ductSensor() {
  return svg(120, 220, [shell('dsHead'), steel('dsProbe')], [
    rect(20, 10, 80, 70, 'url(#dsHead)', 'rx="8"'),
    rect(34, 24, 52, 22, '#1e293b', 'rx="3"'),
    lamp(60, 62, '#22c55e', 5),
    path('M10 92 H110', 'none', 6),
    rect(52, 80, 16, 20, '#475569'),
    rect(55, 100, 10, 108, 'url(#dsProbe)', 'rx="4"'),
  ]);
}

function fireDetector(alarm) {
  const glow = alarm ? '<circle cx="80" cy="86" r="44" fill="#ef4444" fill-opacity="0.3"/>' : '';
  return svg(160, 140, [radial('fdBody', '#ffffff', '#cbd5e1')], [
    path('M10 30 H150', 'none', 6),
    rect(30, 30, 100, 14, '#e2e8f0', 'rx="3"'),
    glow,
    path('M30 44 H130 L120 96 A40 18 0 0 1 40 96z', 'url(#fdBody)'),
    path('M52 66 H108 M56 80 H104', 'none', 2, 'stroke="#94a3b8"'),
    lamp(80, 108, alarm ? '#ef4444' : '#22c55e', 7),
  ]);
}

function flowMeter() {
  return svg(240, 180, [steel('fmPipe', false), gradient('fmBody', ['#93c5fd', '#2563eb', '#1e3a8a'])], [
    pipeH(10, 230, 130, 36, 'url(#fmPipe)'),
    flangeSide(62, 130, 64, '#94a3b8', 12),
    flangeSide(178, 130, 64, '#94a3b8', 12),
    rect(72, 100, 96, 60, 'url(#fmBody)', 'rx="8"'),
    rect(104, 70, 32, 30, '#475569'),
    rect(80, 14, 80, 56, '#e2e8f0', 'rx="8"'),
    rect(90, 24, 60, 24, '#0f172a', 'rx="3"'),
    `<path d="M96 40 h8 M110 40 h8 M124 40 h8 M138 40 h6" stroke="#22d3ee" stroke-width="4"/>`,
    lamp(120, 58, '#22c55e', 4),
  ]);
}

function pressureGauge() {
  return svg(160, 200, [radial('pgFace', '#ffffff', '#e2e8f0'), steel('pgStem')], [
    rect(70, 130, 20, 40, 'url(#pgStem)'),
    path('M56 170 H104 V186 H56z', '#475569'),
    gauge(80, 74, 56, 0.42, 'pgFace'),
  ]);
}

function temperatureSensor() {
  return svg(100, 220, [gradient('tsHead', ['#fef3c7', '#f59e0b', '#b45309']), steel('tsStem')], [
    rect(20, 10, 60, 60, 'url(#tsHead)', 'rx="30"'),
    circle(50, 40, 16, '#ffffff', 2),
    path('M50 40 V28', 'none', 3, 'stroke="#dc2626"'),
    rect(40, 70, 20, 20, '#475569'),
    path('M26 96 H74', 'none', 8),
    rect(45, 100, 10, 104, 'url(#tsStem)', 'rx="5"'),
    circle(50, 206, 8, '#dc2626', 2),
  ]);
}

// Tanks.
function cylindrical() {
  return svg(200, 280, [steel('ctShell'), gradient('ctWater', ['#7dd3fc', '#0284c7'])], [
    path('M24 60 V230 A76 22 0 0 0 176 230 V60z', 'url(#ctShell)'),
    path('M30 140 V228 A70 18 0 0 0 170 228 V140 A70 18 0 0 1 30 140z', 'url(#ctWater)', 2, 'fill-opacity="0.85"'),
    `<ellipse cx="100" cy="60" rx="76" ry="22" fill="#e2e8f0" stroke="${kInk}" stroke-width="3"/>`,
    rect(150, 80, 10, 140, '#f8fafc', 'rx="4" fill-opacity="0.6"'),
    path('M40 252 V272 M160 252 V272', 'none', 8),
  ]);
}

function elevated() {
  return svg(200, 300, [steel('etShell'), gradient('etWater', ['#7dd3fc', '#0369a1'])], [
    path('M50 140 L30 290 M150 140 L170 290 M40 220 H160 M50 140 L160 220 M150 140 L40 220', 'none', 5),
    rect(30, 30, 140, 110, 'url(#etShell)', 'rx="10"'),
    rect(40, 70, 120, 62, 'url(#etWater)', 'rx="4" fill-opacity="0.85"'),
    path('M20 30 L100 6 L180 30z', '#64748b'),
    pipeV(100, 140, 290, 12, '#94a3b8'),
  ]);
}

function fireWater() {
  return svg(240, 220, [gradient('fwShell', ['#fca5a5', '#dc2626', '#7f1d1d']), gradient('fwWater', ['#7dd3fc', '#0284c7'])], [
    rect(20, 30, 200, 170, 'url(#fwShell)', 'rx="8"'),
    rect(34, 96, 172, 92, 'url(#fwWater)', 'rx="4" fill-opacity="0.9"'),
    rect(34, 44, 60, 40, '#f8fafc', 'rx="4"'),
    path('M64 50 C56 62 52 68 58 76 C62 82 70 82 72 74 C76 66 70 58 64 50z', '#ef4444', 2),
    path('M20 200 H220', 'none', 6),
    pipeH(220, 236, 170, 14, '#94a3b8'),
  ]);
}

function rectangular() {
  const seams = [70, 120, 170].map((x) => `M${x} 40 V210`).join(' ') + ' M20 125 H220';
  return svg(240, 230, [shell('rtShell'), gradient('rtWater', ['#7dd3fc', '#0284c7'])], [
    rect(20, 40, 200, 170, 'url(#rtShell)', 'rx="4"'),
    rect(26, 110, 188, 94, 'url(#rtWater)', 'rx="2" fill-opacity="0.7"'),
    `<path d="${seams}" stroke="#64748b" stroke-width="2"/>`,
    rect(180, 20, 30, 20, '#475569', 'rx="2"'),
    path('M20 210 H220', 'none', 6),
  ]);
}

function advancedTank() {
  return svg(220, 300, [steel('atShell'), gradient('atWater', ['#67e8f9', '#0e7490'])], [
    path('M40 70 A70 40 0 0 1 180 70 V230 A70 40 0 0 1 40 230z', 'url(#atShell)'),
    path('M46 160 H174 V228 A64 34 0 0 1 46 228z', 'url(#atWater)', 2, 'fill-opacity="0.85"'),
    rect(184, 80, 14, 150, '#e2e8f0', 'rx="6"'),
    rect(187, 160, 8, 68, '#0891b2', 'rx="3"'),
    rect(94, 14, 32, 24, '#475569', 'rx="3"'),
    lamp(110, 52, '#22c55e', 5),
    path('M60 262 V292 M160 262 V292 M50 292 H170', 'none', 6),
  ]);
}

// Valves: a body on a pipe with its flanges, and the operator on top.
function valveBase(id, body, top) {
  return svg(220, 200, [steel(`${id}Pipe`, false), gradient(`${id}Body`, ['#94a3b8', '#e2e8f0', '#475569'], true), gradient(`${id}Op`, ['#f87171', '#b91c1c'])], [
    pipeH(6, 214, 150, 32, `url(#${id}Pipe)`),
    flangeSide(44, 150, 62, '#64748b', 12),
    flangeSide(176, 150, 62, '#64748b', 12),
    ...body,
    ...top,
  ]);
}

const bowtie = (fill) => path('M52 122 L110 150 L52 178z M168 122 L110 150 L168 178z', fill);

function gateValve() {
  return valveBase('gv', [bowtie('url(#gvBody)'), rect(100, 84, 20, 56, 'url(#gvBody)')], [path('M110 84 V40', 'none', 6), `<ellipse cx="110" cy="36" rx="46" ry="10" fill="url(#gvOp)" stroke="${kInk}" stroke-width="3"/>`]);
}

function globeValve() {
  return valveBase('gl', [`<ellipse cx="110" cy="150" rx="52" ry="38" fill="url(#glBody)" stroke="${kInk}" stroke-width="3"/>`, rect(96, 96, 28, 20, 'url(#glBody)')], [path('M110 96 V44', 'none', 6), circle(110, 36, 30, 'none', 6)]);
}

function ballValve() {
  return valveBase('bv', [rect(62, 116, 96, 68, 'url(#bvBody)', 'rx="20"'), circle(110, 150, 22, '#cbd5e1', 2)], [rect(104, 92, 12, 24, '#475569'), rect(104, 80, 96, 14, 'url(#bvOp)', 'rx="6"')]);
}

function checkValve() {
  return valveBase('ck', [rect(58, 112, 104, 76, 'url(#ckBody)', 'rx="10"'), path('M80 178 L140 122', 'none', 6), circle(140, 122, 6, '#334155', 2)], [rect(84, 96, 52, 16, '#475569', 'rx="3"'), `<path d="M96 72 H126 M118 64 L128 72 L118 80" fill="none" stroke="#16a34a" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>`]);
}

// A control valve: globe body, yoke and a diaphragm or motor actuator.
function controlValve(id, electric) {
  const actuator = electric
    ? [rect(72, 20, 76, 52, 'url(#' + id + 'Act)', 'rx="6"'), rect(84, 30, 30, 14, '#0f172a', 'rx="2"'), lamp(130, 37, '#22c55e', 4)]
    : [path('M60 56 A50 26 0 0 1 160 56z', 'url(#' + id + 'Act)'), rect(60, 56, 100, 10, '#475569')];
  const svgText = valveBase(id, [`<ellipse cx="110" cy="150" rx="50" ry="36" fill="url(#${id}Body)" stroke="${kInk}" stroke-width="3"/>`, path('M92 114 V72 M128 114 V72', 'none', 5)], [path('M110 114 V66', 'none', 5), ...actuator]);
  return svgText.replace('</defs>', `  ${gradient(`${id}Act`, electric ? ['#cbd5e1', '#64748b'] : ['#93c5fd', '#1d4ed8'])}\n  </defs>`);
}

function valve01() {
  return valveBase('v1', [bowtie('url(#v1Body)')], [path('M110 150 V70', 'none', 6), rect(78, 56, 64, 16, 'url(#v1Op)', 'rx="6"')]);
}

function advancedDamper() {
  return svg(240, 250, [shell('dpFrame'), steel('dpBlade', false), gradient('adAct', ['#4ade80', '#15803d'])], [...louvre(0.7, 5), rect(160, 200, 60, 36, 'url(#adAct)', 'rx="6"'), rect(170, 208, 26, 12, '#0f172a', 'rx="2"'), lamp(206, 214, '#facc15', 4), path('M190 200 V194', 'none', 4)]);
}

function valveDamper() {
  return svg(220, 220, [shell('dpFrame'), steel('dpBlade', false)], [...louvre(0, 3)]);
}

export const kFieldDrawings = {
  'Pumps/booster_pump_01.svg': boosterPump(),
  'Pumps/submersible_drainage_pump_01.svg': submersible(true),
  'Pumps/submersible_pump_01.svg': submersible(false),
  'Pumps/sump_pump_dual_01.svg': sumpDual(),
  'Sensors/duct_temperature_sensor_01.svg': ductSensor(),
  'Sensors/fire_detector_alarm.svg': fireDetector(true),
  'Sensors/fire_detector_normal.svg': fireDetector(false),
  'Sensors/flow_meter_01.svg': flowMeter(),
  'Sensors/pressure_gauge.svg': pressureGauge(),
  'Sensors/temperature_sensor_01.svg': temperatureSensor(),
  'Tanks/advanced-tank.svg': advancedTank(),
  'Tanks/cylindrical_tank_01.svg': cylindrical(),
  'Tanks/elevated_tank_01.svg': elevated(),
  'Tanks/fire_water_tank_01.svg': fireWater(),
  'Tanks/rectangular_tank_01.svg': rectangular(),
  'Valves/advanced-damper.svg': advancedDamper(),
  'Valves/check_valve.svg': checkValve(),
  'Valves/damper.svg': valveDamper(),
  'Valves/gate_valve.svg': gateValve(),
  'Valves/temperature_control_valve_01.svg': controlValve('tc', true),
  'Valves/valve_01.svg': valve01(),
  'Valves/valve_ball.svg': ballValve(),
  'Valves/valve_control.svg': controlValve('vc', false),
  'Valves/valve_globe.svg': globeValve(),
};
