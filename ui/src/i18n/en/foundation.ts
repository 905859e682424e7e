// English texts drawn by the foundation symbols.
export const enFoundation: Readonly<Record<string, string>> = {
  'foundation.framePlaceholder': 'Frame graphic',
  'foundation.statusPlaceholder': 'Status indicator',
  'foundation.titleDefault': 'Title',
};
