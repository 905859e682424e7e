// The command buttons (pills and circles): a glossy face over its shadow, an inner highlight and
// inset text; pressed it shrinks to 92 % until released. A click in monitoring sends the command
// of the state rules through onControl; FireButton2D and PageSelectButton never write.
import { useState, type PointerEvent } from 'react';

import type { HtmlSymbolProps } from '../../canvas/symbol';
import { useI18n } from '../../i18n/I18nProvider';
import { str } from '../foundation/boundValues';
import { fittedSize, kButtonFont } from './hvacFonts';
import { blinkColours, buttonCommand, buttonLook } from './hvacRules';
import { useBlink, useSvgIds } from './useHvacMotion';

export function HvacButton({ inputs, disabled }: HtmlSymbolProps) {
  const { t } = useI18n();
  const ids = useSvgIds();
  const [held, setHeld] = useState(false);
  const [pagePressed, setPagePressed] = useState(false);
  const type = typeof inputs.comp.type === 'string' ? inputs.comp.type : '';
  const caption = inputs.effectiveLabel ?? str(inputs.comp.text) ?? str(inputs.comp.label);
  const look = buttonLook(type, inputs, { stsInput: inputs.sts, pressed: pagePressed, caption });
  const phase = useBlink(look?.blink !== undefined);
  if (!look) return null;
  const colours = blinkColours(look, phase);
  const text = look.text ?? t(look.textKey ?? '');
  const active = !inputs.isEditMode && !disabled;
  const circle = look.shape === 'circle';
  const vw = circle ? 100 : 200;
  const vh = 100;
  const face = circle ? { r: 42 } : { x: 8, y: 8, width: 184, height: 80, rx: 40 };
  const fontSize = fittedSize(text, circle ? 66 : 150, circle ? 30 : 40);

  const release = () => setHeld(false);
  const onPointerDown = (e: PointerEvent) => {
    if (!active || e.button !== 0) return;
    setHeld(true);
  };
  const onClick = () => {
    if (!active) return;
    if (type === 'PageSelectButton') {
      setPagePressed((p) => !p);
      return;
    }
    const command = buttonCommand(inputs, inputs.isEditMode, disabled);
    if (command) inputs.onControl(type, command.tagId, command.value, inputs.comp);
  };

  return (
    <svg
      width="100%"
      height="100%"
      viewBox={`0 0 ${vw} ${vh}`}
      role="button"
      aria-label={text}
      aria-disabled={disabled || undefined}
      data-button-text={text}
      style={{ display: 'block', overflow: 'visible', cursor: inputs.isEditMode ? undefined : disabled ? 'not-allowed' : 'pointer', userSelect: 'none' }}
      onPointerDown={onPointerDown}
      onPointerUp={release}
      onPointerLeave={release}
      onPointerCancel={release}
      onClick={onClick}
    >
      <defs>
        <linearGradient id={ids('face')} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor={colours.highlight} />
          <stop offset="0.55" stopColor={colours.surface} />
          <stop offset="1" stopColor={colours.shadow} />
        </linearGradient>
        <linearGradient id={ids('gloss')} x1="0" y1="0" x2="0" y2="1">
          <stop offset="0" stopColor="#ffffff" stopOpacity="0.65" />
          <stop offset="1" stopColor="#ffffff" stopOpacity="0" />
        </linearGradient>
        <filter id={ids('drop')} x="-20%" y="-20%" width="140%" height="150%">
          <feDropShadow dx="0" dy="3" stdDeviation="3" floodColor="#000000" floodOpacity="0.45" />
        </filter>
      </defs>
      <g className="tv-hvac-press" style={{ transform: held ? 'scale(0.92)' : undefined }} data-pressed={held || undefined}>
        {circle ? (
          <>
            {colours.ring && <circle cx={50} cy={52} r={47} fill="none" stroke={colours.ring} strokeWidth={4} />}
            <circle cx={50} cy={54} r={face.r} fill={colours.shadow} filter={`url(#${ids('drop')})`} />
            <circle cx={50} cy={50} r={face.r} fill={`url(#${ids('face')})`} stroke={colours.shadow} strokeWidth={2} />
            <ellipse cx={50} cy={30} rx={28} ry={14} fill={`url(#${ids('gloss')})`} />
          </>
        ) : (
          <>
            <rect {...face} y={14} fill={colours.shadow} filter={`url(#${ids('drop')})`} />
            <rect {...face} fill={`url(#${ids('face')})`} stroke={colours.shadow} strokeWidth={2} />
            <rect x={24} y={12} width={152} height={30} rx={15} fill={`url(#${ids('gloss')})`} />
          </>
        )}
        <text
          x={vw / 2}
          y={circle ? 50 : 48}
          dy="0.36em"
          textAnchor="middle"
          fontFamily={kButtonFont}
          fontWeight={900}
          fontSize={fontSize}
          fill="#000000"
          fillOpacity={0.35}
          transform="translate(0 1.5)"
        >
          {text}
        </text>
        <text x={vw / 2} y={circle ? 50 : 48} dy="0.36em" textAnchor="middle" fontFamily={kButtonFont} fontWeight={900} fontSize={fontSize} fill={colours.text}>
          {text}
        </text>
      </g>
    </svg>
  );
}
