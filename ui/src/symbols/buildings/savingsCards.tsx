// The savings panels' drawings at design size (240 wide), shared by the panels on their own and by
// the savings zone that holds all three. Dark cards in every theme.
import { Group, Line, Rect, Text } from 'react-konva';

import { useI18n } from '../../i18n/I18nProvider';
import { fill } from '../../i18n/translate';
import { N } from './nodeProps';
import { Chip, kOn } from './panelParts';

export const kSavingsInk = { card: '#1e293b', stroke: '#334155', title: '#f1f5f9', text: '#94a3b8' } as const;
export const kSavingsWidth = 240;
export const kHeatingSavingsHeight = 130;
export const kOutdoorCompHeight = 100;
export const kReturnCompHeight = 100;

function Card({ h, title }: { h: number; title: string }) {
  return (
    <>
      <Rect {...N} width={kSavingsWidth} height={h} cornerRadius={8} fill={kSavingsInk.card} stroke={kSavingsInk.stroke} strokeWidth={1} />
      <Text {...N} name="panel-title" text={title} x={10} y={8} width={kSavingsWidth - 20} fontSize={12} fontStyle="bold" fill={kSavingsInk.title} wrap="none" ellipsis />
    </>
  );
}

export function HeatingSavingsCard({ title }: { title: string }) {
  const { t } = useI18n();
  return (
    <Group>
      <Card h={kHeatingSavingsHeight} title={title} />
      {[1, 2, 3].map((n) => (
        <Group key={n} x={10} y={6 + n * 30} name="savings-zone-row">
          <Text {...N} text={fill(t('buildings.zoneN'), { n })} y={4} fontSize={11} fill={kSavingsInk.text} />
          <Chip x={124} y={0} w={96} h={20} text={t('buildings.savingOn')} colour={kOn} />
        </Group>
      ))}
    </Group>
  );
}

export function OutdoorCompCard({ title }: { title: string }) {
  return (
    <Group>
      <Card h={kOutdoorCompHeight} title={title} />
      <Rect {...N} x={20} y={46} width={200} height={16} cornerRadius={8} fill="#0284c7" opacity={0.5} />
      <Rect {...N} x={60} y={46} width={120} height={16} cornerRadius={8} fill="#38bdf8" opacity={0.8} />
      {[
        { x: 180, text: 'MAX' },
        { x: 60, text: 'MIN' },
      ].map((m) => (
        <Group key={m.text} x={m.x} name="comp-band-marker">
          <Line {...N} points={[0, 40, 0, 68]} stroke="#facc15" strokeWidth={2} />
          <Text {...N} text={m.text} x={-20} y={72} width={40} align="center" fontSize={10} fontStyle="bold" fill="#facc15" />
        </Group>
      ))}
    </Group>
  );
}

const kReturnBoxes = [
  { key: 'buildings.returnTarget', value: '45.0 °C', colour: '#38bdf8' },
  { key: 'buildings.currentCorrection', value: '+2.5 °C', colour: '#facc15' },
  { key: 'buildings.applyLimit', value: '±5.0 °C', colour: '#f43f5e' },
];

export function ReturnCompCard({ title }: { title: string }) {
  const { t } = useI18n();
  return (
    <Group>
      <Card h={kReturnCompHeight} title={title} />
      {kReturnBoxes.map((b, i) => (
        <Group key={b.key} x={10 + i * 74} y={34} name="return-box">
          <Rect {...N} width={68} height={54} cornerRadius={6} fill="#0f172a" stroke={b.colour} strokeWidth={1} />
          <Text {...N} text={t(b.key)} y={8} width={68} align="center" fontSize={10} fill={kSavingsInk.text} wrap="none" />
          <Text {...N} text={b.value} y={28} width={68} align="center" fontSize={12} fontStyle="bold" fill={b.colour} wrap="none" />
        </Group>
      ))}
    </Group>
  );
}
