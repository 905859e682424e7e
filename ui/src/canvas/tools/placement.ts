// What the palette hands the canvas: the data of a drag (read by the drop handler) and the item
// armed by a click for the next click on the stage.
import { create } from 'zustand';

// The drag's data, one text per key, as the drop handler reads it from the data transfer.
export interface PlacementPayload {
  componentType: string; // the item id, or "CustomImage" for a library or user graphic
  customImageName?: string;
  customSvgContent?: string;
  customRasterSrc?: string;
}

export const kPlacementKeys = ['componentType', 'customImageName', 'customSvgContent', 'customRasterSrc'] as const;

export function writePayload(transfer: DataTransfer, payload: PlacementPayload): void {
  for (const key of kPlacementKeys) {
    const value = payload[key];
    if (typeof value === 'string') transfer.setData(key, value);
  }
}

// A drop without a component type is no placement.
export function readPayload(transfer: Pick<DataTransfer, 'getData'>): PlacementPayload | null {
  const componentType = transfer.getData('componentType');
  if (!componentType) return null;
  const payload: PlacementPayload = { componentType };
  for (const key of kPlacementKeys.slice(1)) {
    const value = transfer.getData(key);
    if (value) payload[key] = value;
  }
  return payload;
}

// The item armed for click placement; the same payload, keyed as the palette arms it.
export interface ArmedItem {
  type: string;
  customImageName?: string;
  customSvgContent?: string;
  customRasterSrc?: string;
}

interface ArmedState {
  armed: ArmedItem | null;
  arm: (item: ArmedItem | null) => void;
}

export const useArmedItem = create<ArmedState>((set) => ({
  armed: null,
  arm: (armed) => set({ armed }),
}));

export const armedPayload = (item: ArmedItem): PlacementPayload => ({
  componentType: item.type,
  customImageName: item.customImageName,
  customSvgContent: item.customSvgContent,
  customRasterSrc: item.customRasterSrc,
});
