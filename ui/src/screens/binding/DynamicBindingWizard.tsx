// The three-step wizard that binds a page to a template and a device, and the sample maker.
import { ArrowLeft, ArrowRight } from 'lucide-react';
import { useMemo, useState } from 'react';

import { tagsApi, type TagsApi } from '../../api/tags';
import { detectedPrefixes, tagIds } from '../../canvas/binding/prefixes';
import { buildSample, type SampleTag } from '../../canvas/binding/sample';
import { back, forward, hasSource, openWizard, saveBinding, templateCandidates, type WizardState } from '../../canvas/binding/wizard';
import { fill } from '../../i18n/translate';
import { useI18n } from '../../i18n/I18nProvider';
import { Modal } from '../../kit/Modal';
import { showMessage } from '../../notifications/messages';
import type { NestedTags } from '../../polling/tagValues';
import { useProjectStore } from '../../session/project/projectStore';
import { BindingStepDevice } from './BindingStepDevice';
import { BindingStepMode } from './BindingStepMode';
import { BindingStepTemplate } from './BindingStepTemplate';
import './binding.css';

export interface DynamicBindingWizardProps {
  pageId: string;
  // The window's current tag list (the poller's), for the detected prefixes.
  tags: NestedTags;
  // One poll of the tag list after the sample tags are stored.
  poll: () => Promise<void>;
  setHasUnsavedChanges: (unsaved: boolean) => void;
  onClose: () => void;
  api?: TagsApi;
  now?: () => number;
}

const kSteps = ['binding.stepMode', 'binding.stepTemplate', 'binding.stepDevice'] as const;

const messageOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function DynamicBindingWizard(p: DynamicBindingWizardProps) {
  const { t } = useI18n();
  const pages = useProjectStore((s) => s.pages);
  const page = pages.find((candidate) => candidate.id === p.pageId);
  const [state, setState] = useState<WizardState>(() => openWizard(page));
  const [busy, setBusy] = useState(false);
  const candidates = useMemo(() => templateCandidates(pages, p.pageId), [pages, p.pageId]);
  const detected = useMemo(() => detectedPrefixes(tagIds(p.tags)), [p.tags]);

  const save = (final: WizardState) => {
    const store = useProjectStore.getState();
    store.pushUndo();
    store.setPages(saveBinding(store.pages, p.pageId, final));
    p.setHasUnsavedChanges(true);
    p.onClose();
  };

  const onForward = () => {
    const result = forward(state, candidates);
    if (result.kind === 'alert') showMessage(t(result.alert));
    else if (result.kind === 'step') setState(result.state);
    else save(result.state);
  };

  const makeSample = async () => {
    if (busy) return;
    setBusy(true);
    const api = p.api ?? tagsApi();
    try {
      const sample = await buildSample(
        {
          existingTagIds: async () => new Set(tagIds(await api.list(Date.now()))),
          upsert: (tags: SampleTag[]) => api.upsert(tags),
          poll: p.poll,
          now: p.now ?? Date.now,
        },
        t,
      );
      const store = useProjectStore.getState();
      store.pushUndo();
      store.patch({ pages: [...store.pages, ...sample.pages], activePageId: sample.templateId, viewMode: 'page' });
      p.onClose();
      p.setHasUnsavedChanges(true);
      showMessage(t('binding.sampleDone'));
    } catch (error) {
      showMessage(fill(t('binding.sampleFailed'), { message: messageOf(error) }));
      setBusy(false);
    }
  };

  const stepProps = { state, onChange: setState, candidates, detected };
  const forwardLabel =
    state.step === 3 ? t('binding.finish') : state.step === 1 && !hasSource(state) ? t('binding.saveIndependent') : null;
  return (
    // No Escape: the key also closes an alert of the wizard, and should not take the typed steps with it.
    <Modal width={640} testId="binding-wizard">
      <div className="tv-dialog-header tv-binding-header">
        <div className="tv-dialog-title">{t('binding.title')}</div>
        <button type="button" className="tv-btn tv-binding-sample" data-testid="binding-sample" disabled={busy} onClick={() => void makeSample()}>
          {t('binding.sampleButton')}
        </button>
        <button type="button" className="tv-icon-btn" data-testid="binding-close" onClick={p.onClose}>
          {t('binding.close')}
        </button>
      </div>
      <ol className="tv-binding-marks" data-testid="binding-marks">
        {kSteps.map((key, index) => {
          const number = index + 1;
          const done = number < state.step;
          return (
            <li key={key} className={`tv-binding-mark${number === state.step ? ' current' : ''}${done ? ' done' : ''}`} data-step={number}>
              <span className="tv-binding-mark-dot">{done ? t('binding.stepDone') : number}</span>
              {t(key)}
            </li>
          );
        })}
      </ol>
      {state.step === 1 && <BindingStepMode {...stepProps} />}
      {state.step === 2 && <BindingStepTemplate {...stepProps} />}
      {state.step === 3 && <BindingStepDevice {...stepProps} />}
      <div className="tv-dialog-buttons">
        <button type="button" className="tv-btn" data-testid="binding-cancel" onClick={p.onClose}>
          {t('binding.cancel')}
        </button>
        {state.step > 1 && (
          <button type="button" className="tv-btn" data-testid="binding-back" onClick={() => setState(back(state))}>
            <ArrowLeft size={14} />
            {t('binding.back')}
          </button>
        )}
        <button type="button" className="tv-btn tv-btn-primary" data-testid="binding-forward" onClick={onForward}>
          {forwardLabel ?? (
            <>
              {t('binding.next')}
              <ArrowRight size={14} />
            </>
          )}
        </button>
      </div>
    </Modal>
  );
}
