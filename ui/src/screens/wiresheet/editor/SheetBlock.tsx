// One block on the wire sheet: header in its type's colour, pins with their names and, while
// live, their values; the tag or constant under it.
import { memo } from 'react';
import { Circle, Group, Rect, Text } from 'react-konva';

import { blockType } from '../catalogue/catalogue';
import { blockPins, blockSize, kBlockWidth, kHeaderHeight, kPinPitch, kPinRadius, liveText, type SheetNode } from './sheetRules';
import type { SheetColors } from './sheetColors';

export interface SheetBlockProps {
  node: SheetNode;
  colors: SheetColors;
  selected: boolean;
  draggable: boolean;
  // Live texts per pin, when live values show.
  inputValues?: Readonly<Record<string, string>>;
  outputValues?: Readonly<Record<string, string>>;
  caption?: string;
  commentEmpty: string;
  displayOnly?: string;
  onPinDown?: (node: SheetNode, side: 'in' | 'out', pin: string) => void;
  onPinUp?: (node: SheetNode, side: 'in' | 'out', pin: string) => void;
}

function SheetBlockImpl(p: SheetBlockProps) {
  const { node, colors } = p;
  const size = blockSize(node);
  const disabled = node.config?.disabled === true;
  if (node.type === 'Comment') {
    return (
      <Group id={node.id} name="ws-block" x={node.x} y={node.y} draggable={p.draggable} opacity={disabled ? 0.35 : 1}>
        <Rect width={size.w} height={size.h} fill={colors.comment} stroke={p.selected ? colors.selected : colors.border} strokeWidth={p.selected ? 2 : 1} dash={[4, 3]} cornerRadius={4} />
        <Text x={8} y={0} width={size.w - 16} height={size.h} verticalAlign="middle" text={node.description || p.commentEmpty} fontSize={12} fill={colors.text} ellipsis wrap="none" listening={false} />
      </Group>
    );
  }
  const type = blockType(node.type);
  const { inputs, outputs } = blockPins(node);
  return (
    <Group id={node.id} name="ws-block" x={node.x} y={node.y} draggable={p.draggable} opacity={disabled ? 0.35 : 1}>
      <Rect width={size.w} height={size.h} fill={colors.body} stroke={p.selected ? colors.selected : colors.border} strokeWidth={p.selected ? 3 : 1} cornerRadius={6} perfectDrawEnabled={false} />
      <Rect width={size.w} height={kHeaderHeight} fill={type?.color ?? colors.border} cornerRadius={[6, 6, 0, 0]} listening={false} perfectDrawEnabled={false} />
      <Text x={8} y={0} width={kBlockWidth - (p.displayOnly ? 64 : 16)} height={kHeaderHeight} verticalAlign="middle" text={node.label ?? ''} fontSize={12} fontStyle="bold" fill="#ffffff" ellipsis wrap="none" listening={false} />
      {p.displayOnly && (
        <Text x={kBlockWidth - 60} y={8} width={54} align="right" text={p.displayOnly} fontSize={9} fill="#fff7d6" listening={false} name="ws-display-only" />
      )}
      {inputs.map((pin, i) => {
        const y = kHeaderHeight + kPinPitch * i + kPinPitch / 2;
        return (
          <Group key={`in-${pin}`}>
            <Circle
              name="ws-pin"
              x={0}
              y={y}
              radius={kPinRadius}
              fill={colors.pinIn}
              stroke={colors.border}
              onMouseDown={(e) => {
                e.cancelBubble = true;
                p.onPinDown?.(node, 'in', pin);
              }}
              onMouseUp={() => p.onPinUp?.(node, 'in', pin)}
            />
            <Text x={10} y={y - 7} text={pin} fontSize={11} fill={colors.text} listening={false} />
            {p.inputValues?.[pin] !== undefined && (
              <Text x={-64} y={y - 7} width={56} align="right" text={p.inputValues[pin]} fontSize={10} fill={colors.live} listening={false} />
            )}
          </Group>
        );
      })}
      {outputs.map((pin, i) => {
        const y = kHeaderHeight + kPinPitch * i + kPinPitch / 2;
        return (
          <Group key={`out-${pin}`}>
            <Circle
              name="ws-pin"
              x={kBlockWidth}
              y={y}
              radius={kPinRadius}
              fill={colors.pinOut}
              stroke={colors.border}
              onMouseDown={(e) => {
                e.cancelBubble = true;
                p.onPinDown?.(node, 'out', pin);
              }}
              onMouseUp={() => p.onPinUp?.(node, 'out', pin)}
            />
            <Text x={kBlockWidth - 70} y={y - 7} width={60} align="right" text={pin} fontSize={11} fill={colors.text} listening={false} />
            {p.outputValues?.[pin] !== undefined && (
              <Text x={kBlockWidth + 8} y={y - 7} text={p.outputValues[pin]} fontSize={10} fontStyle="bold" fill={colors.live} listening={false} name="ws-live" />
            )}
          </Group>
        );
      })}
      {p.caption && <Text x={0} y={size.h + 4} width={size.w} text={p.caption} fontSize={11} fill={colors.muted} ellipsis wrap="none" listening={false} />}
    </Group>
  );
}

export const SheetBlock = memo(SheetBlockImpl);

// Live texts of a block's pins: outputs from the logic values; a wired input its source's
// value, an unwired one its configured default.
export function pinTexts(node: SheetNode, feeds: ReadonlyMap<string, { node: string; pin: string }>, outputs: Readonly<Record<string, Readonly<Record<string, number | null>>>>) {
  const { inputs, outputs: outs } = blockPins(node);
  const own = outputs[node.id] ?? {};
  const inputValues: Record<string, string> = {};
  for (const pin of inputs) {
    const feed = feeds.get(`${node.id}\u0000${pin}`);
    const v = feed ? outputs[feed.node]?.[feed.pin] : node.config?.[pin];
    if (v !== undefined && v !== null) inputValues[pin] = liveText(v);
  }
  const outputValues: Record<string, string> = {};
  for (const pin of outs) if (own[pin] !== undefined && own[pin] !== null) outputValues[pin] = liveText(own[pin]);
  return { inputValues, outputValues };
}
