// The built-in palette items by group, and the types the palette's choice menus offer: the ids
// the palette icons must cover. Kept here so the icon coverage check needs no other module.
export const kPaletteGroupItems: Readonly<Record<string, readonly string[]>> = {
  basic: ['Arrow', 'Line', 'ShapeGroup', 'Table', 'Text', 'ValueBox', 'Button', 'SettingButton', 'Switch', 'LampDome', 'DashboardCard', 'ChangeImage', 'StatusIndicator'],
  switch: ['NavButtonDark', 'ScheduleButton', 'Button3D', 'ToggleSwitch', 'SelectorSwitch', 'PushButtonGreen', 'PushButtonRed', 'EmergencyStop', 'RockerSwitch', 'SlideSwitch'],
  heat: ['Boiler', 'Hex', 'TCV', 'WaterTankHeatingCoilFull', 'PipeHeatingCoil'],
  tank: ['WaterReservoirAB', 'WaterTank3D', 'FireTank3D', 'SepticTank3D', 'FireWaterTankLP', 'WaterTank', 'HighTank', 'FireTank', 'Tank'],
  pump: ['CentrifugalPump', 'MultistagePump', 'BoosterPump', 'BoosterPumpDetailed', 'DrainPump', 'DrainagePit', 'SumpTank3DStandalone'],
  drainage: ['SewagePackage'],
  chiller: ['Chiller', 'AbsorptionChiller', 'CoolingTower', 'CoolingTowerIsometric', 'AbsorptionChillerIsometric'],
  hvac: ['Valve', 'TCV', 'Flow', 'Sensor', 'DuctTempSensor'],
  hvacGraphic: [
    'AlarmButton', 'AnalogValueDisplay', 'AutoManualButton', 'Casing2D', 'CentrifugalFan2D', 'ChilledWaterCoil2D', 'Damper2D', 'DirectCoupledFan2D',
    'DPSensor2D', 'Filter2D', 'HeatDetector', 'HotWaterCoil2D', 'Humidifier2D', 'LightPanelBadge', 'OpClButton', 'OpenCloseButton',
    'SeasonToggleButton', 'StartStopButton', 'TemperatureSensor', 'VAVBox2D', 'AbsorptionChiller2D', 'AnalogValueDisplayDark', 'Casing2DDark', 'CoolingTower2D',
    'PageSelectButton', 'DehumidifyButton', 'FireButton2D', 'HiAlarmButton', 'InlinePump2D', 'LoAlarmButton', 'OnOffButton', 'UseUnuseButton',
  ],
  fan: ['Fan', 'InductionFan', 'Blower', 'ExhaustFan', 'SiroccoFan', 'RoofFan', 'FireDamper', 'CircularFireDamper', 'VentSupplyFan', 'VentExhaustFan'],
  flowmeter: ['Flow', 'ElectroMagFlow', 'VortexFlow', 'TurbineFlow', 'UltrasonicFlow', 'CoriolisFlow', 'PaddleFlow'],
  lamp: ['LampDome', 'LampFlat', 'LampLED', 'LampPanel', 'RedLamp'],
  motor: ['InductionMotor', 'ServoMotor', 'GearMotor', 'StepMotor', 'DCMotor', 'BrakeMotor', 'InverterMotor'],
  pipe: ['PipeH', 'PipeV', 'PipeElbowTR', 'PipeElbowTL', 'PipeElbowBR', 'PipeElbowBL', 'PipeTeeDown', 'PipeTeeUp', 'PipeTeeRight', 'PipeTeeLeft', 'PipeCross', 'PipeReducer', 'PipeBridge'],
  controller: ['MainPLC', 'MainDDC', 'Inverter', 'ControlPanel'],
  building: ['DistrictHeating', 'OfficeBuilding', 'Apartment', 'House', 'FactoryBuilding', 'School', 'Warehouse', 'Hospital', 'Supermarket', 'DataCenter', 'ChemicalPlant', 'PowerStation'],
  comprehensive: ['DashboardTitle', 'Building3DGroup'],
  advanced: ['Trend', 'AlarmSummary', 'UserEventLog', 'DataSheet', 'Chart', 'OutdoorResetChart', 'ScreenCall', 'Part', 'Comment', 'RealtimeGraph', 'BuildingMinimap'],
};

// The tiles of the ShapeGroup and Building3DGroup menus.
export const kMenuTileTypes: readonly string[] = [
  'ShapeRect', 'RoundRect', 'ShapeCircle', 'ShapeEllipse',
  'Building3DBlue', 'Building3DPurple', 'Building3DGreen', 'Building3DRed', 'Building3DOrange', 'Building3DYellow', 'Building3DCyan', 'Building3DGray',
];

// Every built-in item and menu tile once, in palette order.
export const kPaletteIconTypes: readonly string[] = [...new Set([...Object.values(kPaletteGroupItems).flat(), ...kMenuTileTypes])];
