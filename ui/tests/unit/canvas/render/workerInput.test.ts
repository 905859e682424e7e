import { describe, expect, it } from 'vitest';

import { overlayPipePath, overlayPipeSize } from '../../../../src/canvas/model/pipeGeometry';
import { prefixSubstitution } from '../../../../src/canvas/runtime/tagPrefix';
import { toWorkerInput } from '../../../../src/canvas/render/workerInput';
import { drawnByWorker } from '../../../../src/canvas/render/workerTypes';

const plain = { substitute: (id: string) => id, theme: 'dark' };

// A path's runs, whatever their order and number separators.
const subpaths = (d: string) => d.replaceAll(',', ' ').split(/(?=M)/).map((run) => run.trim()).filter((run) => run !== '').sort();

describe('worker input records', () => {
  it('substitutes the page prefix in tagSts, tagVal and table cells', () => {
    const context = { ...plain, substitute: prefixSubstitution({ basePrefix: 'AHU_BASE' }, 'AHU_1F') };
    const input = toWorkerInput(
      { type: 'Table', tags: { sts: 'AHU_BASE.Run', val: 'AHU_BASE.OA' }, config: { rows: 2, cells: { '0_0': { value: 'A' }, '1_1': { isTagBinding: true, tagId: 'AHU_BASE.SA' } } } },
      context,
    );
    expect([input.tagSts, input.tagVal]).toEqual(['AHU_1F.Run', 'AHU_1F.OA']);
    expect(input.config).toEqual({ rows: 2, cells: { '0_0': { value: 'A' }, '1_1': { isTagBinding: true, tagId: 'AHU_1F.SA' } } });
  });

  it('maps the keys of a component as sent', () => {
    const input = toWorkerInput(
      {
        type: 'Arrow',
        x: 1,
        y: 2,
        width: 150,
        height: 30,
        radiusX: 4,
        stroke: '#f00',
        rotation: 90,
        tags: { sts: ' ' },
        animations: { type: 'flow', color: '#0f0', onState: '>', onValue: 1, flowDirection: -1 },
        style: { arrowHeadSize: 'large', arrowHeadStyle: 'open', doubleArrow: true, borderColor: '#333', backgroundColor: '#111' },
      },
      plain,
    );
    expect(input).toMatchObject({
      type: 'Arrow',
      x: 1,
      y: 2,
      rx: 4,
      stroke: '#f00',
      borderColor: '#333',
      bgColor: '#111',
      rotation: 90,
      tagSts: undefined,
      anim: { type: 'flow', color: '#0f0', onState: '>', onValue: 1 },
      flowDirection: -1,
      arrowHeadSize: 'large',
      arrowHeadStyle: 'open',
      doubleArrow: true,
      pipeSize: 0,
      pipePathData: '',
      label: '',
    });
  });

  it('takes the values the edit drawing uses for shapes and texts', () => {
    expect(toWorkerInput({ type: 'ShapeCircle', width: 120, height: 80, color: '#fff', style: { backgroundColor: '#10b981', strokeColor: '#064e3b' } }, plain)).toMatchObject({
      fill: '#10b981',
      color: undefined,
      stroke: '#fff',
      strokeWidth: 2,
      rx: 60,
      ry: 40,
    });
    expect(toWorkerInput({ type: 'RoundRect', style: { strokeColor: '#123' } }, plain)).toMatchObject({ stroke: '#123', cornerRadius: 8, fill: undefined });
    expect(toWorkerInput({ type: 'Text', text: 'Hi', color: '#f00', style: { fontSize: 24 } }, plain)).toMatchObject({ label: 'Hi', fill: undefined, color: undefined, textColor: '#f00', fontSize: 24, fontFamily: 'Inter, sans-serif' });
    expect(toWorkerInput({ type: 'ValueBox', style: { textColor: '#000000', unit: 'C' } }, plain)).toMatchObject({ label: '0.0', unit: 'C', textColor: '#ffffff', bgColor: 'rgba(0,0,0,0)', borderColor: 'rgba(255,255,255,0.2)', cornerRadius: 4, fontWeight: 'bold' });
    expect(toWorkerInput({ type: 'ValueBox' }, { ...plain, theme: 'light' })).toMatchObject({ textColor: '#000000', bgColor: undefined });
  });

  it.each([
    [{ type: 'PipeH', height: 20 }, 6],
    [{ type: 'PipeV', width: 30 }, 9],
    [{ type: 'PipeCross' }, 30],
    [{ type: 'PipeH', style: { pipeSize: 12 }, strokeWidth: 4 }, 12],
    [{ type: 'PipeH', strokeWidth: 4 }, 4],
    [{ type: 'PipeH', style: { strokeWidth: 5 } }, 5],
    [{ type: 'ShapeRect', strokeWidth: 5 }, 0],
  ])('pipe size of %j is %f', (component, size) => {
    expect(overlayPipeSize(component)).toBeCloseTo(size, 6);
  });

  it.each([
    ['Pipe', 'M 0,10 L 100,10'],
    ['PipeH', 'M 0,10 L 100,10'],
    ['PipeV', 'M 50,0 L 50,20'],
    ['PipeElbowTR', 'M 0,10 Q 50,10 50,20'],
    ['PipeElbowTL', 'M 100,10 Q 50,10 50,20'],
    ['PipeElbowBR', 'M 0,10 Q 50,10 50,0'],
    ['PipeElbowBL', 'M 100,10 Q 50,10 50,0'],
    ['PipeTeeDown', 'M 0,7 L 100,7 M 50,7 L 50,20'],
    ['PipeTeeUp', 'M 0,15 L 100,15 M 50,2 L 50,15'],
    ['PipeTeeRight', 'M 23,0 L 23,20 M 23,10 L 90,10'],
    ['PipeTeeLeft', 'M 63,0 L 63,20 M 10,10 L 63,10'],
    ['PipeCross', 'M 50,0 L 50,20 M 0,10 L 100,10'],
    ['PipeReducer', ''],
  ])('path of %s', (type, d) => {
    expect(subpaths(overlayPipePath(type, 100, 20, 6, undefined))).toEqual(subpaths(d));
  });

  it('a Pipe follows its points', () => {
    expect(subpaths(overlayPipePath('Pipe', 100, 20, 6, [0, 0, 10, 20, 30, 5]))).toEqual(subpaths('M 0,0 L 10,20 L 30,5'));
  });

  it.each([
    [{ type: 'ValueBox' }, true],
    [{ type: 'PipeBridge' }, true],
    [{ type: 'Lamp' }, false],
    [{ type: 'Rect' }, false],
    [{ type: 'ConnectedPipe' }, false],
    [{ type: 'Pump' }, false],
    [{ type: 'Image', src: 'a.png' }, true],
    [{ type: 'Image', src: 'a.png', animations: { type: 'none' } }, true],
    [{ type: 'Image', src: 'a.png', animations: { type: 'spin' } }, false],
    [{ type: 'UrlImage', src: 'a.png', style: { enableZoomOnClick: true } }, false],
    [{ type: 'Image', src: 'data:image/svg+xml;base64,AAA' }, false],
    [{ type: 'Image', src: 'graphics/fan.svg' }, false],
  ])('%j drawn by the worker: %s', (component, drawn) => {
    expect(drawnByWorker(component)).toBe(drawn);
  });
});
