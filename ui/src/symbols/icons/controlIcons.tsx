// Icons of the basic shapes, buttons and switches, the advanced panels and the choice-menu tiles.
import { arrowHead, circle, dot, ellipse, glyph, isoBox, line, path, rect, solid, type IconTable } from './iconParts';

const gear = (cx: number, cy: number) => (
  <>
    {circle(cx, cy, 1.8)}
    {path(`M${cx} ${cy - 3.6} v1.3 M${cx} ${cy + 3.6} v-1.3 M${cx - 3.6} ${cy} h1.3 M${cx + 3.6} ${cy} h-1.3 M${cx - 2.5} ${cy - 2.5} l0.9 0.9 M${cx + 2.5} ${cy + 2.5} l-0.9 -0.9 M${cx + 2.5} ${cy - 2.5} l-0.9 0.9 M${cx - 2.5} ${cy + 2.5} l0.9 -0.9`)}
  </>
);

const clock = (cx: number, cy: number, r: number) => (
  <>
    {circle(cx, cy, r)}
    {path(`M${cx} ${cy - r + 1.6} V${cy} l${r * 0.5} ${r * 0.35}`)}
  </>
);

const pushButton = (inner: 'bar' | 'ring') => (
  <>
    {circle(10, 10, 7.5)}
    {circle(10, 10, 4.8)}
    {inner === 'bar' ? line(10, 7.8, 10, 12.2, 1.8) : circle(10, 10, 1.9)}
  </>
);

// A tower of the 3D building menu with a swatch of its colour.
const building3D = (colour: string) => (
  <>
    {isoBox(4, 6, 7, 6, 12)}
    {path('M6 9 h3 M6 12 h3 M6 15 h3')}
    <circle cx={15.5} cy={15.5} r={2.3} fill={colour} strokeWidth={0.8} />
  </>
);

export const kControlIcons: IconTable = {
  // basic
  Arrow: (
    <>
      {line(3, 10, 16.5, 10)}
      {arrowHead(17, 10, 'right', 3)}
    </>
  ),
  Line: (
    <>
      {line(4.5, 15.5, 15.5, 4.5)}
      {dot(4.5, 15.5, 1.5)}
      {dot(15.5, 4.5, 1.5)}
    </>
  ),
  ShapeGroup: (
    <>
      {rect(2.5, 7.5, 9, 9, 0.5)}
      {circle(13, 7, 4.5)}
    </>
  ),
  Table: (
    <>
      {rect(2.5, 4, 15, 12, 1)}
      {path('M2.5 8 h15 M2.5 12 h15 M8 4 v12 M13 4 v12')}
    </>
  ),
  Text: path('M4.5 4.5 h11 M4.5 4.5 v2 M15.5 4.5 v2 M10 4.5 v11 M7.5 15.5 h5'),
  ValueBox: (
    <>
      {rect(1.5, 5.5, 17, 9, 1.5)}
      {glyph(10, 12, '123', 5.5)}
    </>
  ),
  Button: (
    <>
      {rect(2.5, 5.5, 15, 9, 2.5)}
      {line(7, 10, 13, 10, 1.6)}
    </>
  ),
  SettingButton: (
    <>
      {rect(1.5, 4.5, 17, 11, 2.5)}
      {gear(10, 10)}
    </>
  ),
  Switch: (
    <>
      {path('M1.5 13.5 H4.5 M15.5 13.5 H18.5')}
      {line(4.5, 13.5, 14, 6.5)}
      {dot(4.5, 13.5, 1.3)}
      {circle(15.5, 13.5, 1.3)}
    </>
  ),
  LampDome: (
    <>
      {path('M5 14 V11.5 a5 5 0 0 1 10 0 V14')}
      {rect(3.5, 14, 13, 3, 0.8)}
      {path('M10 2 v1.5 M3.5 5 l1 1 M16.5 5 l-1 1')}
    </>
  ),
  DashboardCard: (
    <>
      {rect(2, 3, 16, 14, 2)}
      {path('M2 7 h16')}
      {path('M5 14.5 v-3 M8 14.5 v-5 M11 14.5 v-2 M14 14.5 v-4')}
    </>
  ),
  ChangeImage: (
    <>
      {path('M6 5 V3 h12 v10 h-2')}
      {rect(2, 6, 13, 11, 0.8)}
      {path('M3.5 15 l3.5 -4 l2.5 2.5 l1.5 -1.5 l2.5 3')}
      {dot(11.5, 8.8, 1)}
    </>
  ),
  StatusIndicator: (
    <>
      {circle(10, 10, 7.5)}
      {dot(10, 10, 3.2)}
    </>
  ),
  // switch
  NavButtonDark: (
    <>
      {rect(1.5, 5.5, 17, 9, 2)}
      {line(5.5, 10, 13.5, 10)}
      {arrowHead(14, 10, 'right', 2.5)}
    </>
  ),
  ScheduleButton: (
    <>
      {rect(2, 2, 16, 16, 3)}
      {clock(10, 10, 5)}
    </>
  ),
  Button3D: (
    <>
      {rect(2, 8, 13, 8, 1)}
      {path('M2 8 l3 -3.5 h13 l-3 3.5 M18 4.5 v8 l-3 3.5')}
    </>
  ),
  ToggleSwitch: (
    <>
      {rect(1.5, 5.5, 17, 9, 4.5)}
      {dot(14, 10, 3)}
    </>
  ),
  SelectorSwitch: (
    <>
      {circle(10, 11, 6.5)}
      {line(7, 14, 13, 8, 2.6)}
      {dot(3.5, 3.5, 1)}
      {dot(16.5, 3.5, 1)}
    </>
  ),
  PushButtonGreen: pushButton('bar'),
  PushButtonRed: pushButton('ring'),
  EmergencyStop: (
    <>
      {path('M2.5 9.5 a7.5 5.5 0 0 1 15 0 z')}
      {rect(7, 9.5, 6, 3.5)}
      {rect(3.5, 13, 13, 4.5, 0.8)}
    </>
  ),
  RockerSwitch: (
    <>
      {rect(5.5, 1.5, 9, 17, 1.5)}
      {solid('M7.5 4 h5 l0 6 h-5z')}
      {line(7.5, 14, 12.5, 14)}
    </>
  ),
  SlideSwitch: (
    <>
      {rect(8, 1.5, 4, 17, 2)}
      {rect(5, 4, 10, 5, 1.2)}
      {line(7.5, 6.5, 12.5, 6.5)}
    </>
  ),
  // advanced
  Trend: (
    <>
      {path('M3 2.5 V17 H17.5')}
      {path('M5 13 L8.5 8.5 L11.5 11 L16.5 4.5')}
    </>
  ),
  AlarmSummary: (
    <>
      {rect(2.5, 3, 15, 14, 1.5)}
      {path('M8.5 7 h6.5 M8.5 10 h6.5 M8.5 13 h6.5')}
      {solid('M5.3 5.6 l1.3 2.2 h-2.6z M5.3 8.6 l1.3 2.2 h-2.6z M5.3 11.6 l1.3 2.2 h-2.6z')}
    </>
  ),
  UserEventLog: (
    <>
      {circle(5.5, 7, 2.3)}
      {path('M2 15 a3.5 3.5 0 0 1 7 0')}
      {path('M11 5.5 h6.5 M11 9.5 h6.5 M11 13.5 h6.5')}
    </>
  ),
  DataSheet: (
    <>
      {path('M4 2 h8.5 l3.5 3.5 V18 H4z M12.5 2 v3.5 H16')}
      {path('M6.5 9 h7 M6.5 12 h7 M6.5 15 h7 M10 9 v6')}
    </>
  ),
  Chart: (
    <>
      {path('M2.5 17.5 h15')}
      {rect(4.5, 10, 3, 7.5)}
      {rect(8.5, 5, 3, 12.5)}
      {rect(12.5, 12, 3, 5.5)}
    </>
  ),
  OutdoorResetChart: (
    <>
      {path('M3 2.5 V17 H17.5')}
      {path('M5 5.5 L8 5.5 L14 13 L16.5 13')}
      {dot(8, 5.5, 1.2)}
      {dot(14, 13, 1.2)}
    </>
  ),
  ScreenCall: (
    <>
      {rect(2, 3, 16, 11, 1.5)}
      {path('M7 17.5 h6 M10 14 v3.5')}
      {path('M7.5 11 L12.5 6 M9 6 h3.5 v3.5')}
    </>
  ),
  Part: path('M3 6.5 h4 a2.2 2.2 0 1 1 4.4 0 h4.6 v4 a2.2 2.2 0 1 0 0 4.4 v3.6 H3z'),
  Comment: (
    <>
      {path('M2.5 3.5 h15 v10 h-8 l-4 3.5 v-3.5 h-3z')}
      {path('M5.5 7 h9 M5.5 10 h6')}
    </>
  ),
  RealtimeGraph: (
    <>
      {rect(1.5, 4, 17, 12, 1.5)}
      {path('M3.5 10 q1.5 -4 3 0 t3 0 t3 0')}
      {dot(15, 10, 1.4)}
    </>
  ),
  BuildingMinimap: (
    <>
      {path('M2 5 l5 -2 l6 2 l5 -2 v12 l-5 2 l-6 -2 l-5 2z M7 3 v12 M13 5 v12')}
      {dot(10, 9, 1.6)}
    </>
  ),
  // comprehensive
  DashboardTitle: (
    <>
      {rect(1, 6, 18, 8, 1.5)}
      {line(5, 10, 15, 10, 2)}
    </>
  ),
  Building3DGroup: (
    <>
      {isoBox(2.5, 8, 5.5, 4, 10)}
      {isoBox(10.5, 5, 5, 4, 13)}
    </>
  ),
  // menu tiles
  ShapeRect: rect(2.5, 5, 15, 10),
  RoundRect: rect(2.5, 5, 15, 10, 3.5),
  // Its centre and radius marked, so it never reads as the circle of an undrawn type.
  ShapeCircle: (
    <>
      {circle(10, 10, 7.5)}
      {dot(10, 10, 1.1)}
      {line(10, 10, 15.3, 4.7)}
    </>
  ),
  ShapeEllipse: ellipse(10, 10, 8.5, 5.5),
  Building3DBlue: building3D('#3b82f6'),
  Building3DPurple: building3D('#8b5cf6'),
  Building3DGreen: building3D('#22c55e'),
  Building3DRed: building3D('#ef4444'),
  Building3DOrange: building3D('#f97316'),
  Building3DYellow: building3D('#eab308'),
  Building3DCyan: building3D('#06b6d4'),
  Building3DGray: building3D('#9ca3af'),
};
