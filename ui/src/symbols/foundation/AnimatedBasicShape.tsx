// The basic shapes: rectangles, rounded rectangles, a corner-to-corner line, circles and ellipses,
// with their dashes, gradient, the running border ring and blinking.
import type Konva from 'konva';
import { useEffect, useRef } from 'react';
import { Ellipse, Group, Line, Rect } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { requestLayerRedraw } from './animationTick';
import { borderRing, cornerRadiusOf, kRingStep, shapeActive, shapeAnimation, shapeBlinkOpacity, shapePaint } from './shapeRules';
import { useAnimationTick } from './useAnimationTick';

export function AnimatedBasicShape({ inputs, type }: { inputs: SymbolInputs; type: string }) {
  const { w, h, comp } = inputs;
  const paint = shapePaint(comp);
  const kind = shapeAnimation(comp);
  const active = shapeActive(comp, inputs.isEditMode, inputs.val);
  const ring = useRef<Konva.Shape>(null);
  const body = useRef<Konva.Group>(null);
  useAnimationTick(active && kind !== 'none', () => {
    if (kind === 'borderRing' && ring.current) {
      ring.current.dashOffset(ring.current.dashOffset() + kRingStep);
      requestLayerRedraw(ring.current.getLayer());
    } else if (kind === 'blink' && body.current) {
      body.current.opacity(shapeBlinkOpacity(Date.now()));
      requestLayerRedraw(body.current.getLayer());
    }
  });
  useEffect(() => {
    if (!(active && kind === 'blink')) body.current?.opacity(1);
  }, [active, kind]);

  const circular = type === 'ShapeCircle' || type === 'ShapeEllipse';
  const gradient = paint.gradient
    ? {
        fillLinearGradientStartPoint: { x: 0, y: circular ? -h / 2 : 0 },
        fillLinearGradientEndPoint: { x: 0, y: circular ? h / 2 : h },
        fillLinearGradientColorStops: [0, paint.gradient[0], 1, paint.gradient[1]],
      }
    : {};
  const outline = { stroke: paint.stroke, strokeWidth: paint.strokeWidth, dash: paint.dash };
  const fill = paint.fill ?? 'transparent';
  const ringLook = borderRing(comp, paint.strokeWidth);
  const ringProps = active && kind === 'borderRing' ? { stroke: ringLook.colour, strokeWidth: ringLook.width, dash: ringLook.dash, opacity: ringLook.opacity, listening: false, name: 'border-ring' } : undefined;

  let shape;
  let ringShape = null;
  if (type === 'Line') {
    const points = [0, 0, w, h];
    const stroke = paint.gradient ? { strokeLinearGradientStartPoint: { x: 0, y: 0 }, strokeLinearGradientEndPoint: { x: 0, y: h }, strokeLinearGradientColorStops: [0, paint.gradient[0], 1, paint.gradient[1]] } : {};
    shape = <Line points={points} {...outline} {...stroke} lineCap="round" hitStrokeWidth={Math.max(10, paint.strokeWidth)} name="shape-body" />;
    if (ringProps) ringShape = <Line ref={ring as React.RefObject<Konva.Line>} points={points} {...ringProps} />;
  } else if (circular) {
    const radius = { radiusX: w / 2, radiusY: h / 2 };
    shape = <Ellipse x={w / 2} y={h / 2} {...radius} fill={fill} {...gradient} {...outline} name="shape-body" />;
    if (ringProps) ringShape = <Ellipse ref={ring as React.RefObject<Konva.Ellipse>} x={w / 2} y={h / 2} {...radius} {...ringProps} />;
  } else {
    const cornerRadius = cornerRadiusOf(comp, type);
    shape = <Rect width={w} height={h} cornerRadius={cornerRadius} fill={fill} {...gradient} {...outline} name="shape-body" />;
    if (ringProps) ringShape = <Rect ref={ring as React.RefObject<Konva.Rect>} width={w} height={h} cornerRadius={cornerRadius} {...ringProps} />;
  }
  return (
    <Group ref={body}>
      {shape}
      {ringShape}
    </Group>
  );
}
