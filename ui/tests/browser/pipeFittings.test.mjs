// Pipe fittings in Chromium against the real application: every fitting drawn on a page, thick
// and mirrored ones drawn alike in edit mode (shaded symbols) and in monitoring (the plain pipe
// layer), the bridge shaded from a named colour, arrows with their heads, and free pipes whose
// flow moves with and against their direction while their value runs.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { openPage, seedPages } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kTags = [{ id: 'flow_run', name: 'Flow run', type: 'DV', address: 'DV:virtual', value: '1' }];

const kPlain = ['PipeH', 'PipeV', 'PipeElbowTR', 'PipeElbowTL', 'PipeElbowBR', 'PipeElbowBL', 'PipeTeeDown', 'PipeTeeUp', 'PipeTeeRight', 'PipeTeeLeft', 'PipeCross'];
// One of each, then thick, turned and mirrored ones in their own colours.
const kFittings = [
  ...kPlain.map((type, i) => ({ id: `f_${type}`, type, x: 80 + (i % 6) * 150, y: 80 + Math.floor(i / 6) * 140, width: 100, height: 80 })),
  { id: 'thick_elbow', type: 'PipeElbowTR', x: 120, y: 420, width: 140, height: 100, flipX: true, style: { pipeSize: 34, strokeColor: '#f59e0b' } },
  { id: 'thick_tee', type: 'PipeTeeDown', x: 420, y: 400, width: 140, height: 100, flipY: true, rotation: 90, style: { pipeSize: 28 } },
  { id: 'thick_cross', type: 'PipeCross', x: 520, y: 420, width: 120, height: 120, flipX: true, flipY: true, color: '#22c55e', style: { pipeSize: 40 } },
  { id: 'thick_h', type: 'PipeH', x: 700, y: 440, width: 200, height: 30, flipX: true, rotation: 30, style: { pipeSize: 20, strokeColor: 'rgb(59, 130, 246)' } },
  { id: 'reducer', type: 'PipeReducer', x: 1000, y: 80, width: 120, height: 60, style: { pipeSize: 24 } },
  { id: 'bridge_red', type: 'PipeBridge', x: 1000, y: 200, width: 120, height: 80, color: 'red' },
  { id: 'bridge_bad', type: 'PipeBridge', x: 1000, y: 320, width: 120, height: 80, color: 'no-such-colour' },
  { id: 'arrow_open', type: 'Arrow', x: 1200, y: 100, width: 200, height: 40, style: { arrowHeadStyle: 'open', doubleArrow: true, strokeWidth: 3 } },
  { id: 'arrow_diamond', type: 'Arrow', x: 1200, y: 180, width: 200, height: 40, style: { arrowHeadStyle: 'diamond', arrowHeadSize: 'large' } },
  { id: 'flow_fwd', type: 'Pipe', x: 1200, y: 300, width: 300, height: 40, tags: { val: 'flow_run' }, animations: { type: 'flow' } },
  { id: 'flow_rev', type: 'Pipe', x: 1200, y: 380, width: 300, height: 40, tags: { val: 'flow_run' }, animations: { type: 'flow', flowDirection: 'reverse' } },
  { id: 'flow_off', type: 'Pipe', x: 1200, y: 460, width: 300, height: 40, tags: { val: 'no_such_tag' }, animations: { type: 'flow' } },
];
const kPages = [{ id: 'fittings', name: 'Fittings', components: kFittings }];
const kFast = kFittings.filter((c) => kPlain.includes(c.type)).map((c) => c.id);

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags }));
});

after(() => stopSuite(backend, browser));

beforeEach(() => seedPages(backend, kPages));

const open = (mode) => openPage(browser, backend, { pageId: 'fittings', mode });

// How each fitting is drawn, in canvas units: where its path is placed (the transform of the
// edit-mode item's mirrored drawing, or of the plain layer's node), the path and its strokes.
function drawnFittings(page, ids) {
  return page.evaluate((ids) => {
    const stage = window.Konva.stages.at(-1);
    const toCanvas = stage.getAbsoluteTransform().copy().invert();
    const placed = (node) => toCanvas.copy().multiply(node.getAbsoluteTransform()).getMatrix();
    const out = {};
    for (const id of ids) {
      const item = stage.findOne(`#${id}`);
      if (item) {
        const paths = item.find('.pipe-path');
        out[id] = { layer: item.getLayer().name(), matrix: placed(paths[0].getParent()), d: paths[0].data(), strokes: paths.map((p) => [p.stroke(), p.strokeWidth()]) };
        continue;
      }
      const fast = stage.findOne((n) => n.name() === 'fast-pipe' && n.getAttr('componentId') === id);
      if (fast) out[id] = { layer: fast.getLayer().name(), matrix: placed(fast), d: fast.getAttr('pipeData'), strokes: fast.getAttr('pipeStrokes').map((s) => [s.colour, s.width]) };
    }
    return out;
  }, ids);
}

const close = (a, b) => Math.abs(a - b) < 1e-6;

describe('pipe fittings', () => {
  it('thick, turned and mirrored fittings are drawn alike in edit mode and monitoring; screenshots kept', async () => {
    const edit = await open('edit');
    const inEdit = await drawnFittings(edit, kFast);
    if (process.env.TAVRIX_UI_ARTEFACTS) await edit.screenshot({ path: path.join(kArtefacts, 'fittings-edit.png') });
    await edit.close();
    const monitor = await open('monitoring');
    const inMonitoring = await drawnFittings(monitor, kFast);
    if (process.env.TAVRIX_UI_ARTEFACTS) await monitor.screenshot({ path: path.join(kArtefacts, 'fittings-monitoring.png') });
    // Monitoring draws the common fittings on the one layer that does not listen.
    assert.equal(await monitor.evaluate(() => window.Konva.stages.at(-1).findOne('.fast-pipe-layer').listening()), false);
    await monitor.close();
    for (const id of kFast) {
      const a = inEdit[id];
      const b = inMonitoring[id];
      assert.ok(a && b, `${id} drawn in both modes`);
      assert.equal(a.layer, 'dynamic-layer', id);
      assert.equal(b.layer, 'fast-pipe-layer', id);
      assert.equal(b.d, a.d, id);
      assert.deepEqual(b.strokes, a.strokes, id);
      a.matrix.forEach((v, i) => assert.ok(close(v, b.matrix[i]), `${id} placed alike: ${JSON.stringify([a.matrix, b.matrix])}`));
    }
    // The pipe size and colour are the fitting's own.
    assert.deepEqual(inEdit.thick_elbow.strokes.map(([, width]) => width), [34, 34 * 0.85, 34 * 0.55, 34 * 0.25]);
    assert.equal(inEdit.thick_elbow.strokes[1][0], '#f59e0b');
    assert.equal(inEdit.thick_cross.strokes[1][0], '#22c55e');
    assert.equal(inEdit.f_PipeH.strokes[0][1], 24);
    // Mirrored in both modes: the thick elbow's x axis is turned round.
    assert.ok(inMonitoring.thick_elbow.matrix[0] < 0);
  });

  it('bridges are shaded from any colour the browser reads, arrows carry their heads', async () => {
    const page = await open('edit');
    const drawn = await page.evaluate(() => {
      const stage = window.Konva.stages.at(-1);
      const edge = (id) => stage.findOne(`#${id}`).findOne('.bridge-run').stroke();
      const heads = (id) => stage.findOne(`#${id}`).find('.arrow-head').map((h) => ({ name: h.name(), fill: h.fill() ?? null, closed: h.closed() }));
      return { red: edge('bridge_red'), bad: edge('bridge_bad'), open: heads('arrow_open'), diamond: heads('arrow_diamond') };
    });
    assert.equal(drawn.red, '#d70000');
    assert.equal(drawn.bad, '#6c7b90');
    assert.deepEqual(drawn.open.map((h) => [h.name, h.closed, h.fill]), [['arrow-head arrow-head-open', false, null], ['arrow-head arrow-head-open', false, null]]);
    assert.deepEqual(drawn.diamond.map((h) => [h.name, h.closed]), [['arrow-head arrow-head-diamond', true]]);
    await page.close();
  });

  it('a running pipe with the flow animation moves its dashes forward or back; one whose value is off shows none', async () => {
    const page = await open('monitoring');
    const flowOf = (id) => page.evaluate((id) => window.Konva.stages.at(-1).findOne(`#${id}`)?.findOne('.pipe-flow')?.dashOffset() ?? null, id);
    // The offsets wrap around the dash pattern as they run: both are read in the frame that
    // showed them moved, not again afterwards.
    const moved = await page.waitForFunction(() => {
      const stage = window.Konva.stages.at(-1);
      const offset = (id) => stage.findOne(`#${id}`)?.findOne('.pipe-flow')?.dashOffset() ?? 0;
      const seen = { fwd: offset('flow_fwd'), rev: offset('flow_rev') };
      return seen.fwd <= -4 && seen.rev >= 4 && seen;
    });
    const seen = await moved.jsonValue();
    assert.ok(seen.fwd < 0 && seen.rev > 0, JSON.stringify(seen));
    assert.equal(await flowOf('flow_off'), null);
    await page.close();
  });
});
