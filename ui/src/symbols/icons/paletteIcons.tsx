// The palette icon of a built-in type: its own line drawing, or the shipped picture the type is
// known by, else the plain circle of a type nobody drew.
import type { ReactElement } from 'react';

import { kControlIcons } from './controlIcons';
import { kEquipmentIcons } from './equipmentIcons';
import { kHvacGraphicIcons } from './hvacGraphicIcons';
import { iconSvg, kIconViewBox, type IconArt } from './iconParts';
import { kMachineIcons } from './machineIcons';
import { kPipeBuildingIcons } from './pipeBuildingIcons';
import { kShippedIconPictures } from './shippedIcons';

const kDrawn: Readonly<Record<string, IconArt>> = {
  ...kControlIcons,
  ...kEquipmentIcons,
  ...kHvacGraphicIcons,
  ...kMachineIcons,
  ...kPipeBuildingIcons,
};

// Types with a line drawing of their own.
export const kDrawnIconTypes: readonly string[] = Object.keys(kDrawn);
// Types shown by a shipped picture.
export const kPictureIconTypes: readonly string[] = Object.keys(kShippedIconPictures);
// Every type with an icon of its own (not the fallback circle).
export const kOwnIconTypes: readonly string[] = [...new Set([...kDrawnIconTypes, ...kPictureIconTypes])];

export const kFallbackIconType = '';

const cache = new Map<string, ReactElement>();

function build(type: string): ReactElement {
  const picture = Object.hasOwn(kShippedIconPictures, type) ? kShippedIconPictures[type] : undefined;
  // A shipped picture as an image element: loaded as a picture, never as markup.
  if (picture) return iconSvg(type, <image href={picture} x={0} y={0} width={20} height={20} preserveAspectRatio="xMidYMid meet" />);
  if (Object.hasOwn(kDrawn, type)) return iconSvg(type, kDrawn[type]);
  return fallbackIcon();
}

export function fallbackIcon(): ReactElement {
  return (
    <svg viewBox={kIconViewBox} data-icon={kFallbackIconType} aria-hidden="true">
      <circle cx="10" cy="10" r="7" fill="none" stroke="currentColor" strokeWidth="1.5" />
    </svg>
  );
}

export function hasOwnIcon(type: string): boolean {
  return Object.hasOwn(kShippedIconPictures, type) || Object.hasOwn(kDrawn, type);
}

// The icon element of a type (20 x 20 view box, drawn in the current text colour).
export function paletteIcon(type: string): ReactElement {
  let icon = cache.get(type);
  if (!icon) {
    icon = build(type);
    if (hasOwnIcon(type)) cache.set(type, icon);
  }
  return icon;
}
