// The fans of the parking ventilation panel with their start states.
export interface Fan {
  id: string;
  place: string;
  kind: 'supply' | 'exhaust' | 'induction';
  hz?: number;
  cmh?: string;
  on: boolean;
}

// Places are given in the window's language.
export function initialFans(t: (key: string) => string): Fan[] {
  const zone = (n: number) => `${n}${t('pid.vent.zoneSuffix')}`;
  return [
    { id: 'SF-001', place: t('pid.vent.placeSf1'), kind: 'supply', hz: 45, cmh: '8,000', on: true },
    { id: 'SF-002', place: t('pid.vent.placeSf2'), kind: 'supply', hz: 40, cmh: '6,000', on: true },
    { id: 'EF-001', place: t('pid.vent.placeEf1'), kind: 'exhaust', hz: 50, cmh: '4,000', on: true },
    { id: 'EF-002', place: t('pid.vent.placeEf2'), kind: 'exhaust', on: false },
    ...[1, 2, 3, 4].map((n) => ({ id: `IF-B1-0${n}`, place: `B1 ${zone(n)}`, kind: 'induction' as const, on: n !== 4 })),
    ...[1, 2, 3, 4, 5, 6, 7, 8].map((n) => ({ id: `IF-B2-0${n}`, place: `B2 ${zone(n)}`, kind: 'induction' as const, on: n !== 4 && n !== 8 })),
  ];
}
