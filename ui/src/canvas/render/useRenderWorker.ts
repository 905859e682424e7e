// The canvas's side of the render worker: in monitoring mode only (editing shows the overlay
// hidden and would keep a worker drawing nothing), creates it, hands it the overlay canvas, sends
// the simple components of the page, every new tag map and the stage size.
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState } from 'react';

import { liveValues } from '../../polling/liveValues';
import { isDrawable } from '../model';
import type { RuntimeComponent } from '../runtime/componentInputs';
import { adaptToTheme, type CanvasTheme } from '../runtime/themeAdapt';
import { prefixSubstitution, type PrefixSettings } from '../runtime/tagPrefix';
import type { GroupedTags } from './tagResolution';
import { workerDrawnSet } from './layering';
import { toWorkerInput } from './workerInput';
import type { FromWorker, ToWorker } from './workerMessages';

export interface RenderWorkerOptions {
  // The page's component list as the canvas receives it.
  components: RuntimeComponent[];
  isEditMode: boolean;
  // Width and height of the area the overlay covers, in canvas units.
  width: number;
  height: number;
  theme: CanvasTheme;
  // The page's prefix substitution: a change reloads the worker's components.
  settings: PrefixSettings | undefined;
  selectedPrefix: string;
  // The box the main canvas gives a component (its stored size, else its type's default).
  boxOf: (component: RuntimeComponent) => { x: number; y: number; width: number; height: number };
  tagUnit?: (tagId: string) => string | undefined;
  // A test or bench page may keep the worker off.
  disabled?: boolean;
}

export interface RenderWorkerState {
  ready: boolean;
  // Bumped with each worker: a canvas handed to one worker cannot be handed to another.
  generation: number;
  canvasRef: (element: HTMLCanvasElement | null) => void;
  // The components the worker draws while it is ready in monitoring; the main canvas leaves them out.
  drawn: ReadonlySet<RuntimeComponent>;
}

function liveTags(): GroupedTags | undefined {
  return liveValues.nested;
}

function absolute(src: string): string {
  try {
    return new URL(src, document.baseURI).href;
  } catch {
    return src;
  }
}

function disabledByPage(): boolean {
  return (window as unknown as { __TAVRIX_RENDER_WORKER_OFF__?: boolean }).__TAVRIX_RENDER_WORKER_OFF__ === true;
}

export function useRenderWorker(options: RenderWorkerOptions): RenderWorkerState {
  const worker = useRef<Worker | undefined>(undefined);
  const [ready, setReady] = useState(false);
  const [generation, setGeneration] = useState(0);
  const [canvas, setCanvas] = useState<HTMLCanvasElement | null>(null);
  const off =
    options.isEditMode || options.disabled === true || typeof Worker === 'undefined' || typeof OffscreenCanvas === 'undefined' || disabledByPage();

  const post = (message: ToWorker, transfer?: Transferable[]) => worker.current?.postMessage(message, transfer ?? []);

  useEffect(() => {
    if (off) return;
    const created = new Worker(new URL('./renderWorker.ts', import.meta.url), { type: 'module' });
    created.onmessage = (event: MessageEvent<FromWorker>) => {
      const message = event.data;
      if (message.type === 'initResult') setReady(message.success);
      // The engine gave out: the main canvas draws everything again.
      else if (message.type === 'engineFailed') setReady(false);
    };
    created.onerror = () => setReady(false);
    worker.current = created;
    setGeneration((g) => g + 1);
    return () => {
      created.postMessage({ type: 'stop' } satisfies ToWorker);
      created.terminate();
      if (worker.current === created) worker.current = undefined;
      setReady(false);
    };
  }, [off]);

  // The overlay goes to the worker once, as soon as both exist.
  const handed = useRef<HTMLCanvasElement | null>(null);
  useLayoutEffect(() => {
    if (!canvas || !worker.current || handed.current === canvas || canvas.dataset.generation !== String(generation)) return;
    if (typeof canvas.transferControlToOffscreen !== 'function') return;
    handed.current = canvas;
    canvas.width = Math.max(1, Math.floor(options.width));
    canvas.height = Math.max(1, Math.floor(options.height));
    const offscreen = canvas.transferControlToOffscreen();
    const engineUrl = new URL('engine/scadaEngine.js', document.baseURI).href;
    post({ type: 'init', canvas: offscreen, dpr: window.devicePixelRatio || 1, engineUrl }, [offscreen]);
  }, [canvas, generation]);

  const { isEditMode, theme, settings, selectedPrefix, boxOf } = options;
  // Only a new component list reloads the worker, not every render of the canvas.
  const all = options.components;
  const components = useMemo(() => all.filter(isDrawable), [all]);
  const tagUnit = useRef(options.tagUnit);
  tagUnit.current = options.tagUnit;
  const mapping = useMemo(
    () => ({ substitute: prefixSubstitution(settings, selectedPrefix), theme, tagUnit: (id: string) => tagUnit.current?.(id) }),
    [settings?.basePrefix, selectedPrefix, theme],
  );
  const drawn = useMemo(() => (isEditMode ? new Set<RuntimeComponent>() : workerDrawnSet(components, boxOf)), [components, isEditMode, boxOf]);
  useEffect(() => {
    if (!ready) return;
    const list = isEditMode
      ? []
      : components.filter((c) => drawn.has(c)).map((raw) => {
          const c = adaptToTheme(raw, theme);
          const { width, height } = boxOf(c);
          const input = toWorkerInput({ ...c, width, height }, mapping);
          // The worker resolves against its own script's address: pictures go as whole addresses.
          return typeof input.src === 'string' && input.src !== '' ? { ...input, src: absolute(input.src) } : input;
        });
    // Sent even when empty, so that the worker clears its drawing.
    post({ type: 'loadComponents', components: list });
    const tags = liveTags();
    if (!isEditMode && tags) post({ type: 'updateTags', tags });
  }, [ready, components, isEditMode, mapping, boxOf, drawn]);

  useEffect(() => {
    if (!ready || isEditMode) return;
    const onTags = () => {
      const tags = liveTags();
      if (tags) post({ type: 'updateTags', tags });
    };
    return liveValues.subscribe(onTags);
  }, [ready, isEditMode]);

  useEffect(() => {
    if (ready) post({ type: 'resize', width: options.width, height: options.height, dpr: window.devicePixelRatio || 1 });
  }, [ready, options.width, options.height]);

  const canvasRef = useCallback((element: HTMLCanvasElement | null) => setCanvas(element), []);
  return { ready: ready && !off, generation, canvasRef, drawn };
}
