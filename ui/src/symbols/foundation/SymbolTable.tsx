// "Table": equal cells over the box in one of four looks; tag cells refresh in place.
import { Group, Line, Rect, Text } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { cellContent, cellLook, tableConfig, tagCellText } from './tableRules';

export function SymbolTable({ inputs }: { inputs: SymbolInputs }) {
  const { w, h, comp } = inputs;
  const config = tableConfig(comp);
  const { look, rows, cols } = config;
  const cw = w / cols;
  const ch = h / rows;
  const type = String(comp.type ?? 'Table');
  const cells = [];
  for (let r = 0; r < rows; r++) {
    for (let c = 0; c < cols; c++) {
      const content = cellContent(config, r, c);
      const cl = cellLook(config, r, c);
      const fill =
        cl.fill === 'header'
          ? { fillLinearGradientStartPoint: { x: 0, y: 0 }, fillLinearGradientEndPoint: { x: 0, y: ch }, fillLinearGradientColorStops: [0, look.headerFrom, 1, look.headerTo] }
          : cl.fill !== undefined
            ? { fill: cl.fill }
            : undefined;
      const tag = content.kind === 'tag';
      cells.push(
        <Group key={`${r}_${c}`} x={c * cw} y={r * ch}>
          {fill && <Rect width={cw} height={ch} {...fill} listening={false} />}
          <Text
            name={tag ? 'table-cell dynamic-table-text' : 'table-cell'}
            tagId={tag ? content.tagId : undefined}
            text={tag ? tagCellText(inputs.getVal(type, content.tagId)) : content.text}
            x={4}
            y={4}
            width={Math.max(0, cw - 8)}
            height={Math.max(0, ch - 8)}
            align="center"
            verticalAlign="middle"
            wrap="none"
            ellipsis
            fontSize={config.fontSize}
            fontFamily={config.fontFamily}
            fontStyle={cl.bold ? 'bold' : 'normal'}
            fill={cl.text}
          />
        </Group>,
      );
    }
  }
  const lines = [];
  for (let c = 1; c < cols; c++) lines.push(<Line key={`c${c}`} points={[c * cw, 0, c * cw, h]} stroke={look.grid} strokeWidth={config.lineWidth} listening={false} />);
  for (let r = 1; r < rows; r++) lines.push(<Line key={`r${r}`} points={[0, r * ch, w, r * ch]} stroke={look.grid} strokeWidth={config.lineWidth} listening={false} />);
  return (
    <>
      <Rect width={w} height={h} fill={look.table} name="table-body" />
      {cells}
      {lines}
      <Rect width={w} height={h} stroke={look.border} strokeWidth={config.lineWidth} listening={false} name="table-border" />
    </>
  );
}
