// The view of a plug-in page: the component's address in a full-size frame, fed with the tag list
// whenever it changes and allowed to ask for writes through the page's write road.
import { useLayoutEffect, useMemo, useRef } from 'react';

import { useI18n } from '../../i18n/I18nProvider';
import { apiBase } from '../../platform/desktop';
import { WindowEvent, dispatchWindowEvent, type ToastDetail } from '../../platform/windowEvents';
import { liveValues } from '../../polling/liveValues';
import { pageControlWriter } from './pageControlWriter';
import { controlRequestOf, framePlan, kPluginFrameTitle, kTagsMessage, writePluginRequest, type PluginComponent } from './pluginFrame';
import { fillText } from './controlTexts';
import './plugin.css';

// The origins that are the application itself: the page's and the API's.
function ownOrigins(): string[] {
  const origins = [window.location.origin];
  try {
    origins.push(new URL(apiBase, window.location.href).origin);
  } catch {
    // a relative API base is the page's origin
  }
  return origins;
}

export function PluginPageHost({ component }: { component: PluginComponent }) {
  const { t } = useI18n();
  const frame = useRef<HTMLIFrameElement>(null);
  const plan = useMemo(() => framePlan(component.url, ownOrigins()), [component.url]);
  const text = useRef(t);
  text.current = t;
  // A frame in an opaque origin cannot be told from wherever it navigates next: it is spoken to
  // only while it shows the page it was framed with (until a second load).
  const loads = useRef(0);
  const stillFramed = () => plan?.postTo !== '*' || loads.current <= 1;

  const postTags = useMemo(
    () => () => {
      if (!plan || !stillFramed()) return;
      frame.current?.contentWindow?.postMessage({ type: kTagsMessage, payload: liveValues.nested ?? {} }, plan.postTo);
    },
    [plan],
  );

  useLayoutEffect(() => {
    loads.current = 0;
    if (!plan) return;
    const onMessage = (event: MessageEvent) => {
      // Only this frame's window, from the origin it was framed at.
      if (!frame.current || event.source !== frame.current.contentWindow || event.origin !== plan.acceptOrigin || !stillFramed()) return;
      const request = controlRequestOf(event.data);
      if (!request) return;
      const writer = pageControlWriter();
      void writePluginRequest(
        {
          tags: () => liveValues.nested,
          controlWrite: (tagType, tagId, value) => writer.controlWrite(tagType, tagId, value),
          unknownTag: (tagId) =>
            dispatchWindowEvent(WindowEvent.ShowToast, {
              type: 'error',
              message: fillText(text.current('plugin.unknownTag'), { id: tagId }),
            } satisfies ToastDetail),
        },
        request,
      );
    };
    window.addEventListener('message', onMessage);
    const unsubscribe = liveValues.subscribe(postTags);
    return () => {
      window.removeEventListener('message', onMessage);
      unsubscribe();
    };
  }, [plan, postTags]);

  if (!plan) {
    return (
      <div className="tv-plugin-refused" data-testid="plugin-refused">
        {t('plugin.refusedUrl')}
      </div>
    );
  }
  return (
    <iframe
      ref={frame}
      key={plan.src}
      className="tv-plugin-frame"
      data-testid="plugin-frame"
      title={kPluginFrameTitle}
      src={plan.src}
      sandbox={plan.sandbox}
      onLoad={() => {
        loads.current += 1;
        postTags();
      }}
    />
  );
}
