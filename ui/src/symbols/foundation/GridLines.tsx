// The editor grid under the components: lines, or dots drawn as one shape; never hit.
import { Line, Shape } from 'react-konva';

import { gridArea, gridLines, gridStyle, type GridInput } from './gridRules';

export function GridLines(props: GridInput) {
  const style = gridStyle(props.theme ?? 'dark');
  const area = gridArea(props);
  if (props.gridType === 'dots') {
    return (
      <Shape
        name="grid-dots"
        listening={false}
        opacity={style.dotOpacity}
        sceneFunc={(ctx) => {
          ctx.beginPath();
          for (let x = area.x0; x <= area.x0 + area.width; x += area.step) {
            for (let y = area.y0; y <= area.y0 + area.height; y += area.step) {
              ctx.moveTo(x + 1.5, y);
              ctx.arc(x, y, 1.5, 0, Math.PI * 2);
            }
          }
          ctx.fillStyle = style.major.colour;
          ctx.fill();
        }}
      />
    );
  }
  return (
    <>
      {gridLines(props).map((line) => {
        const look = line.major ? style.major : style.minor;
        const points = line.vertical ? [line.at, area.y0, line.at, area.y0 + area.height] : [area.x0, line.at, area.x0 + area.width, line.at];
        const glow = line.major && style.major.glow > 0 ? { shadowColor: look.colour, shadowBlur: style.major.glow, shadowEnabled: true } : {};
        return <Line key={`${line.vertical ? 'v' : 'h'}${line.at}`} name={line.major ? 'grid-major' : 'grid-minor'} points={points} stroke={look.colour} strokeWidth={look.width} opacity={look.opacity} listening={false} {...glow} />;
      })}
    </>
  );
}
