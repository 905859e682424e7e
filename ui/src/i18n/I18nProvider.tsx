import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from 'react';

import { isDesktop } from '../platform/desktop';
import { on, send } from '../platform/invoke';
import { ShellEvent } from '../platform/windowEvents';
import { kLanguageKey, langFromEvent, storedLang, translate, type Lang } from './translate';

export interface I18n {
  lang: Lang;
  setLang: (lang: Lang) => void;
  t: (key: string) => string;
}

export const kOutsideProviderText = 'useI18n must be used within an I18nProvider';

const I18nContext = createContext<I18n | null>(null);

function readLocal(key: string): string | null {
  try {
    return localStorage.getItem(key);
  } catch {
    return null;
  }
}

export function I18nProvider({ children }: { children: ReactNode }) {
  const [lang, setLangState] = useState<Lang>(() => storedLang(readLocal));

  // Once at start and on every change: store it and tell the back end (its language file).
  useEffect(() => {
    try {
      localStorage.setItem(kLanguageKey, lang);
    } catch {
      // Storage may be unavailable (private mode); the language still applies to this page.
    }
    if (isDesktop) send('set-lang', lang);
  }, [lang]);

  useEffect(() => {
    if (!isDesktop) return;
    return on(ShellEvent.LangChanged, (first: unknown, second?: unknown) => {
      const next = langFromEvent(first, second);
      if (next) setLangState(next);
    });
  }, []);

  const setLang = useCallback((next: Lang) => setLangState(next), []);
  const t = useCallback((key: string) => translate(lang, key), [lang]);
  const value = useMemo(() => ({ lang, setLang, t }), [lang, setLang, t]);
  return <I18nContext.Provider value={value}>{children}</I18nContext.Provider>;
}

export function useI18n(): I18n {
  const value = useContext(I18nContext);
  if (!value) throw new Error(kOutsideProviderText);
  return value;
}
