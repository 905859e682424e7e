// The live scene: two tanks joined by pipes, lit, gridded and bloomed, with the overlay on top.
import { OrbitControls } from '@react-three/drei';
import { Canvas } from '@react-three/fiber';
import { useRef } from 'react';

import type { NestedTags } from '../../polling/tagValues';
import { TwinBloom } from './TwinBloom';
import { TwinLabelTracker } from './TwinLabelTracker';
import { TwinOverlay } from './TwinOverlay';
import { TwinPipe } from './TwinPipe';
import { TwinTank } from './TwinTank';
import { isTwinActive, kPipes, kTanks, kTwin, labelAnchor, levelColour, tankLabel, tankLevel } from './twinRules';
import './twin.css';

export function TwinScene({ tags }: { tags: NestedTags }) {
  const active = isTwinActive(tags);
  const levels = kTanks.map((tank) => tankLevel(tags, tank.tagId));
  const labels = useRef<(HTMLDivElement | null)[]>([]);
  const { camera, grid, orbit } = kTwin;
  return (
    <div className="tv-twin" data-testid="twin-scene" data-active={active}>
      <Canvas camera={{ position: [...camera.position], fov: camera.fov }} gl={{ antialias: true, preserveDrawingBuffer: true }}>
        <color attach="background" args={[kTwin.background]} />
        <ambientLight intensity={kTwin.ambient} />
        {kTwin.lights.map((light) => (
          <pointLight key={light.color} position={[...light.position]} intensity={light.intensity} color={light.color} />
        ))}
        <gridHelper args={[grid.size, grid.divisions, grid.centre, grid.lines]} position={[0, grid.y, 0]} />
        {kTanks.map((tank, i) => (
          <TwinTank key={tank.tagId} level={levels[i]!} position={tank.position} />
        ))}
        <TwinLabelTracker anchors={kTanks.map((tank) => labelAnchor(tank.position))} labels={labels} />
        {kPipes.map((pipe, i) => (
          <TwinPipe key={i} from={pipe.from} to={pipe.to} active={active} />
        ))}
        <OrbitControls
          enableDamping
          dampingFactor={orbit.damping}
          minPolarAngle={orbit.minPolar}
          maxPolarAngle={orbit.maxPolar}
          maxDistance={orbit.maxDistance}
        />
        <TwinBloom />
      </Canvas>
      {kTanks.map((tank, i) => (
        <div
          key={tank.tagId}
          ref={(node) => void (labels.current[i] = node)}
          className="tv-twin-label"
          data-testid="twin-label"
          data-tank={tank.name}
          data-colour={levelColour(levels[i]!)}
        >
          {tankLabel(tank.name, levels[i]!)}
        </div>
      ))}
      <TwinOverlay active={active} />
    </div>
  );
}
