// English texts of the page canvas in monitoring.
export const enCanvas: Readonly<Record<string, string>> = {
  'canvas.prefixChoice': 'Equipment:',
};
