// The static layer is drawn from a bitmap once it has been still for 500 ms; any change shows the
// live layer at once. Editing never uses the bitmap.
export interface CacheableLayer {
  hasChildren(): boolean;
  cache(): unknown;
  clearCache(): unknown;
}

export const kStaticCacheDelayMs = 500;

type Timer = ReturnType<typeof setTimeout>;

export class StaticLayerCache {
  private timer: Timer | undefined;

  constructor(
    private readonly schedule: (fn: () => void, ms: number) => Timer = (fn, ms) => setTimeout(fn, ms),
    private readonly cancel: (timer: Timer) => void = (timer) => clearTimeout(timer),
  ) {}

  // The layer's content, the zoom, the pan or the stage size changed.
  changed(layer: CacheableLayer | null | undefined, isEditMode: boolean): void {
    this.dispose();
    if (!layer) return;
    layer.clearCache();
    if (isEditMode) return;
    this.timer = this.schedule(() => {
      this.timer = undefined;
      if (layer.hasChildren()) layer.cache();
    }, kStaticCacheDelayMs);
  }

  dispose(): void {
    if (this.timer !== undefined) this.cancel(this.timer);
    this.timer = undefined;
  }
}
