// While a pipe is drawn: the point count, the hints, colour and size, and the create button.
import type { CSSProperties } from 'react';

import { useI18n } from '../../../i18n/I18nProvider';
import { kPipeSizes } from './pipeToolRules';
import { usePipeTool } from './pipeToolStore';

const kBar: CSSProperties = {
  position: 'absolute',
  top: 12,
  left: '50%',
  transform: 'translateX(-50%)',
  zIndex: 20,
  display: 'flex',
  alignItems: 'center',
  gap: 12,
  padding: '6px 14px',
  borderRadius: 8,
  background: 'rgba(15,23,42,0.92)',
  border: '1px solid #3b82f6',
  color: '#e2e8f0',
  fontSize: 12,
  whiteSpace: 'nowrap',
};

export function PipeInfoBar({ onFinish }: { onFinish: () => void }) {
  const { t } = useI18n();
  const count = usePipeTool((s) => s.points.length);
  const colour = usePipeTool((s) => s.colour);
  const size = usePipeTool((s) => s.size);
  const setColour = usePipeTool((s) => s.setColour);
  const setSize = usePipeTool((s) => s.setSize);
  return (
    <div style={kBar} data-testid="pipe-info-bar">
      <span data-testid="pipe-point-count">
        {t('pipes.points')}: {count}
      </span>
      <span style={{ color: '#94a3b8' }}>
        {t('pipes.hintClick')} · {t('pipes.hintDoubleClick')} · {t('pipes.hintEnter')} · {t('pipes.hintEscape')}
      </span>
      <label style={{ display: 'flex', alignItems: 'center', gap: 4 }}>
        {t('pipes.colour')}
        <input type="color" data-testid="pipe-colour" value={colour} onChange={(e) => setColour(e.target.value)} style={{ width: 28, height: 20, padding: 0, border: 'none' }} />
      </label>
      <label style={{ display: 'flex', alignItems: 'center', gap: 4 }}>
        {t('pipes.size')}
        <select data-testid="pipe-size" value={size} onChange={(e) => setSize(Number(e.target.value))}>
          {kPipeSizes.map((s) => (
            <option key={s} value={s}>
              {t(`pipes.size${s}`)}
            </option>
          ))}
        </select>
      </label>
      {count >= 2 && (
        <button type="button" data-testid="pipe-create" onClick={onFinish} style={{ padding: '3px 10px', borderRadius: 6, border: 'none', background: '#10b981', color: '#ffffff', cursor: 'pointer', fontWeight: 600 }}>
          {t('pipes.create')}
        </button>
      )}
    </div>
  );
}
