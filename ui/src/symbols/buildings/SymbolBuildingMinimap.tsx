// The minimap on the page. In monitoring a click asks the page for the enlarged view; the markers
// read their own tags, which the canvas does not watch for this component, so it redraws itself
// whenever new values arrive.
import { useEffect, useReducer } from 'react';
import { Group, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { dispatchWindowEvent, WindowEvent } from '../../platform/windowEvents';
import { liveValues } from '../../polling/liveValues';
import { getThemeColors } from '../foundation/themeColors';
import { markersOf } from './minimapRules';
import { SymbolBuildingMinimapBody } from './SymbolBuildingMinimapBody';

type MinimapRecord = { src?: unknown; markers?: unknown; style?: Record<string, unknown> | null; type?: unknown };

export function SymbolBuildingMinimap({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, theme, isEditMode, getVal } = inputs;
  const comp = inputs.comp as MinimapRecord;
  const type = typeof comp.type === 'string' ? comp.type : 'BuildingMinimap';
  const watched = markersOf(comp).some((m) => m.tagSts !== undefined);
  const [, redraw] = useReducer((n: number) => n + 1, 0);
  useEffect(() => {
    if (!watched) return;
    return liveValues.subscribe(redraw);
  }, [watched]);
  const read = (tagId: string) => getVal(type, tagId);
  const open = () => {
    if (isEditMode) return;
    const tags: Record<string, unknown> = {};
    for (const m of markersOf(comp)) if (m.tagSts !== undefined) tags[m.tagSts] = read(m.tagSts);
    dispatchWindowEvent(WindowEvent.OpenMinimap, { w, h, tc: getThemeColors(theme), theme, comp: inputs.comp, tags, getVal });
  };
  return (
    <Group name="building-minimap" onClick={open} onTap={open}>
      <SymbolBuildingMinimapBody w={w} h={h} comp={comp} theme={theme} enlarged={false} read={read} />
      <Rect name="minimap-hit" width={w} height={h} fill="transparent" perfectDrawEnabled={false} />
    </Group>
  );
}
