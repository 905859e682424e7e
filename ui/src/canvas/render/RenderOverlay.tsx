// The canvas the render worker draws on: over the stage, deaf to the pointer, hidden while editing,
// following the stage's zoom and pan.
export interface RenderOverlayProps {
  generation: number;
  canvasRef: (element: HTMLCanvasElement | null) => void;
  width: number;
  height: number;
  scale: number;
  pan: { x: number; y: number };
  hidden: boolean;
}

export function RenderOverlay(props: RenderOverlayProps) {
  const { scale, pan } = props;
  const s = scale > 0 ? scale : 1;
  return (
    <canvas
      key={props.generation}
      ref={props.canvasRef}
      data-testid="render-overlay"
      data-generation={props.generation}
      style={{
        position: 'absolute',
        left: 0,
        top: 0,
        width: props.width,
        height: props.height,
        zIndex: 10,
        pointerEvents: 'none',
        display: props.hidden ? 'none' : 'block',
        transformOrigin: '0 0',
        transform: `scale(${s}) translate(${pan.x / s}px, ${pan.y / s}px)`,
      }}
    />
  );
}
