// The question guide: three sections of example questions.
import { useI18n } from '../../i18n/I18nProvider';

const kSections: ReadonlyArray<{ key: string; questions: string[] }> = [
  { key: 'assistant.guide.op', questions: ['assistant.guide.op1', 'assistant.guide.op2', 'assistant.guide.op3'] },
  { key: 'assistant.guide.mg', questions: ['assistant.guide.mg1', 'assistant.guide.mg2', 'assistant.guide.mg3'] },
  { key: 'assistant.guide.pr', questions: ['assistant.guide.pr1', 'assistant.guide.pr2', 'assistant.guide.pr3'] },
];

export function ChatGuide() {
  const { t } = useI18n();
  return (
    <div className="tv-ai-guide" data-testid="assistant-guide">
      <b>{t('assistant.guideTitle')}</b>
      {kSections.map((section) => (
        <div key={section.key}>
          <div className="tv-ai-guide-head">{t(section.key)}</div>
          <ul>
            {section.questions.map((q) => (
              <li key={q} className="tv-ai-guide-q">
                {t(q)}
              </li>
            ))}
          </ul>
        </div>
      ))}
    </div>
  );
}
