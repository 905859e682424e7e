// One tank: shell, caps and an eased fill (its label is an HTML overlay of the scene).
import { useFrame } from '@react-three/fiber';
import { useRef } from 'react';
import { Color, type Mesh, type MeshStandardMaterial } from 'three';

import { ease, fillHeight, kTwin, levelColour, type Vec3 } from './twinRules';

export function TwinTank({ level, position }: { level: number; position: Vec3 }) {
  const fill = useRef<Mesh>(null);
  const material = useRef<MeshStandardMaterial>(null);
  const height = useRef<number>(kTwin.fill.minHeight);
  const target = useRef(new Color());
  const { tank, fill: f } = kTwin;

  useFrame(() => {
    height.current = ease(height.current, fillHeight(level));
    if (fill.current) {
      fill.current.scale.y = height.current;
      fill.current.position.y = f.bottom + height.current / 2;
    }
    if (material.current) {
      target.current.set(levelColour(level));
      material.current.color.lerp(target.current, kTwin.easing);
      material.current.emissive.lerp(target.current, kTwin.easing);
    }
  });

  return (
    <group position={position as [number, number, number]}>
      <mesh>
        <cylinderGeometry args={[tank.radius, tank.radius, tank.height, tank.segments]} />
        <meshStandardMaterial color={tank.color} wireframe transparent opacity={tank.opacity} />
      </mesh>
      {[tank.capY, -tank.capY].map((y) => (
        <mesh key={y} position={[0, y, 0]}>
          <cylinderGeometry args={[tank.capRadius, tank.capRadius, tank.capHeight, tank.segments]} />
          <meshStandardMaterial color={tank.color} transparent opacity={tank.capOpacity} />
        </mesh>
      ))}
      <mesh ref={fill} position={[0, f.bottom + kTwin.fill.minHeight / 2, 0]} scale={[1, kTwin.fill.minHeight, 1]}>
        <cylinderGeometry args={[f.radius, f.radius, 1, tank.segments]} />
        <meshStandardMaterial
          ref={material}
          color={kTwin.tank.color}
          emissive={kTwin.tank.color}
          emissiveIntensity={2}
          toneMapped={false}
          wireframe
          transparent
          opacity={f.opacity}
        />
      </mesh>
    </group>
  );
}
