// A pipe between the tanks; while the plant is active a sphere runs along it.
import { useFrame } from '@react-three/fiber';
import { useMemo, useRef } from 'react';
import { Quaternion, Vector3, type Mesh } from 'three';

import { kTwin, pipeGeometry, spherePosition, type Vec3 } from './twinRules';

export function TwinPipe({ from, to, active }: { from: Vec3; to: Vec3; active: boolean }) {
  const sphere = useRef<Mesh>(null);
  const { centre, length, direction } = pipeGeometry(from, to);
  // The cylinder stands on the y axis; turned onto the pipe's direction.
  const turn = useMemo(
    () => new Quaternion().setFromUnitVectors(new Vector3(0, 1, 0), new Vector3(direction[0], direction[1], direction[2])),
    [direction[0], direction[1], direction[2]],
  );

  useFrame(({ clock }) => {
    if (!sphere.current) return;
    const [x, y, z] = spherePosition(from, to, clock.getElapsedTime());
    sphere.current.position.set(x, y, z);
  });

  return (
    <group>
      <mesh position={centre as [number, number, number]} quaternion={turn}>
        <cylinderGeometry args={[kTwin.pipe.radius, kTwin.pipe.radius, length, 8]} />
        <meshStandardMaterial color={kTwin.tank.color} wireframe transparent opacity={kTwin.pipe.opacity} />
      </mesh>
      {active && (
        <mesh ref={sphere} position={from as [number, number, number]}>
          <sphereGeometry args={[kTwin.sphere.radius, 8, 8]} />
          <meshStandardMaterial color={kTwin.tank.color} emissive={kTwin.tank.color} emissiveIntensity={2} toneMapped={false} wireframe />
        </mesh>
      )}
    </group>
  );
}
