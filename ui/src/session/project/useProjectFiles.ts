// The project files of the main view: loaded when the project becomes current, auto-written
// after every change, saved on request, automatically saved while editing.
import { useCallback, useEffect, useMemo, useRef } from 'react';

import { projectsApi, type ProjectApi } from '../../api/projects';
import { readLocal, writeLocal } from '../../platform/storage';
import { createAutosave } from './autosave';
import { loadProject, type OpenedProject } from './loadProject';
import { roadOf } from './projectFiles';
import { projectLoaded, useProjectStore } from './projectStore';
import { autoWriteAllowed, ProjectWriter, type ProjectState } from './projectWriter';
import type { SaveOutcome } from './saveOutcome';

declare global {
  interface Window {
    tavrixForceSave?: () => Promise<SaveOutcome>;
    tavrixProjectIdle?: () => Promise<void>;
  }
}

export interface ProjectFilesOptions {
  project: OpenedProject | null;
  isDesktop: boolean;
  isPopoutOrViewer: boolean;
  windowPageId: string | null;
  isEditMode: boolean;
  isAuthenticated: boolean;
  hasUnsavedChanges: boolean;
  setHasUnsavedChanges: (unsaved: boolean) => void;
  // Texts are worded by the caller (it holds the dictionary and the toasts).
  onUnreadable: (files: string[], road: 'desktop' | 'browser') => void;
  onAutosaved: () => void;
  onNothingToSave: (reason: 'no-folder' | 'browser') => void;
  api?: ProjectApi;
}

export function useProjectFiles(o: ProjectFilesOptions) {
  const api = o.api ?? projectsApi;
  const writer = useMemo(() => new ProjectWriter(api), [api]);
  const latest = useRef(o);
  // The content just read is what the files hold: the render it causes writes nothing.
  const justLoaded = useRef(false);
  latest.current = o;
  const projectKey = o.project ? `${o.project.id ?? ''}\u0000${o.project.path ?? ''}` : '';

  const snapshot = useCallback((): ProjectState => {
    const s = useProjectStore.getState();
    const p = latest.current.project;
    return {
      folder: p?.path || undefined,
      name: p?.name,
      pages: s.pages,
      activePageId: s.activePageId,
      startupPageId: s.startupPageId,
      wireData: s.wireData,
      historyModels: s.historyModels,
      reportModels: s.reportModels,
    };
  }, []);

  // Load once per current project.
  useEffect(() => {
    const project = latest.current.project;
    if (!project) {
      useProjectStore.getState().patch({ alarmRules: [] });
      return;
    }
    let current = true;
    useProjectStore.getState().patch({ isProjectLoading: true });
    loadProject(project, {
      api,
      isDesktop: o.isDesktop,
      isPopoutOrViewer: o.isPopoutOrViewer,
      windowPageId: o.windowPageId,
      now: Date.now,
      readLocal,
      writeLocal,
      stillCurrent: () => current,
    }).then((outcome) => {
      if (!outcome || !current) return;
      writer.keepUnwritten(outcome.unwritable);
      justLoaded.current = true;
      useProjectStore.getState().patch(outcome.content);
      useProjectStore.getState().clearHistory();
      if (outcome.unreadable.length > 0) latest.current.onUnreadable(outcome.unreadable, outcome.road);
    });
    return () => {
      current = false;
    };
  }, [projectKey]);

  // Auto-write after every change of what the files hold.
  const s = useProjectStore();
  useEffect(() => {
    if (justLoaded.current) {
      justLoaded.current = false;
      return;
    }
    writer.requestAutoWrite(() => {
      const now = latest.current;
      const store = useProjectStore.getState();
      const state = snapshot();
      const allowed = autoWriteAllowed({
        hasFolder: !!state.folder,
        isLoading: store.isProjectLoading,
        pageCount: store.pages.length,
        isPopoutOrViewer: now.isPopoutOrViewer,
        desktopRoad: roadOf(now.isDesktop, state.folder) === 'desktop',
      });
      return allowed ? state : null;
    });
  }, [s.pages, s.activePageId, s.startupPageId, s.wireData, s.historyModels, s.reportModels, projectKey, s.isProjectLoading]);

  // A browser writes no project files: its saves say so instead of failing at the shell.
  const forceSave = useCallback(async (): Promise<SaveOutcome> => {
    if (!latest.current.isDesktop) return { saved: false, reason: 'browser' };
    if (latest.current.project) await projectLoaded();
    const outcome = await writer.forceSave(snapshot);
    if (outcome.saved) latest.current.setHasUnsavedChanges(false);
    return outcome;
  }, [writer, snapshot]);

  const savePages = useCallback(async (): Promise<SaveOutcome> => {
    if (!latest.current.isDesktop) return { saved: false, reason: 'browser' };
    if (latest.current.project) await projectLoaded();
    const outcome = await writer.savePages(snapshot);
    if (outcome.saved) latest.current.setHasUnsavedChanges(false);
    return outcome;
  }, [writer, snapshot]);

  useEffect(() => {
    window.tavrixForceSave = forceSave;
    // The update's restart waits for this, so no running write is cut mid-file.
    const idle = () => writer.idle();
    window.tavrixProjectIdle = idle;
    return () => {
      if (window.tavrixForceSave === forceSave) delete window.tavrixForceSave;
      if (window.tavrixProjectIdle === idle) delete window.tavrixProjectIdle;
    };
  }, [forceSave, writer]);

  const autosave = useMemo(
    () =>
      createAutosave(
        { setTimeout: (run, ms) => window.setTimeout(run, ms), clearTimeout: (h) => window.clearTimeout(h as number) },
        {
          save: forceSave,
          onSaved: () => latest.current.onAutosaved(),
          onNothingSaved: (reason) => latest.current.onNothingToSave(reason),
        },
      ),
    [forceSave],
  );
  useEffect(() => {
    autosave.changed(o.isEditMode && o.isAuthenticated && o.hasUnsavedChanges);
  }, [s.pages, o.isEditMode, o.isAuthenticated, o.hasUnsavedChanges, autosave]);
  useEffect(() => () => autosave.cancel(), [autosave]);

  return { forceSave, savePages, writer };
}
