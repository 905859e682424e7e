// The attributes by which the monitoring runtime switches a running-only part on every tag poll,
// without a redraw: only with a bound status tag.
import type { CSSProperties } from 'react';

export type BypassAction = 'playState' | 'visibility';

export interface BypassProps {
  className?: string;
  'data-ststag'?: string;
  'data-bypass-action'?: BypassAction;
  style: CSSProperties;
}

export function bypassProps(stsTag: string | undefined, action: BypassAction, on: boolean, className: string, style: CSSProperties = {}): BypassProps {
  const state: CSSProperties = action === 'playState' ? { animationPlayState: on ? 'running' : 'paused' } : { visibility: on ? 'visible' : 'hidden' };
  if (!stsTag) return { className: className || undefined, style: { ...style, ...state } };
  return { className: `${className} scada-bypass`.trim(), 'data-ststag': stsTag, 'data-bypass-action': action, style: { ...style, ...state } };
}

export function boundTag(comp: Record<string, unknown>, key: string): string | undefined {
  const tags = comp.tags as Record<string, unknown> | undefined;
  const id = tags?.[key];
  return typeof id === 'string' && id !== '' ? id : undefined;
}
