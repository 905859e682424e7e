// Keeps the HTML labels over their points of the scene: each frame a point is projected with
// the camera and its label moved there (hidden behind the camera).
import { useFrame } from '@react-three/fiber';
import { useMemo, type RefObject } from 'react';
import { Vector3 } from 'three';

import type { Vec3 } from './twinRules';

export function TwinLabelTracker({ anchors, labels }: { anchors: readonly Vec3[]; labels: RefObject<(HTMLDivElement | null)[]> }) {
  const point = useMemo(() => new Vector3(), []);
  useFrame(({ camera, size }) => {
    anchors.forEach((anchor, i) => {
      const label = labels.current?.[i];
      if (!label) return;
      point.set(anchor[0], anchor[1], anchor[2]).project(camera);
      const visible = point.z < 1;
      label.style.visibility = visible ? 'visible' : 'hidden';
      const x = ((point.x + 1) / 2) * size.width;
      const y = ((1 - point.y) / 2) * size.height;
      label.style.transform = `translate(-50%, -50%) translate(${x.toFixed(1)}px, ${y.toFixed(1)}px)`;
    });
  });
  return null;
}
