// The building, dashboard-panel, chart and controller symbols in Chromium against the real
// application: every type drawn in both themes; a see-through dashboard card over a pump lets the
// click reach the pump and is grabbed by its border; the minimap's markers follow tags set through
// the back end, and a click opens it enlarged, where they keep following.
import assert from 'node:assert/strict';
import path from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';

import { controlTag, openPage, seedPages, until } from './pageSeed.mjs';
import { kArtefacts, startSuite, stopSuite } from './suite.mjs';

const kTags = [
  { id: 'dp1', name: 'Drain pump 1', type: 'DV', address: 'DV:virtual', value: '0' },
  { id: 'dp2', name: 'Drain pump 2', type: 'DV', address: 'DV:virtual', value: '0' },
  { id: 'pump_run', name: 'Pump run', type: 'DV', address: 'DV:virtual', value: '1' },
];

// A plan drawn here, as a data URL.
const kPlan = `data:image/svg+xml,${encodeURIComponent('<svg xmlns="http://www.w3.org/2000/svg" width="200" height="120"><rect width="200" height="120" fill="#e2e8f0"/><rect x="10" y="10" width="80" height="100" fill="none" stroke="#334155" stroke-width="3"/></svg>')}`;

const kTypes = [
  'DistrictHeating', 'OfficeBuilding', 'Apartment', 'House', 'FactoryBuilding', 'School', 'Warehouse', 'Hospital', 'Supermarket', 'DataCenter', 'ChemicalPlant', 'PowerStation',
  'Building3DBlue', 'Building3DPurple', 'Building3DGreen', 'Building3DRed', 'Building3DOrange', 'Building3DYellow', 'Building3DCyan', 'Building3DGray',
  'MainPLC', 'MainDDC', 'Inverter', 'ControlPanel', 'DashboardTitle', 'OutdoorCompGraph', 'ControlGraph',
  'ZoneHeating', 'ZoneWater', 'ZoneHVAC', 'MainControlSimple', 'MainGraphComplex', 'MainWaterStatus', 'SavingsZone', 'HeatingSavings', 'OutdoorComp',
  'ReturnTempComp', 'SavingsCommon', 'FanCard', 'GaugeCard', 'SymbolStatusTable', 'SymbolCompGraph', 'SymbolTankStatus', 'SymbolUnitGrid',
  // Wider than a cell: placed at the end of the last row.
  'OutdoorResetChart', 'MainHeaderTable',
];
const kSizes = { MainHeaderTable: [300, 60], DashboardTitle: [150, 40], SavingsZone: [140, 170], SavingsCommon: [140, 165], OutdoorResetChart: [200, 150], OutdoorCompGraph: [150, 110], ControlGraph: [150, 110], FanCard: [130, 150] };
const kSampled = [
  'ZoneHeating', 'ZoneWater', 'ZoneHVAC', 'MainHeaderTable', 'MainControlSimple', 'MainGraphComplex', 'MainWaterStatus', 'SavingsZone', 'HeatingSavings', 'OutdoorComp',
  'ReturnTempComp', 'SavingsCommon', 'FanCard', 'GaugeCard', 'ControlGraph', 'SymbolTankStatus', 'SymbolUnitGrid',
];
// While edited these two show only their area's name.
const kSampledInMonitoring = ['SymbolStatusTable', 'SymbolCompGraph'];
const kPlaced = { OutdoorResetChart: { x: 1290, y: 875 }, MainHeaderTable: { x: 1510, y: 875 } };
const at = (i, type) => kPlaced[type] ?? { x: 10 + (i % 12) * 160, y: 290 + Math.floor(i / 12) * 195 };
const kGallery = kTypes.map((type, i) => {
  const [width, height] = kSizes[type] ?? [130, 130];
  return { id: type, type, width, height, label: type.startsWith('Zone') || type === 'MainControlSimple' ? '구역' : undefined, val: 1, ...at(i, type) };
});

const kMarkers = [
  { id: 'm1', x: 25, y: 40, label: 'DP-1', tagSts: 'dp1' },
  { id: 'm2', x: 75, y: 40, label: 'DP-2', tagSts: 'dp2', color: '#3b82f6' },
];
const kComponents = [
  // The pump first: the card lies over it.
  { id: 'pump', type: 'Pump', x: 160, y: 120, width: 60, height: 120, tags: { sts: 'pump_run' } },
  { id: 'card', type: 'DashboardCard', x: 60, y: 30, width: 300, height: 240, label: '급수 계통', color: 'transparent', linkToPage: 'other', style: { backgroundColor: 'transparent', strokeColor: '#ffffff', strokeWidth: 1, textColor: '#ffffff' } },
  { id: 'solid', type: 'DashboardCard', x: 1500, y: 40, width: 200, height: 160, label: '요약', style: { backgroundColor: '#1e293b' } },
  { id: 'map', type: 'BuildingMinimap', x: 420, y: 40, width: 300, height: 220, markers: kMarkers },
  { id: 'map_bad', type: 'BuildingMinimap', x: 760, y: 40, width: 300, height: 220, src: 'graphics/no_such_plan.png' },
  { id: 'map_pic', type: 'BuildingMinimap', x: 1100, y: 40, width: 300, height: 220, src: kPlan, markers: [{ id: 'p1', x: 50, y: 50, label: 'P' }] },
  ...kGallery,
];

let backend;
let browser;

before(async () => {
  ({ backend, browser } = await startSuite({ tags: kTags }));
});

after(() => stopSuite(backend, browser));

beforeEach(async () => {
  seedPages(backend, [
    { id: 'bld', name: 'Buildings', canvasWidth: 1920, canvasHeight: 1080, components: kComponents },
    { id: 'other', name: 'Other', components: [] },
  ]);
  await controlTag(backend, 'DV', 'dp1', 0);
  await controlTag(backend, 'DV', 'dp2', 0);
});

const open = (mode, theme = 'dark') => openPage(browser, backend, { pageId: 'bld', mode, theme });

// Scene facts of the page's stage (the first one: the enlarged minimap brings its own).
function scene(page, which = 'page') {
  return page.evaluate((which) => {
    const stage = which === 'page' ? window.Konva.stages.find((s) => s.findOne('.canvas-item')) : window.Konva.stages.find((s) => s.container().closest('[data-testid="enlarged-minimap"]'));
    if (!stage) return undefined;
    const box = stage.container().getBoundingClientRect();
    const items = {};
    const nodes = which === 'page' ? stage.find('.canvas-item') : [stage];
    for (const node of nodes) {
      const r = node.getClientRect();
      items[which === 'page' ? node.id() : 'enlarged'] = {
        texts: node.find('Text').map((t) => t.text()),
        markers: node.find('.minimap-marker').map((m) => m.getAttr('markerColour')),
        schematic: !!node.findOne('.minimap-schematic'),
        picture: !!node.findOne('.minimap-picture'),
        sample: !!node.findOne('.sample-mark'),
        screen: { x: box.left + r.x, y: box.top + r.y, w: r.width, h: r.height },
      };
    }
    const tr = stage.findOne('Transformer');
    return { items, selected: tr ? tr.nodes().map((n) => n.id()) : [] };
  }, which);
}

const kOff = '#94a3b8';

describe('building and dashboard symbols', () => {
  for (const theme of ['light', 'dark']) {
    for (const mode of ['edit', 'monitoring']) {
      it(`draw in ${theme} ${mode}: every type, no placeholder, samples marked; screenshot kept`, async () => {
        const page = await open(mode, theme);
        const { items } = await until(async () => {
          const s = await scene(page);
          return s?.items.map_bad?.schematic && s.items.map_pic?.picture && s;
        }, 'the minimaps');
        assert.deepEqual(kTypes.filter((type) => !items[type] || items[type].texts.includes(type)).map((type) => type), []);
        assert.deepEqual([...kSampled, ...(mode === 'monitoring' ? kSampledInMonitoring : [])].filter((type) => !items[type].sample), []);
        if (mode === 'edit') assert.deepEqual([items.SymbolStatusTable.texts, items.SymbolCompGraph.texts], [['Operation Status Table'], ['Graph Area']]);
        // The fan card's chip follows val (1 here), drawn off while edited.
        assert.ok(items.FanCard.texts.includes(mode === 'edit' ? 'OFF' : 'ON'));
        // A plan whose picture fails shows the schematic with the five sample pumps, marked.
        assert.deepEqual(items.map_bad.texts.filter((t) => t.startsWith('DP-')), ['DP-01', 'DP-02', 'DP-03', 'DP-04', 'DP-05']);
        assert.deepEqual(items.map_bad.markers, ['#22c55e', '#22c55e', '#ef4444', '#22c55e', '#ef4444']);
        assert.ok(items.map_bad.sample);
        assert.deepEqual(items.map_pic.markers, ['#ef4444']);
        assert.ok(items.OutdoorResetChart.texts.includes('외기보상 제어'));
        assert.deepEqual(['-10 °C', '15 °C', '55 °C', '45 °C'].filter((t) => !items.OutdoorResetChart.texts.includes(t)), []);
        assert.ok(items.ZoneHVAC.texts.includes('공조기 #3 (AHU-3)'));
        await page.screenshot({ path: path.join(kArtefacts, `buildings-${theme}-${mode}.png`), fullPage: true });
        await page.close();
      });
    }
  }

  it('edit mode: a click inside a see-through card selects the pump below it; its border selects the card', async () => {
    const page = await open('edit', 'light');
    const { items } = await until(async () => {
      const s = await scene(page);
      return s?.items.pump && s;
    }, 'the page');
    const pump = items.pump.screen;
    await page.mouse.click(pump.x + pump.w / 2, pump.y + pump.h / 2);
    await until(async () => (await scene(page)).selected.join() === 'pump', 'the pump selected through the card');
    const card = items.card.screen;
    await page.mouse.click(card.x + card.w / 2, card.y + card.h - 2);
    await until(async () => (await scene(page)).selected.join() === 'card', 'the card selected by its border');
    // An opaque card takes the click anywhere.
    const solid = items.solid.screen;
    await page.mouse.click(solid.x + solid.w / 2, solid.y + solid.h / 2);
    await until(async () => (await scene(page)).selected.join() === 'solid', 'the opaque card selected by its middle');
    await page.screenshot({ path: path.join(kArtefacts, 'buildings-card-selected.png') });
    // The reset chart outlines itself in blue, 3 wide, while selected.
    const panel = () => page.evaluate(() => {
      const r = window.Konva.stages.find((s) => s.findOne('.canvas-item')).findOne('#OutdoorResetChart').findOne('.reset-panel');
      return [r.stroke(), r.strokeWidth()];
    });
    assert.deepEqual(await panel(), ['#00ffff', 1]);
    const chart = items.OutdoorResetChart.screen;
    await page.mouse.click(chart.x + chart.w / 2, chart.y + chart.h / 2);
    await until(async () => (await panel()).join() === '#0ea5e9,3', 'the selected reset chart');
    await page.close();
  });

  it('monitoring: a click inside a clickable see-through card reaches the pump below', async () => {
    const page = await open('monitoring', 'dark');
    const { items } = await until(async () => {
      const s = await scene(page);
      return s?.items.pump && s;
    }, 'the page');
    await page.evaluate(() => {
      window.__statuses = [];
      window.addEventListener('show-comp-status', (e) => window.__statuses.push(e.detail.compId));
    });
    const pump = items.pump.screen;
    await page.mouse.click(pump.x + pump.w / 2, pump.y + pump.h / 2);
    await until(() => page.evaluate(() => window.__statuses.join() === 'pump'), "the pump's status");
    assert.equal(await page.locator('.tv-page-area[data-active-page="bld"]').count(), 1, 'the card did not navigate');
    await page.close();
  });

  it('the minimap markers follow tagSts set through the back end; a click opens it enlarged, where they keep following', async () => {
    const page = await open('monitoring', 'dark');
    await until(async () => (await scene(page))?.items.map?.markers.join() === [kOff, kOff].join(), 'both markers off');
    await controlTag(backend, 'DV', 'dp1', 1);
    await until(async () => (await scene(page)).items.map.markers.join() === ['#22c55e', kOff].join(), 'marker 1 lit');
    await page.evaluate(() => {
      window.__minimaps = [];
      window.addEventListener('scada-open-minimap', (e) => window.__minimaps.push({ w: e.detail.w, h: e.detail.h, theme: e.detail.theme, id: e.detail.comp.id, tags: e.detail.tags, tc: typeof e.detail.tc }));
    });
    const map = (await scene(page)).items.map.screen;
    await page.mouse.move(map.x + map.w / 2, map.y + map.h / 2);
    assert.equal(await page.evaluate(() => window.Konva.stages.find((s) => s.findOne('.canvas-item')).container().style.cursor), 'pointer');
    await page.mouse.click(map.x + map.w / 2, map.y + map.h / 2);
    await page.locator('[data-testid="enlarged-minimap"]').waitFor();
    assert.deepEqual(await page.evaluate(() => window.__minimaps), [{ w: 300, h: 220, theme: 'dark', id: 'map', tags: { dp1: 1, dp2: 0 }, tc: 'object' }]);
    assert.ok(await page.getByText('배수펌프 상세 위치도').isVisible());
    let big = await until(async () => (await scene(page, 'enlarged'))?.items.enlarged, 'the enlarged stage');
    assert.deepEqual([big.screen.w, big.screen.h], [800, 600]);
    assert.deepEqual(big.markers, ['#22c55e', kOff]);
    await controlTag(backend, 'DV', 'dp2', 1);
    big = await until(async () => {
      const s = (await scene(page, 'enlarged')).items.enlarged;
      return s.markers.join() === ['#22c55e', '#3b82f6'].join() && s;
    }, 'marker 2 lit in the enlarged view');
    await page.screenshot({ path: path.join(kArtefacts, 'buildings-minimap-enlarged.png') });
    await page.locator('[data-testid="enlarged-minimap-close"]').click();
    await page.locator('[data-testid="enlarged-minimap"]').waitFor({ state: 'detached' });
    assert.equal((await scene(page)).items.map.markers.join(), ['#22c55e', '#3b82f6'].join());
    await page.close();
  });
});
