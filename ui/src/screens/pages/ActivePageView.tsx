// What the page workspace shows for the active page: a plug-in page's frame, or the canvas with
// the page's components (a template instance's come from its source page).
import { useEffect, useMemo, useState } from 'react';

import { frameWheelZoom, useCanvasZoom } from './canvasZoom';

import { applyAutomaticUpdate, applyComponentUpdate } from '../../canvas/editor/componentUpdate';
import { canvasSize, componentOwnerId, isDrawable, settingsOf, shownComponents, type PageRecord } from '../../canvas/model';
import { GraphicCanvas } from '../../canvas/editor/GraphicCanvas';
import { handleComponentControl } from '../../canvas/runtime/componentControl';
import { pageControlWriter } from '../../canvas/runtime/pageControlWriter';
import { PluginPageHost } from '../../canvas/runtime/PluginPageHost';
import { pluginComponentOf } from '../../canvas/runtime/pluginFrame';
import type { RuntimeComponent } from '../../canvas/runtime/componentInputs';
import { offersPrefixChoice, pageFixedTo, prefixOptionList, selectPrefix } from '../../canvas/runtime/tagPrefix';
import type { CanvasTheme } from '../../canvas/runtime/themeAdapt';
import { useI18n } from '../../i18n/I18nProvider';
import { useToast } from '../../notifications/ToastProvider';
import { liveValues } from '../../polling/liveValues';
import { useProjectStore } from '../../session/project/projectStore';
import { GridLines } from '../../symbols/foundation/GridLines';
import { symbolRegistry } from '../../symbols/registry';
import { useEditSelection } from '../../canvas/editor/editSelection';
import { dashboardComponentOf, type HubAlarm } from '../../canvas/model/dashboardSelection';
import { useListPanel } from '../../canvas/tools/componentList/listPanel';
import { DashboardView, EnlargedMinimap } from './parts';
import { minimapDetail, type MinimapDetail } from '../../canvas/runtime/minimapDetail';
import { openPropertyEditor } from '../../canvas/editor/propertyEditorStore';

export interface ActivePageViewProps {
  isEditMode: boolean;
  theme: string;
  setHasUnsavedChanges: (unsaved: boolean) => void;
  onChoosePage: (page: PageRecord) => void;
  onOpenRoute: (route: string) => void;
  // The smart-building hub's alarm inputs.
  activeAlarms?: readonly HubAlarm[];
  onOpenAlarmHistory?: () => void;
}

function canvasTheme(theme: string): CanvasTheme {
  return theme === 'light' || theme === 'cyber' ? theme : 'dark';
}

export function ActivePageView({ isEditMode, theme, setHasUnsavedChanges, onChoosePage, onOpenRoute, activeAlarms, onOpenAlarmHistory }: ActivePageViewProps) {
  const { t } = useI18n();
  const toast = useToast();
  const pages = useProjectStore((s) => s.pages);
  const activePageId = useProjectStore((s) => s.activePageId);
  const page = pages.find((p) => p.id === activePageId);
  const settings = settingsOf(page);
  const [prefix, setPrefix] = useState(() => selectPrefix(settings));
  const zoom = useCanvasZoom((z) => z.zoom);
  // The page whose components are all on screen, for whoever waits for a page to be drawn.
  const [renderedPage, setRenderedPage] = useState<string | undefined>();
  const setZoom = useCanvasZoom((z) => z.set);
  // The selection the toolbar and the component list share.
  const selectedId = useEditSelection((s) => s.current);
  const listOpen = useListPanel((s) => s.open);
  const [minimap, setMinimap] = useState<MinimapDetail | undefined>();
  // In edit mode Ctrl + wheel outside the canvas steps the zoom by ten between 90 and 200.
  useEffect(() => {
    if (!isEditMode) return;
    const onWheel = (e: WheelEvent) => {
      const target = e.target instanceof Element ? e.target : null;
      if (!e.ctrlKey || !target || target.closest('.tv-graphic-canvas')) return;
      e.preventDefault();
      const z = useCanvasZoom.getState();
      z.set(frameWheelZoom(z.zoom, e.deltaY < 0));
    };
    window.addEventListener('wheel', onWheel, { passive: false });
    return () => window.removeEventListener('wheel', onWheel);
  }, [isEditMode]);
  // Each page change chooses the page's own device again.
  useEffect(() => setPrefix(selectPrefix(settingsOf(useProjectStore.getState().pages.find((p) => p.id === activePageId)))), [activePageId]);

  const components = useMemo(() => shownComponents(pages, activePageId).filter(isDrawable) as RuntimeComponent[], [pages, activePageId]);
  const plugin = pluginComponentOf(page);
  if (!page) return null;
  const dashboard = dashboardComponentOf(shownComponents(pages, activePageId));
  if (dashboard) {
    return (
      <div className="tv-active-page" data-testid="active-page" data-owner={componentOwnerId(pages, page.id)} data-rendered-page={page.id}>
        <DashboardView
          key={page.id}
          component={dashboard}
          theme={theme}
          isEditMode={isEditMode}
          activeAlarms={activeAlarms}
          onOpenAlarmHistory={onOpenAlarmHistory}
          onChoosePageId={(id) => {
            const target = pages.find((p) => p.id === id);
            if (target) onChoosePage(target);
            return !!target;
          }}
          onOpenRoute={onOpenRoute}
          onTitleClick={() => openPropertyEditor(dashboard)}
        />
      </div>
    );
  }
  if (plugin) return <PluginPageHost key={page.id} component={plugin} />;

  const size = canvasSize(page);
  const update = (drawn: RuntimeComponent[], continuous: boolean) => applyComponentUpdate(page.id, drawn, continuous, () => setHasUnsavedChanges(true));
  const writer = pageControlWriter();
  const onControl = (type: string, tagId: string, value: unknown, component: RuntimeComponent) =>
    handleComponentControl(
      {
        store: liveValues,
        text: t,
        toast,
        controlWrite: (tagType, id, v, meta) => writer.controlWrite(tagType, id, v, meta),
        // The set-value dialog and the stored setting values arrive with the operator controls.
        prompt: () => undefined,
        storeComponentValue: () => undefined,
      },
      type,
      tagId,
      value,
      { ...component, style: component.style ?? undefined },
    );

  return (
    <div className="tv-active-page" data-testid="active-page" data-owner={componentOwnerId(pages, page.id)} data-rendered-page={renderedPage}>
      {!isEditMode && offersPrefixChoice(settings) && (
        <label className="tv-prefix-choice" data-testid="prefix-choice">
          {t('canvas.prefixChoice')}
          <select
            value={prefix}
            onChange={(e) => {
              setPrefix(e.target.value);
              const fixed = pageFixedTo(pages, settings, e.target.value);
              if (fixed && fixed.id !== page.id) onChoosePage(fixed);
            }}
          >
            {prefixOptionList(settings).map((option) => (
              <option key={option} value={option}>
                {option}
              </option>
            ))}
          </select>
        </label>
      )}
      <GraphicCanvas
        components={components}
        pageId={page.id}
        onRenderComplete={setRenderedPage}
        canvasSettings={settings}
        canvasWidth={size.width}
        canvasHeight={size.height}
        background={typeof settings.backgroundColor === 'string' ? settings.backgroundColor : undefined}
        isEditMode={isEditMode}
        theme={canvasTheme(theme)}
        zoom={zoom}
        // The edit view's zoom is the frame's (view menu, keys, the wheel around the canvas).
        showZoomControls={!isEditMode}
        registry={symbolRegistry}
        renderGrid={(grid) => <GridLines {...grid} startX={0} startY={0} />}
        selectedPrefix={prefix}
        onUpdate={update}
        onAutomaticUpdate={(drawn) => applyAutomaticUpdate(page.id, drawn)}
        selectedId={isEditMode ? (selectedId ?? undefined) : undefined}
        onSelect={(c) => {
          if (isEditMode) useEditSelection.getState().fromCanvas(c ? String(c.id) : null);
        }}
        componentListOpen={isEditMode && listOpen && components.length > 0}
        onZoomChange={setZoom}
        onNavigate={(pageId) => {
          const target = pages.find((p) => p.id === pageId);
          if (target) onChoosePage(target);
        }}
        onOpenRoute={onOpenRoute}
        onControl={onControl}
        onOpenMinimap={(detail) => {
          const request = minimapDetail(detail);
          if (request) setMinimap(request);
        }}
        onEditComponent={openPropertyEditor}
      />
      {minimap && <EnlargedMinimap detail={minimap} onClose={() => setMinimap(undefined)} />}
    </div>
  );
}
