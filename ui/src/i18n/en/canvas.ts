// English texts of the page canvas.
export const enCanvas: Readonly<Record<string, string>> = {
  'canvas.prefixChoice': 'Equipment:',
  'canvas.zoomIn': 'Zoom In',
  'canvas.zoomOut': 'Zoom Out',
  'canvas.zoomMinus': 'Zoom out',
  'canvas.zoomPlus': 'Zoom in',
  'canvas.zoomReset': 'Back to 90%',
  'canvas.imageViewer.hint': '🖱 Scroll to zoom · click the background to close',
  'canvas.imageViewer.close': 'Close',
  'canvas.imageViewer.zoomOut': 'Zoom out',
  'canvas.imageViewer.zoomIn': 'Zoom in',
  'canvas.imageViewer.actualSize': 'Actual size',
};
