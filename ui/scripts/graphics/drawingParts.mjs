// Parameterised shapes shared by the library drawings: the document frame, gradients and the
// recurring parts (flanges, motors, gauges, nozzles). Colours follow the shipped drawings: slate
// metal, #0f172a outlines.
export const kInk = '#0f172a';

export function svg(w, h, defs, body) {
  return `<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 ${w} ${h}" width="${w}" height="${h}">
  <defs>
${defs.map((d) => `    ${d}`).join('\n')}
  </defs>
${body.map((b) => `  ${b}`).join('\n')}
</svg>
`;
}

// A linear gradient; `across` runs left to right, else top to bottom.
export function gradient(id, colours, across = false) {
  const step = colours.length > 1 ? 1 / (colours.length - 1) : 0;
  const stops = colours.map((c, i) => `<stop offset="${Math.round(i * step * 100) / 100}" stop-color="${c}"/>`).join('');
  return `<linearGradient id="${id}" x1="0" y1="0" x2="${across ? 1 : 0}" y2="${across ? 0 : 1}">${stops}</linearGradient>`;
}

export function radial(id, inner, outer) {
  return `<radialGradient id="${id}" cx="0.4" cy="0.35" r="0.7"><stop offset="0" stop-color="${inner}"/><stop offset="1" stop-color="${outer}"/></radialGradient>`;
}

export const steel = (id, across = true) => gradient(id, ['#64748b', '#f1f5f9', '#94a3b8', '#475569'], across);
export const shell = (id) => gradient(id, ['#e2e8f0', '#94a3b8', '#475569']);

// `extra` may name its own outline width.
export function rect(x, y, w, h, fill, extra = '') {
  const width = /(^|\s)stroke-width="/.test(extra) ? '' : ' stroke-width="3"';
  return `<rect x="${x}" y="${y}" width="${w}" height="${h}" fill="${fill}" stroke="${kInk}"${width}${extra ? ` ${extra}` : ''}/>`;
}

// `extra` may name its own stroke colour instead of the outline ink.
export function path(d, fill = 'none', width = 3, extra = '') {
  const stroke = /(^|\s)stroke="/.test(extra) ? '' : ` stroke="${kInk}"`;
  return `<path d="${d}" fill="${fill}"${stroke} stroke-width="${width}" stroke-linejoin="round"${extra ? ` ${extra}` : ''}/>`;
}

export function circle(cx, cy, r, fill, width = 3) {
  return `<circle cx="${cx}" cy="${cy}" r="${r}" fill="${fill}" stroke="${kInk}" stroke-width="${width}"/>`;
}

export function lamp(cx, cy, colour, r = 5) {
  return `<circle cx="${cx}" cy="${cy}" r="${r}" fill="${colour}" stroke="${kInk}" stroke-width="1.5"/>`;
}

// A flange seen from the side: a tall plate with two bolt heads, centred on (cx, cy).
export function flangeSide(cx, cy, height, fill, width = 14) {
  const x = cx - width / 2;
  const top = cy - height / 2;
  return [
    rect(x, top, width, height, fill, 'rx="2"'),
    `<rect x="${x - 3}" y="${top + 6}" width="${width + 6}" height="8" rx="2" fill="#334155"/>`,
    `<rect x="${x - 3}" y="${top + height - 14}" width="${width + 6}" height="8" rx="2" fill="#334155"/>`,
  ].join('');
}

// A pipe run drawn as a shaded bar between x0 and x1 at height cy.
export function pipeH(x0, x1, cy, size, fill) {
  return rect(x0, cy - size / 2, x1 - x0, size, fill);
}

export function pipeV(cx, y0, y1, size, fill) {
  return rect(cx - size / 2, y0, size, y1 - y0, fill);
}

// A dial gauge: face, ticks over 270 degrees and a needle at `fraction` of the scale.
export function gauge(cx, cy, r, fraction, faceId) {
  const ticks = [];
  for (let i = 0; i <= 10; i++) {
    const a = ((-225 + i * 27) * Math.PI) / 180;
    const r0 = r * (i % 5 === 0 ? 0.68 : 0.76);
    const r1 = r * 0.86;
    const p = (k) => `${Math.round((cx + k * Math.cos(a)) * 10) / 10} ${Math.round((cy + k * Math.sin(a)) * 10) / 10}`;
    ticks.push(`M${p(r0)} L${p(r1)}`);
  }
  const a = ((-225 + fraction * 270) * Math.PI) / 180;
  const tip = `${Math.round((cx + r * 0.7 * Math.cos(a)) * 10) / 10} ${Math.round((cy + r * 0.7 * Math.sin(a)) * 10) / 10}`;
  return [
    circle(cx, cy, r + 6, '#475569', 3),
    circle(cx, cy, r, `url(#${faceId})`, 2),
    `<path d="${ticks.join(' ')}" stroke="${kInk}" stroke-width="2" stroke-linecap="round"/>`,
    `<path d="M${cx} ${cy} L${tip}" stroke="#dc2626" stroke-width="3" stroke-linecap="round"/>`,
    circle(cx, cy, r * 0.1, '#1e293b', 1.5),
  ].join('');
}

// A motor on its side: ribbed body, end cap and terminal box; (x, y) its top-left corner.
export function motor(x, y, w, h, bodyId) {
  const ribs = [];
  for (let k = 1; k < 5; k++) ribs.push(`M${x + 8} ${y + (h * k) / 5} H${x + w - 10}`);
  return [
    rect(x, y, w, h, `url(#${bodyId})`, 'rx="6"'),
    `<path d="${ribs.join(' ')}" stroke="#1e3a8a" stroke-width="2"/>`,
    rect(x + w - 10, y + h * 0.2, 14, h * 0.6, '#334155', 'rx="3"'),
    rect(x + w * 0.3, y - 14, w * 0.34, 14, '#475569', 'rx="2"'),
  ].join('');
}

// Arrow heads along a line (flow direction), as a filled chevron at (x, y) pointing right.
export function chevron(x, y, size, colour) {
  return `<path d="M${x - size} ${y - size} L${x} ${y} L${x - size} ${y + size}" fill="none" stroke="${colour}" stroke-width="${Math.max(3, size / 2)}" stroke-linecap="round" stroke-linejoin="round"/>`;
}

// Hex bolt heads around a circle (a flange seen face on).
export function boltCircle(cx, cy, r, count, size) {
  const out = [];
  for (let i = 0; i < count; i++) {
    const a = (i * 2 * Math.PI) / count;
    out.push(`<circle cx="${Math.round((cx + r * Math.cos(a)) * 10) / 10}" cy="${Math.round((cy + r * Math.sin(a)) * 10) / 10}" r="${size}" fill="#334155" stroke="${kInk}" stroke-width="1.5"/>`);
  }
  return out.join('');
}
