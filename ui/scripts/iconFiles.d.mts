import type { ReactElement } from 'react';

export const kIconTypes: readonly string[];
export const kDrawnAs: Readonly<Record<string, string>>;
export function typeIconText(paletteIcon: (type: string) => ReactElement, hasOwnIcon: (type: string) => boolean, type: string): string;
export function makerIconFiles(): Array<[string, string]>;
