// Korean texts of the 3-D twin window (the scene keeps its English texts).
export const koTwin: Readonly<Record<string, string>> = {
  'twin.loading': 'INITIALIZING CYBER TWIN ENGINE...',
  'twin.title': 'CYBER TWIN ENGINE',
  'twin.status': 'Status: ',
  'twin.online': 'ONLINE',
  'twin.standby': 'STANDBY',
  'twin.render': 'Render: WebGL 2.0',
  'twin.noWebgl': '이 창에서는 WebGL을 사용할 수 없습니다.',
};
