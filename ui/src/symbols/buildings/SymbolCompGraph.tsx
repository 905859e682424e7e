// A sample graph card; while edited only the area with its name.
import { Line } from 'react-konva';

import type { SymbolInputs } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { getThemeColors } from '../foundation/themeColors';
import { EditAreaNote } from './EditAreaNote';
import { N } from './nodeProps';
import { SamplePanel } from './SamplePanel';

export function SymbolCompGraph({ inputs }: { inputs: SymbolInputs }) {
  const { t } = useI18n();
  const c = getThemeColors(inputs.theme);
  if (inputs.isEditMode) return <EditAreaNote w={inputs.w} h={inputs.h} text={t('buildings.graphArea')} colour={c.textSecondary} />;
  return (
    <SamplePanel w={inputs.w} h={inputs.h} dw={300} dh={180} fill={c.cardBg} stroke={c.border} badgeColour={c.textSecondary}>
      {[0, 1, 2, 3].map((i) => (
        <Line {...N} key={i} points={[20, 40 + i * 32, 280, 40 + i * 32]} stroke={c.borderLight} strokeWidth={0.5} />
      ))}
      <Line {...N} name="comp-graph-line" points={[20, 50, 90, 70, 160, 100, 230, 120, 280, 130]} tension={0.3} stroke="#f97316" strokeWidth={2} />
      <Line {...N} points={[20, 140, 280, 140]} stroke={c.border} strokeWidth={1} />
    </SamplePanel>
  );
}
