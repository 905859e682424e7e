// Korean texts drawn by the foundation symbols.
export const koFoundation: Readonly<Record<string, string>> = {
  'foundation.framePlaceholder': '프레임 그래픽',
  'foundation.statusPlaceholder': '상태표시기',
  'foundation.titleDefault': '제목',
};
