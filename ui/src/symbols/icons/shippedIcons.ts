// Palette items shown by a shipped picture instead of a line drawing (addresses relative to the
// front end's root, where the build places resources/icons and resources/graphics).
export const kShippedIconPictures: Readonly<Record<string, string>> = {
  WaterReservoirAB: 'icons/water_reservoir.svg',
  WaterTankPIDFull: 'icons/water_reservoir.svg',
  DrainagePIDFull: 'icons/water_reservoir.svg',
  FireWaterTankLP: 'icons/fire_water_tank.svg',
  SepticTankLP: 'icons/septic_tank.svg',
  BoosterPumpDetailed: 'graphics/webp/booster_pump_3d.webp',
  CoolingTowerIsometric: 'graphics/Chillers/cooling_tower_isometric.svg',
  AbsorptionChillerIsometric: 'graphics/Chillers/absorption-chiller.svg',
};

// The pictures the image-drawn types load.
export const kTypePictures = {
  heatingCoilOn: 'graphics/webp/heating_coil_on.webp',
  heatingCoilOff: 'graphics/webp/heating_coil_off.webp',
  coolingTower: 'graphics/Chillers/cooling_tower_isometric.svg',
  absorptionChiller: 'graphics/Chillers/absorption-chiller.svg',
} as const;

// Every shipped file the front end addresses, for the build and its checks.
export const kShippedPictureFiles: readonly string[] = [...new Set([...Object.values(kShippedIconPictures), ...Object.values(kTypePictures)])];

// Where the cooling-tower picture has its fan outlet, as fractions of the picture's width and
// height: the fan overlay and the steam start there. The outlet is flattened to 0.40625.
export const kCoolingTowerOutlet = { cx: 0.5, cy: 86 / 320, rx: 66 / 320, ry: (66 * 0.40625) / 320 } as const;
