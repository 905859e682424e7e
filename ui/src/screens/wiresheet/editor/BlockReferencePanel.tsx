// The type's reference: what it does and what each pin carries; the PID's worked example.
import { useI18n } from '../../../i18n/I18nProvider';
import { blockReference } from '../catalogue/blockReference';

export function BlockReferencePanel({ type }: { type: string }) {
  const { t } = useI18n();
  const ref = blockReference(type);
  return (
    <div className="tv-ws-reference" data-testid="ws-reference">
      <div className="tv-ws-reference-title">{t('ws.reference')}</div>
      {!ref ? (
        <p>{t('ws.noReference')}</p>
      ) : (
        <>
          <p>{ref.desc}</p>
          <div className="tv-ws-reference-head">{t('ws.refInputs')}</div>
          <ul>
            {Object.entries(ref.inputs).map(([pin, text]) => (
              <li key={pin}>
                <b>{pin}</b>: {text}
              </li>
            ))}
          </ul>
          <div className="tv-ws-reference-head">{t('ws.refOutputs')}</div>
          <ul>
            {Object.entries(ref.outputs).map(([pin, text]) => (
              <li key={pin}>
                <b>{pin}</b>: {text}
              </li>
            ))}
          </ul>
          {ref.example && (
            <div className="tv-ws-example">
              <div className="tv-ws-reference-head">{ref.example.title}</div>
              <div>
                {t('ws.refGains')}
                {ref.example.gains}
              </div>
              {ref.example.scenarios.map((s) => (
                <p key={s.name}>
                  <b>{s.name}</b>: {s.desc}
                </p>
              ))}
              <div className="tv-ws-reference-head">{t('ws.refTips')}</div>
              <ul>
                {ref.example.tips.map((tip) => (
                  <li key={tip}>{tip}</li>
                ))}
              </ul>
            </div>
          )}
        </>
      )}
    </div>
  );
}
