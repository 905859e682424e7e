// Korean texts of the page canvas.
export const koCanvas: Readonly<Record<string, string>> = {
  'canvas.prefixChoice': '설비 선택:',
  'canvas.zoomIn': '확대 (Zoom In)',
  'canvas.zoomOut': '축소 (Zoom Out)',
  'canvas.zoomMinus': '축소',
  'canvas.zoomPlus': '확대',
  'canvas.zoomReset': '90%로 되돌리기',
  'canvas.imageViewer.hint': '🖱 스크롤로 줌 · 배경 클릭으로 닫기',
  'canvas.imageViewer.close': '닫기',
  'canvas.imageViewer.zoomOut': '축소',
  'canvas.imageViewer.zoomIn': '확대',
  'canvas.imageViewer.actualSize': '원래 크기',
};
