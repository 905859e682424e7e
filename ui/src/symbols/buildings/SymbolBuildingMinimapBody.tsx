// The minimap's map body, for the component and for its enlarged view: the picture with its
// markers, or the schematic plan with lit markers or the sample pumps.
import { Circle, Group, Image as KonvaImage, Rect, Text } from 'react-konva';

import type { CanvasTheme } from '../../canvas/runtime/themeAdapt';
import { imageAddress } from '../foundation/svgSource';
import { useLoadedImage } from '../foundation/imageCache';
import { SampleBadge } from '../foundation/SampleBadge';
import { MinimapPlan } from './MinimapPlan';
import {
  isLit,
  kMarkerOffColour,
  kPictureMarkerColour,
  kPlanMarkerColour,
  kSamplePumps,
  mapPicture,
  markerPoint,
  markersOf,
  markerText,
  type MinimapMarker,
} from './minimapRules';
import { N } from './nodeProps';

export interface MinimapBodyProps {
  w: number;
  h: number;
  comp: { src?: unknown; markers?: unknown; style?: Record<string, unknown> | null };
  theme: CanvasTheme;
  enlarged: boolean;
  read: (tagId: string) => unknown;
}

function Marker({ marker, at, colour, style, light, enlarged }: { marker: MinimapMarker; at: { x: number; y: number }; colour: string; style: Record<string, unknown>; light: boolean; enlarged: boolean }) {
  const text = markerText(marker, style, light, enlarged);
  return (
    <Group x={at.x} y={at.y} name="minimap-marker" id={`marker-${marker.id}`} markerColour={colour}>
      <Circle {...N} radius={8} fill={colour} opacity={0.6} />
      <Circle {...N} radius={4} fill={colour} stroke="#ffffff" strokeWidth={1} />
      {marker.label !== '' && (
        <Text {...N} text={marker.label} x={-80} y={12} width={160} align="center" fontSize={text.size} fontStyle={text.weight} fontFamily={text.family} fill={text.colour} wrap="none" />
      )}
    </Group>
  );
}

export function SymbolBuildingMinimapBody({ w, h, comp, theme, enlarged, read }: MinimapBodyProps) {
  const light = theme === 'light';
  const style = comp.style ?? {};
  const src = mapPicture(comp);
  const address = src === undefined ? undefined : imageAddress(src, true);
  const picture = useLoadedImage(address?.ok ? address.url : undefined);
  const markers = markersOf(comp);
  const area = { x: 8, y: 24, width: Math.max(1, w - 16), height: Math.max(1, h - 32) };
  const secondary = light ? '#475569' : '#94a3b8';
  if (src !== undefined && picture.status !== 'failed') {
    return (
      <Group listening={false} name="minimap-picture">
        <Rect {...N} width={w} height={h} cornerRadius={8} fill={light ? 'rgba(241, 245, 249, 0.95)' : 'rgba(15, 23, 42, 0.95)'} />
        {picture.status === 'loaded' && <KonvaImage {...N} image={picture.image} x={area.x} y={area.y} width={area.width} height={area.height} />}
        {markers.map((m) => (
          <Marker key={m.id} marker={m} at={markerPoint(m, area)} colour={m.colour ?? kPictureMarkerColour} style={style} light={light} enlarged={enlarged} />
        ))}
      </Group>
    );
  }
  const plan = { x: 8, y: 8, width: Math.max(1, w - 16), height: Math.max(1, h - 16) };
  return (
    <Group listening={false} name="minimap-schematic">
      <Rect {...N} width={w} height={h} cornerRadius={8} fill={light ? 'rgba(241, 245, 249, 0.95)' : 'rgba(15, 23, 42, 0.95)'} />
      <MinimapPlan x={plan.x} y={plan.y} w={plan.width} h={plan.height} light={light} />
      {markers.map((m) => {
        const lit = m.tagSts !== undefined && isLit(read(m.tagSts));
        return <Marker key={m.id} marker={m} at={markerPoint(m, plan)} colour={lit ? m.colour ?? kPlanMarkerColour : kMarkerOffColour} style={style} light={light} enlarged={enlarged} />;
      })}
      {markers.length === 0 && (
        <>
          {kSamplePumps.map((p) => (
            <Marker
              key={p.label}
              marker={{ id: p.label, x: p.x, y: p.y, label: p.label, colour: undefined, tagSts: undefined, textColor: undefined, fontSize: undefined, zoomFontSize: undefined, fontWeight: undefined, fontFamily: undefined }}
              at={markerPoint(p, plan)}
              colour={p.on ? '#22c55e' : '#ef4444'}
              style={style}
              light={light}
              enlarged={enlarged}
            />
          ))}
          <SampleBadge x={plan.x + 4} y={plan.y + 4} colour={secondary} fontSize={enlarged ? 12 : 9} />
        </>
      )}
    </Group>
  );
}
