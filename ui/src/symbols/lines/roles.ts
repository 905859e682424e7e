// The roles of the lines the canvas draws itself (pipes, polylines, arrows): what the canvas and the property editor take each type for.
import type { SymbolRoleTable } from '../../canvas/symbol';

export const kLineRoles: SymbolRoleTable = {
  Pipe: ['canvasLine', 'pipeLine', 'drawnPipe', 'resizeScalesStroke'],
  AnglePipe: ['canvasLine', 'pipeLine', 'drawnPipe', 'resizeScalesStroke'],
  TPipe: ['canvasLine', 'pipeLine', 'drawnPipe', 'resizeScalesStroke'],
  Polyline: ['canvasLine', 'edgeSnapLine', 'strokeLine', 'themedShape', 'behaviorStyleTabs', 'styleTabFirst'],
  Arrow: ['canvasLine', 'resizeScalesStroke', 'staticDrawing', 'strokeLine', 'behaviorStyleTabs', 'styleTabFirst'],
  ConnectedPipe: ['canvasLine', 'pipeLine'],
};
