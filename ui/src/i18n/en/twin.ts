// English texts of the 3-D twin window.
export const enTwin: Readonly<Record<string, string>> = {
  'twin.loading': 'INITIALIZING CYBER TWIN ENGINE...',
  'twin.title': 'CYBER TWIN ENGINE',
  'twin.status': 'Status: ',
  'twin.online': 'ONLINE',
  'twin.standby': 'STANDBY',
  'twin.render': 'Render: WebGL 2.0',
  'twin.noWebgl': 'WebGL is not available in this window.',
};
