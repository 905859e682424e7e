// The pieces every shipped template is built from: component records in the page's own key order,
// library images embedded as SVG data URLs of the shipped files, and a few layout helpers.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';

export const kResources = path.resolve(import.meta.dirname, '../../../resources');
export const kGraphics = path.join(kResources, 'graphics');

export const kInk = '#e2e8f0';
export const kMuted = '#94a3b8';
export const kAccent = '#38bdf8';
export const kSupply = '#ef4444';
export const kReturn = '#3b82f6';
export const kPanel = 'rgba(15, 23, 42, 0.85)';
export const kPanelStroke = '#334155';

export class Page {
  constructor() {
    this.components = [];
    this.counters = new Map();
  }

  get count() {
    return this.components.length;
  }

  // One record: the common fields first, in the order pages store them, then the type's own.
  add(type, x, y, width, height, { label, tags, showLabel, style, own } = {}) {
    const n = (this.counters.get(type) ?? 0) + 1;
    this.counters.set(type, n);
    const name = n === 1 ? type : `${type}_${n}`;
    const record = {
      id: `${type}_${n}`,
      type,
      x: Math.round(x),
      y: Math.round(y),
      width: Math.round(width),
      height: Math.round(height),
      name,
      label: label ?? name,
      tags: tags ?? {},
      showLabel: showLabel ?? false,
      rotation: 0,
      style: style ?? {},
      animations: {},
      alarms: {},
      ...(own ?? {}),
    };
    this.components.push(record);
    return record;
  }

  text(x, y, width, height, text, { size = 18, colour = kInk, weight, align = 'left' } = {}) {
    const style = { fontSize: size, textColor: colour, textAlign: align };
    if (weight) style.fontWeight = weight;
    return this.add('Text', x, y, width, height, { style, own: { text } });
  }

  value(x, y, width, height, unit, { size = 18, label } = {}) {
    return this.add('ValueBox', x, y, width, height, { label, style: { fontSize: size, unit, decimals: 1, backgroundColor: '#0f172a' } });
  }

  // An arrow over the box x, y (length by 30, or 30 by length when vertical), pointing along +x / +y
  // or back with reverse. Arrows are drawn left to right in their own box and turned about their
  // top-left corner, so the record's corner moves with the turn.
  arrow(x, y, length, { vertical = false, reverse = false, colour = kAccent } = {}) {
    const [rotation, ax, ay] = vertical ? (reverse ? [270, x, y + length] : [90, x + 30, y]) : reverse ? [180, x + length, y + 30] : [0, x, y];
    const record = this.add('Arrow', ax, ay, length, 30, {
      style: { arrowHeadStyle: 'open', strokeColor: colour, strokeWidth: 3 },
      own: { points: `M 0 15 L ${Math.round(length)} 15` },
    });
    record.rotation = rotation;
    return record;
  }

  pipeH(x, y, length, colour) {
    return this.add('PipeH', x, y, length, 20, { style: { strokeColor: colour, strokeWidth: 6, lineType: 'solid' } });
  }

  pipeV(x, y, length, colour) {
    return this.add('PipeV', x, y, 20, length, { style: { strokeColor: colour, strokeWidth: 6, lineType: 'solid' } });
  }

  panel(x, y, width, height, { fill = kPanel, stroke = kPanelStroke, radius = 12 } = {}) {
    return this.add('RoundRect', x, y, width, height, { style: { backgroundColor: fill, strokeColor: stroke, strokeWidth: 1, cornerRadius: radius } });
  }

  card(x, y, width, height, title) {
    return this.add('DashboardCard', x, y, width, height, {
      label: title,
      own: { color: 'transparent' },
      style: { backgroundColor: 'rgba(15, 23, 42, 0.6)', strokeColor: '#475569', strokeWidth: 1, cornerRadius: 8, textColor: kInk, fontSize: 16 },
    });
  }

  image(file, x, y, width, height) {
    const picked = libraryGraphic(file);
    return this.add('Image', x, y, width, height, {
      label: picked.name,
      style: { enableZoomOnClick: false },
      own: { src: picked.src, isCustomSvg: true, customSvgName: picked.name },
    });
  }

  // Rows of a caption and a value box under a heading until the page holds `target` components;
  // an odd remainder ends with a note line.
  readings(target, x, y, rows, { width = 360, pitch = 40, note = '값은 연결된 태그로 표시됩니다.' } = {}) {
    let row = 0;
    while (this.count + 2 <= target) {
      if (row >= rows.length) throw new Error(`readings: ${target - this.count} components left over after ${rows.length} rows`);
      const [caption, unit] = rows[row];
      const cy = y + row * pitch;
      this.text(x, cy, width - 130, pitch - 8, caption, { size: 16, colour: kMuted });
      this.value(x + width - 120, cy, 120, pitch - 8, unit, { size: 16 });
      row += 1;
    }
    if (this.count < target) this.text(x, y + row * pitch, width, pitch - 8, note, { size: 13, colour: kMuted });
  }

  done(expected, where) {
    if (this.count !== expected) throw new Error(`${where}: ${this.count} components, the table says ${expected}`);
    return this.components;
  }
}

// The library's files by base name (first found), read once.
let libraryIndex;
function index() {
  if (libraryIndex) return libraryIndex;
  libraryIndex = new Map();
  const walk = (dir) => {
    if (!existsSync(dir)) return;
    for (const entry of readdirSync(dir, { withFileTypes: true }).sort((a, b) => a.name.localeCompare(b.name))) {
      const full = path.join(dir, entry.name);
      if (entry.isDirectory()) walk(full);
      else if (entry.name.endsWith('.svg')) {
        const rel = path.relative(kGraphics, full).split(path.sep).join('/');
        if (!libraryIndex.has(rel)) libraryIndex.set(rel, full);
      }
    }
  };
  walk(kGraphics);
  return libraryIndex;
}

// Stand-ins, closest first, for a drawing the library does not hold yet.
const kStandIns = {
  'HVAC/': ['HVAC/Casing2D.svg', 'HVAC/AnalogValueDisplay.svg', 'Chillers/cooling_tower_isometric.svg'],
  'Sensors/': ['Sensors/pressure_gauge.svg', 'Sensors/temperature_sensor_01.svg', 'HVAC/AnalogValueDisplay.svg', 'Chillers/cooling_tower_isometric.svg'],
  'Chillers/': ['Chillers/absorption-chiller.svg', 'Chillers/cooling_tower_isometric.svg'],
};

export const standInsUsed = new Map();

// "HVAC/Casing2D.svg" → the data URL of that shipped file and its base name; a missing file falls
// back to the same base name in another folder, then to the closest stand-in (noted for the log).
export function libraryGraphic(file) {
  const files = index();
  const base = path.posix.basename(file, '.svg');
  let rel = files.has(file) ? file : [...files.keys()].find((k) => path.posix.basename(k, '.svg') === base);
  if (!rel) {
    const folder = file.slice(0, file.indexOf('/') + 1);
    rel = [...(kStandIns[folder] ?? []), ...files.keys()].find((k) => files.has(k));
    if (!rel) throw new Error(`no shipped graphic can stand in for ${file}`);
    standInsUsed.set(file, rel);
  }
  const svg = readFileSync(files.get(rel), 'utf8');
  return { name: path.posix.basename(rel, '.svg'), src: `data:image/svg+xml;charset=utf-8,${encodeURIComponent(svg)}` };
}
