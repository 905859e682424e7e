// Korean texts of the page canvas in monitoring.
export const koCanvas: Readonly<Record<string, string>> = {
  'canvas.prefixChoice': '설비 선택:',
};
