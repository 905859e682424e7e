// The bare side of the worker bench: an OffscreenCanvas in a worker drawing the same value boxes
// (a rounded, outlined background and a centred text) every frame, with no records or engine.
const scope = self as unknown as { renderFrameTimes: number[]; onmessage: ((e: MessageEvent) => void) | null };
const frameTimes: number[] = [];
scope.renderFrameTimes = frameTimes;

interface Box {
  x: number;
  y: number;
  w: number;
  h: number;
  text: string;
}
let boxes: Box[] = [];
let ctx: OffscreenCanvasRenderingContext2D;
let canvas: OffscreenCanvas;

function frame() {
  const start = performance.now();
  ctx.setTransform(1, 0, 0, 1, 0, 0);
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  for (const b of boxes) {
    ctx.save();
    ctx.translate(b.x, b.y);
    ctx.beginPath();
    ctx.roundRect(0, 0, b.w, b.h, 4);
    ctx.fillStyle = 'rgba(51,65,85,1)';
    ctx.fill();
    ctx.strokeStyle = 'rgba(255,255,255,0.2)';
    ctx.lineWidth = 1;
    ctx.stroke();
    ctx.fillStyle = '#ffffff';
    ctx.font = "bold 10px 'Inter', monospace";
    ctx.textBaseline = 'alphabetic';
    ctx.textAlign = 'center';
    ctx.fillText(b.text, b.w / 2, b.h / 2 + 3.5);
    ctx.restore();
  }
  if (frameTimes.push(performance.now() - start) > 240) frameTimes.shift();
  requestAnimationFrame(frame);
}

scope.onmessage = (e) => {
  if (e.data.type === 'init') {
    canvas = e.data.canvas;
    ctx = canvas.getContext('2d')!;
    boxes = e.data.boxes;
    requestAnimationFrame(frame);
  } else if (e.data.type === 'values') {
    const values: string[] = e.data.values;
    boxes.forEach((b, i) => (b.text = values[i] ?? b.text));
  }
};
