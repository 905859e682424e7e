// Every component type string the editor knows: its palette group (a type shown in two groups has
// one row in each), its default size and the family whose drawing it gets. Palette labels are the
// dictionary texts "symbol." + type. DEFAULT_SIZES, the palette's built-in items and the coverage
// check all derive from this one table.
import type { PaletteGroupKey, PaletteVocabulary } from '../canvas/tools/palette/paletteCatalogue';
import type { SymbolSize } from '../canvas/symbol';

// Who draws a type: the canvas itself (line-like types), a choice menu (pseudo-items), a symbol
// family (one registration function each, see families.ts), or nobody (the placeholder box).
export type SymbolFamily =
  | 'line'
  | 'menu'
  | 'placeholder'
  | 'foundation/texts'
  | 'foundation/shapes'
  | 'foundation/images'
  | 'foundation/valueBox'
  | 'foundation/table'
  | 'foundation/statusIndicator'
  | 'foundation/frameImage'
  | 'rotating'
  | 'tanks'
  | 'instruments'
  | 'controls'
  | 'pipes'
  | 'buildings'
  | 'hvac'
  | 'pid';

export interface VocabularyRow {
  type: string;
  // null: not in the palette (placed by templates, by the lamp and image conversions, or by older pages).
  group: PaletteGroupKey | null;
  size: SymbolSize;
  family: SymbolFamily;
}

const row = (type: string, group: PaletteGroupKey | null, w: number, h: number, family: SymbolFamily): VocabularyRow => ({ type, group, size: { w, h }, family });

export const kVocabulary: readonly VocabularyRow[] = [
  // basic
  row('Arrow', 'basic', 150, 30, 'line'),
  row('Line', 'basic', 60, 60, 'foundation/shapes'),
  row('ShapeGroup', 'basic', 60, 60, 'menu'),
  row('Table', 'basic', 60, 60, 'foundation/table'),
  row('Text', 'basic', 100, 20, 'foundation/texts'),
  row('ValueBox', 'basic', 60, 60, 'foundation/valueBox'),
  row('Button', 'basic', 100, 40, 'controls'),
  row('SettingButton', 'basic', 160, 45, 'controls'),
  row('Switch', 'basic', 100, 80, 'controls'),
  row('LampDome', 'basic', 50, 80, 'instruments'),
  row('DashboardCard', 'basic', 400, 300, 'buildings'),
  row('ChangeImage', 'basic', 200, 200, 'foundation/frameImage'),
  row('StatusIndicator', 'basic', 120, 120, 'foundation/statusIndicator'),
  // switch
  row('NavButtonDark', 'switch', 140, 44, 'controls'),
  row('ScheduleButton', 'switch', 60, 60, 'controls'),
  row('Button3D', 'switch', 100, 45, 'controls'),
  row('ToggleSwitch', 'switch', 80, 40, 'controls'),
  row('SelectorSwitch', 'switch', 60, 60, 'controls'),
  row('PushButtonGreen', 'switch', 50, 50, 'controls'),
  row('PushButtonRed', 'switch', 50, 50, 'controls'),
  row('EmergencyStop', 'switch', 60, 60, 'controls'),
  row('RockerSwitch', 'switch', 40, 60, 'controls'),
  row('SlideSwitch', 'switch', 40, 80, 'controls'),
  // heat
  row('Boiler', 'heat', 120, 200, 'tanks'),
  row('Hex', 'heat', 100, 180, 'tanks'),
  row('TCV', 'heat', 60, 100, 'tanks'),
  row('WaterTankHeatingCoilFull', 'heat', 260, 80, 'foundation/images'),
  row('PipeHeatingCoil', 'heat', 160, 50, 'tanks'),
  // tank
  row('WaterReservoirAB', 'tank', 280, 220, 'tanks'),
  row('WaterTank3D', 'tank', 540, 365, 'pid'),
  row('FireTank3D', 'tank', 360, 220, 'pid'),
  row('SepticTank3D', 'tank', 350, 250, 'pid'),
  row('FireWaterTankLP', 'tank', 180, 200, 'tanks'),
  row('WaterTank', 'tank', 150, 120, 'tanks'),
  row('HighTank', 'tank', 150, 120, 'tanks'),
  row('FireTank', 'tank', 150, 120, 'tanks'),
  row('Tank', 'tank', 100, 150, 'tanks'),
  // pump
  row('CentrifugalPump', 'pump', 60, 60, 'rotating'),
  row('MultistagePump', 'pump', 160, 100, 'rotating'),
  row('BoosterPump', 'pump', 200, 120, 'rotating'),
  row('BoosterPumpDetailed', 'pump', 60, 60, 'rotating'),
  row('DrainPump', 'pump', 80, 160, 'rotating'),
  row('DrainagePit', 'pump', 180, 150, 'pid'),
  row('SumpTank3DStandalone', 'pump', 440, 310, 'pid'),
  // drainage
  row('SewagePackage', 'drainage', 180, 220, 'tanks'),
  // chiller
  row('Chiller', 'chiller', 60, 60, 'tanks'),
  row('AbsorptionChiller', 'chiller', 60, 60, 'tanks'),
  row('CoolingTower', 'chiller', 60, 60, 'tanks'),
  row('CoolingTowerIsometric', 'chiller', 60, 60, 'foundation/images'),
  row('AbsorptionChillerIsometric', 'chiller', 60, 60, 'foundation/images'),
  // hvac
  row('Valve', 'hvac', 60, 60, 'tanks'),
  row('TCV', 'hvac', 60, 100, 'tanks'),
  row('Flow', 'hvac', 80, 100, 'instruments'),
  row('Sensor', 'hvac', 40, 100, 'instruments'),
  row('DuctTempSensor', 'hvac', 60, 120, 'instruments'),
  // hvacGraphic
  row('AlarmButton', 'hvacGraphic', 80, 80, 'hvac'),
  row('AnalogValueDisplay', 'hvacGraphic', 120, 40, 'hvac'),
  row('AutoManualButton', 'hvacGraphic', 120, 60, 'hvac'),
  row('Casing2D', 'hvacGraphic', 400, 80, 'hvac'),
  row('CentrifugalFan2D', 'hvacGraphic', 280, 250, 'hvac'),
  row('ChilledWaterCoil2D', 'hvacGraphic', 140, 560, 'hvac'),
  row('Damper2D', 'hvacGraphic', 140, 560, 'hvac'),
  row('DirectCoupledFan2D', 'hvacGraphic', 280, 250, 'hvac'),
  row('DPSensor2D', 'hvacGraphic', 120, 150, 'hvac'),
  row('Filter2D', 'hvacGraphic', 200, 600, 'hvac'),
  row('HeatDetector', 'hvacGraphic', 60, 60, 'hvac'),
  row('HotWaterCoil2D', 'hvacGraphic', 140, 560, 'hvac'),
  row('Humidifier2D', 'hvacGraphic', 140, 560, 'hvac'),
  row('LightPanelBadge', 'hvacGraphic', 300, 150, 'hvac'),
  row('OpClButton', 'hvacGraphic', 120, 60, 'hvac'),
  row('OpenCloseButton', 'hvacGraphic', 120, 60, 'hvac'),
  row('SeasonToggleButton', 'hvacGraphic', 120, 60, 'hvac'),
  row('StartStopButton', 'hvacGraphic', 160, 80, 'hvac'),
  row('TemperatureSensor', 'hvacGraphic', 40, 120, 'hvac'),
  row('VAVBox2D', 'hvacGraphic', 250, 150, 'hvac'),
  row('AbsorptionChiller2D', 'hvacGraphic', 60, 60, 'hvac'),
  row('AnalogValueDisplayDark', 'hvacGraphic', 60, 60, 'hvac'),
  row('Casing2DDark', 'hvacGraphic', 60, 60, 'hvac'),
  row('CoolingTower2D', 'hvacGraphic', 60, 60, 'hvac'),
  row('PageSelectButton', 'hvacGraphic', 60, 60, 'hvac'),
  row('DehumidifyButton', 'hvacGraphic', 120, 60, 'hvac'),
  row('FireButton2D', 'hvacGraphic', 150, 150, 'hvac'),
  row('HiAlarmButton', 'hvacGraphic', 80, 80, 'hvac'),
  row('InlinePump2D', 'hvacGraphic', 200, 400, 'hvac'),
  row('LoAlarmButton', 'hvacGraphic', 80, 80, 'hvac'),
  row('OnOffButton', 'hvacGraphic', 120, 60, 'hvac'),
  row('UseUnuseButton', 'hvacGraphic', 120, 60, 'hvac'),
  // fan
  row('Fan', 'fan', 80, 80, 'rotating'),
  row('InductionFan', 'fan', 120, 60, 'rotating'),
  row('Blower', 'fan', 120, 100, 'rotating'),
  row('ExhaustFan', 'fan', 120, 100, 'rotating'),
  row('SiroccoFan', 'fan', 100, 100, 'rotating'),
  row('RoofFan', 'fan', 100, 100, 'rotating'),
  row('FireDamper', 'fan', 80, 100, 'rotating'),
  row('CircularFireDamper', 'fan', 100, 100, 'rotating'),
  row('VentSupplyFan', 'fan', 280, 180, 'pid'),
  row('VentExhaustFan', 'fan', 280, 180, 'pid'),
  // flowmeter
  row('Flow', 'flowmeter', 80, 100, 'instruments'),
  row('ElectroMagFlow', 'flowmeter', 60, 60, 'instruments'),
  row('VortexFlow', 'flowmeter', 60, 60, 'instruments'),
  row('TurbineFlow', 'flowmeter', 60, 60, 'instruments'),
  row('UltrasonicFlow', 'flowmeter', 60, 60, 'instruments'),
  row('CoriolisFlow', 'flowmeter', 60, 60, 'instruments'),
  row('PaddleFlow', 'flowmeter', 60, 60, 'instruments'),
  // lamp
  row('LampDome', 'lamp', 50, 80, 'instruments'),
  row('LampFlat', 'lamp', 60, 60, 'instruments'),
  row('LampLED', 'lamp', 40, 40, 'instruments'),
  row('LampPanel', 'lamp', 60, 60, 'instruments'),
  row('RedLamp', 'lamp', 60, 60, 'instruments'),
  // motor
  row('InductionMotor', 'motor', 60, 60, 'rotating'),
  row('ServoMotor', 'motor', 60, 60, 'rotating'),
  row('GearMotor', 'motor', 60, 60, 'rotating'),
  row('StepMotor', 'motor', 60, 60, 'rotating'),
  row('DCMotor', 'motor', 60, 60, 'rotating'),
  row('BrakeMotor', 'motor', 60, 60, 'rotating'),
  row('InverterMotor', 'motor', 60, 60, 'rotating'),
  // pipe
  row('PipeH', 'pipe', 100, 20, 'pipes'),
  row('PipeV', 'pipe', 20, 100, 'pipes'),
  row('PipeElbowTR', 'pipe', 40, 40, 'pipes'),
  row('PipeElbowTL', 'pipe', 40, 40, 'pipes'),
  row('PipeElbowBR', 'pipe', 40, 40, 'pipes'),
  row('PipeElbowBL', 'pipe', 40, 40, 'pipes'),
  row('PipeTeeDown', 'pipe', 40, 40, 'pipes'),
  row('PipeTeeUp', 'pipe', 40, 40, 'pipes'),
  row('PipeTeeRight', 'pipe', 40, 40, 'pipes'),
  row('PipeTeeLeft', 'pipe', 40, 40, 'pipes'),
  row('PipeCross', 'pipe', 40, 40, 'pipes'),
  row('PipeReducer', 'pipe', 60, 30, 'pipes'),
  row('PipeBridge', 'pipe', 40, 40, 'pipes'),
  // controller
  row('MainPLC', 'controller', 60, 60, 'buildings'),
  row('MainDDC', 'controller', 60, 60, 'buildings'),
  row('Inverter', 'controller', 60, 60, 'buildings'),
  row('ControlPanel', 'controller', 60, 60, 'buildings'),
  // building
  row('DistrictHeating', 'building', 60, 60, 'buildings'),
  row('OfficeBuilding', 'building', 60, 60, 'buildings'),
  row('Apartment', 'building', 60, 60, 'buildings'),
  row('House', 'building', 60, 60, 'buildings'),
  row('FactoryBuilding', 'building', 60, 60, 'buildings'),
  row('School', 'building', 60, 60, 'buildings'),
  row('Warehouse', 'building', 60, 60, 'buildings'),
  row('Hospital', 'building', 60, 60, 'buildings'),
  row('Supermarket', 'building', 60, 60, 'buildings'),
  row('DataCenter', 'building', 60, 60, 'buildings'),
  row('ChemicalPlant', 'building', 60, 60, 'buildings'),
  row('PowerStation', 'building', 60, 60, 'buildings'),
  // comprehensive
  row('DashboardTitle', 'comprehensive', 400, 60, 'buildings'),
  row('Building3DGroup', 'comprehensive', 60, 60, 'menu'),
  // advanced
  row('Trend', 'advanced', 60, 60, 'placeholder'),
  row('AlarmSummary', 'advanced', 60, 60, 'placeholder'),
  row('UserEventLog', 'advanced', 60, 60, 'placeholder'),
  row('DataSheet', 'advanced', 60, 60, 'placeholder'),
  row('Chart', 'advanced', 60, 60, 'placeholder'),
  row('OutdoorResetChart', 'advanced', 60, 60, 'buildings'),
  row('ScreenCall', 'advanced', 60, 60, 'placeholder'),
  row('Part', 'advanced', 60, 60, 'placeholder'),
  row('Comment', 'advanced', 60, 60, 'placeholder'),
  row('RealtimeGraph', 'advanced', 60, 60, 'placeholder'),
  row('BuildingMinimap', 'advanced', 180, 200, 'buildings'),
  // placed by templates, conversions and earlier pages
  row('Image', null, 100, 100, 'foundation/images'),
  row('ShapeRect', null, 100, 80, 'foundation/shapes'),
  row('RoundRect', null, 100, 80, 'foundation/shapes'),
  row('ShapeCircle', null, 80, 80, 'foundation/shapes'),
  row('ShapeEllipse', null, 100, 60, 'foundation/shapes'),
  row('ShapePath', null, 60, 60, 'foundation/shapes'),
  row('SymbolShape', null, 60, 60, 'foundation/shapes'),
  row('SymbolText', null, 60, 60, 'foundation/texts'),
  row('Label', null, 100, 20, 'foundation/texts'),
  row('Title', null, 300, 50, 'foundation/texts'),
  row('SymbolValveSettings', null, 60, 60, 'foundation/shapes'),
  row('PageTitle', null, 60, 60, 'foundation/shapes'),
  row('Pump', null, 60, 120, 'rotating'),
  row('DrainPumpAnimated', null, 120, 180, 'rotating'),
  row('SumpPump', null, 180, 220, 'rotating'),
  row('CircPump', null, 80, 100, 'rotating'),
  row('WellPump', null, 60, 100, 'rotating'),
  row('InductionFanCard', null, 200, 220, 'rotating'),
  row('HVACFanAnimated', null, 140, 180, 'rotating'),
  row('SepticTankLP', null, 240, 180, 'tanks'),
  row('HeatExchangerLP', null, 200, 240, 'tanks'),
  row('StevensonScreen', null, 80, 120, 'instruments'),
  row('Lamp', null, 50, 80, 'instruments'),
  row('GreenLamp', null, 60, 60, 'instruments'),
  row('BlueLamp', null, 60, 60, 'instruments'),
  row('YellowLamp', null, 60, 60, 'instruments'),
  row('OrangeLamp', null, 60, 60, 'instruments'),
  row('CyanLamp', null, 60, 60, 'instruments'),
  row('WhiteLamp', null, 60, 60, 'instruments'),
  row('NativeGauge', null, 100, 100, 'instruments'),
  row('SwitchLamp', null, 50, 80, 'controls'),
  row('Building3DBlue', null, 120, 160, 'buildings'),
  row('Building3DPurple', null, 120, 160, 'buildings'),
  row('Building3DGreen', null, 120, 160, 'buildings'),
  row('Building3DRed', null, 120, 160, 'buildings'),
  row('Building3DOrange', null, 120, 160, 'buildings'),
  row('Building3DYellow', null, 120, 160, 'buildings'),
  row('Building3DCyan', null, 120, 160, 'buildings'),
  row('Building3DGray', null, 120, 160, 'buildings'),
  row('ZoneHeating', null, 60, 60, 'buildings'),
  row('ZoneWater', null, 60, 60, 'buildings'),
  row('ZoneHVAC', null, 60, 60, 'buildings'),
  row('MainHeaderTable', null, 60, 60, 'buildings'),
  row('MainControlSimple', null, 60, 60, 'buildings'),
  row('MainGraphComplex', null, 60, 60, 'buildings'),
  row('MainWaterStatus', null, 60, 60, 'buildings'),
  row('SavingsZone', null, 400, 450, 'buildings'),
  row('HeatingSavings', null, 60, 60, 'buildings'),
  row('OutdoorComp', null, 60, 60, 'buildings'),
  row('ReturnTempComp', null, 60, 60, 'buildings'),
  row('SavingsCommon', null, 300, 350, 'buildings'),
  row('ControlGraph', null, 250, 180, 'buildings'),
  row('FanCard', null, 220, 250, 'buildings'),
  row('GaugeCard', null, 220, 180, 'buildings'),
  row('SymbolStatusTable', null, 60, 60, 'buildings'),
  row('SymbolCompGraph', null, 60, 60, 'buildings'),
  row('SymbolTankStatus', null, 60, 60, 'buildings'),
  row('SymbolUnitGrid', null, 60, 60, 'buildings'),
  row('OutdoorCompGraph', null, 250, 180, 'buildings'),
  row('WaterTankPIDFull', null, 1280, 680, 'pid'),
  row('DrainagePIDFull', null, 1280, 680, 'pid'),
  row('VentilationPIDFull', null, 1280, 680, 'pid'),
  row('HeatingPIDFull', null, 1280, 680, 'pid'),
  row('ChillerPIDFull', null, 1280, 680, 'pid'),
  row('ComprehensiveMapFull', null, 1500, 800, 'pid'),
  row('VentInductionFan', null, 200, 110, 'pid'),
  row('Polyline', null, 200, 100, 'line'),
  row('Pipe', null, 150, 10, 'line'),
  row('AnglePipe', null, 60, 60, 'line'),
  row('TPipe', null, 100, 60, 'line'),
  row('PumpSub', null, 60, 80, 'placeholder'),
];

// One row per type (the first of a type listed in two groups).
export const kTypeRows: ReadonlyMap<string, VocabularyRow> = new Map([...kVocabulary].reverse().map((r) => [r.type, r]));

export const kVocabularyTypes: readonly string[] = [...new Set(kVocabulary.map((r) => r.type))];

export function vocabularySizes(): Record<string, SymbolSize> {
  return Object.fromEntries([...kTypeRows].map(([type, r]) => [type, { ...r.size }]));
}

export const labelKey = (typeOrName: string) => `symbol.${typeOrName}`;

// The built-in items of each palette group, in palette order.
export function groupItems(): Partial<Record<PaletteGroupKey, string[]>> {
  const out: Partial<Record<PaletteGroupKey, string[]>> = {};
  for (const r of kVocabulary) if (r.group) (out[r.group] ??= []).push(r.type);
  return out;
}

export const kPaletteVocabulary: PaletteVocabulary = { groupItems: groupItems(), labelKey };
