// The integration guide: shown as text, downloaded as an HTML file, and printed through a
// hidden frame.
import { useMemo } from 'react';

import { saveExport } from '../../notifications/saveExport';
import { useI18n } from '../../i18n/I18nProvider';
import { buildGuide, guideBase, guideHtml, kGuideFile } from './rules/apiGuide';

const kPrintDelayMs = 500;
const kFrameRemoveMs = 1000;

export function MobileApiTab({ tunnel, address, token }: { tunnel: string; address: string; token: string }) {
  const { t } = useI18n();
  const guide = useMemo(() => buildGuide(t, guideBase(tunnel, address), token), [t, tunnel, address, token]);

  const print = () => {
    const frame = document.createElement('iframe');
    frame.style.position = 'fixed';
    frame.style.width = '0';
    frame.style.height = '0';
    frame.style.border = '0';
    frame.setAttribute('sandbox', 'allow-modals allow-same-origin');
    frame.srcdoc = guideHtml(guide);
    document.body.appendChild(frame);
    setTimeout(() => {
      frame.contentWindow?.print();
      setTimeout(() => frame.remove(), kFrameRemoveMs);
    }, kPrintDelayMs);
  };

  return (
    <div className="tv-srv-guide" data-testid="mobile-api-guide">
      <div className="tv-srv-row">
        <h3>{guide.title}</h3>
        <span className="tv-header-spacer" />
        <button type="button" onClick={() => void saveExport({ name: kGuideFile, data: guideHtml(guide), type: 'text/html;charset=utf-8' }, t).catch(() => undefined)}>
          {t('servers.api.html')}
        </button>
        <button type="button" onClick={print}>
          {t('servers.api.pdf')}
        </button>
      </div>
      <h4>{guide.authTitle}</h4>
      <p>{guide.authText}</p>
      <pre className="tv-srv-code">{guide.authHeader}</pre>
      <h4>{guide.kindsTitle}</h4>
      <table className="tv-srv-kinds">
        <tbody>
          {guide.kinds.map(([kind, meaning]) => (
            <tr key={kind}>
              <td>
                <code>{kind}</code>
              </td>
              <td>{meaning}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <h4>{guide.endpointsTitle}</h4>
      {guide.endpoints.map((ep) => (
        <section key={ep.path} className="tv-srv-card">
          <div>
            <b className="tv-srv-method">{ep.method}</b> <code>{ep.path}</code>
          </div>
          <p>{ep.description}</p>
          <pre className="tv-srv-code">
            {`${ep.method} ${ep.example}\n${guide.authHeader}`}
            {ep.body ? `\nContent-Type: application/json\n\n${ep.body}` : ''}
          </pre>
          <pre className="tv-srv-code">{ep.reply}</pre>
        </section>
      ))}
    </div>
  );
}
