// The shipped icon files as text: each listed type's palette icon as a standalone 18 x 18 SVG on
// a 24 x 24 view box, and the DDC and PLC controller icons of the eight makers (MakerA to MakerH).
import { createElement } from 'react';
import { renderToStaticMarkup } from 'react-dom/server';

// currentColor of a file shown as a picture has no text colour to follow.
const kInk = '#3c4a5c';

// The types shipped as icons, each drawn by its own palette icon.
export const kIconTypes = [
  // pipes
  'PipeH', 'PipeV', 'PipeElbowTR', 'PipeElbowTL', 'PipeElbowBR', 'PipeElbowBL', 'PipeTeeDown', 'PipeTeeUp',
  'PipeTeeRight', 'PipeTeeLeft', 'PipeCross', 'PipeReducer', 'PipeBridge',
  // controllers and panels
  'MainPLC', 'MainDDC', 'Inverter', 'ControlPanel',
  // buildings
  'DistrictHeating', 'OfficeBuilding', 'Apartment', 'House', 'FactoryBuilding', 'School', 'Warehouse', 'Hospital',
  'Supermarket', 'DataCenter', 'ChemicalPlant', 'PowerStation',
  // plant equipment
  'Pump', 'Boiler', 'Hex', 'TCV', 'WaterTankHeatingCoilFull', 'PipeHeatingCoil', 'WaterTank3D', 'FireTank3D',
  'SepticTank3D', 'WaterTank', 'HighTank', 'FireTank', 'Tank', 'CentrifugalPump', 'MultistagePump', 'BoosterPump',
  'DrainPump', 'DrainagePit', 'SumpTank3DStandalone', 'SewagePackage', 'Chiller', 'AbsorptionChiller', 'CoolingTower',
  'Valve', 'Sensor', 'DuctTempSensor',
  // fans, flow meters, lamps, motors
  'Fan', 'InductionFan', 'Blower', 'ExhaustFan', 'SiroccoFan', 'RoofFan', 'FireDamper', 'CircularFireDamper',
  'VentSupplyFan', 'VentExhaustFan', 'Flow', 'ElectroMagFlow', 'VortexFlow', 'TurbineFlow', 'UltrasonicFlow',
  'CoriolisFlow', 'PaddleFlow', 'LampFlat', 'LampLED', 'LampPanel', 'RedLamp', 'InductionMotor', 'ServoMotor',
  'GearMotor', 'StepMotor', 'DCMotor', 'BrakeMotor', 'InverterMotor',
  // switches and shapes
  'ToggleSwitch', 'ShapeRect', 'ShapeCircle',
];

// Types the palette does not list, drawn with the icon of the palette type they stand for.
export const kDrawnAs = { Pump: 'CentrifugalPump' };

const kMakers = ['A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'];

function standalone(inner) {
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" width="18" height="18" viewBox="0 0 24 24" color="${kInk}" fill="none" ` +
    `stroke="currentColor" stroke-width="1.4" stroke-linecap="round" stroke-linejoin="round">${inner}</svg>\n`
  );
}

// The palette icon's drawing (20 x 20) centred on the 24 x 24 box.
export function typeIconText(paletteIcon, hasOwnIcon, type) {
  const drawnAs = kDrawnAs[type] ?? type;
  if (!hasOwnIcon(drawnAs)) throw new Error(`${type}: no palette icon of its own`);
  const icon = paletteIcon(drawnAs);
  if (icon.type !== 'svg' || icon.props.children?.type === 'image') throw new Error(`${type}: not a line drawing`);
  return standalone(renderToStaticMarkup(createElement('g', { transform: 'translate(2 2)' }, icon.props.children)));
}

// A wall-mounted DDC controller: housing, display, keys and terminal rows. Makers differ by
// the letter and by how many keys and terminals their front shows.
function ddcIcon(index, letter) {
  const keys = 2 + (index % 3);
  const terminals = 4 + (index % 4);
  let art = '<rect x="3" y="3" width="18" height="18" rx="2"/>';
  art += '<rect x="5.5" y="5.5" width="8" height="5" rx="0.8"/>';
  for (let k = 0; k < keys; k++) art += `<circle cx="${6.5 + k * 2.4}" cy="13" r="0.8" fill="currentColor" stroke="none"/>`;
  const step = 13 / terminals;
  for (let t = 0; t < terminals; t++) {
    const x = (5.5 + t * step + step / 2 - 0.7).toFixed(2);
    art += `<rect x="${x}" y="16.5" width="1.4" height="2.5" rx="0.3" stroke-width="0.8"/>`;
  }
  art += `<text x="17.6" y="9.8" font-size="5.5" font-family="sans-serif" font-weight="700" text-anchor="middle" fill="currentColor" stroke="none">${letter}</text>`;
  return standalone(art);
}

// A PLC on its rail: power supply, processor and I/O modules with their lamps. Makers differ by
// the letter on the processor and by the number of I/O modules.
function plcIcon(index, letter) {
  const modules = 2 + (index % 3);
  let art = '<path d="M2 18.5 H22" stroke-width="1"/>';
  art += '<rect x="2.5" y="5" width="4" height="12.5" rx="0.6"/>';
  art += '<path d="M3.7 8 h1.6 M3.7 10 h1.6" stroke-width="0.9"/>';
  art += '<rect x="7" y="5" width="6" height="12.5" rx="0.6"/>';
  art += `<text x="10" y="11.8" font-size="5" font-family="sans-serif" font-weight="700" text-anchor="middle" fill="currentColor" stroke="none">${letter}</text>`;
  art += '<circle cx="8.6" cy="15.3" r="0.7" fill="currentColor" stroke="none"/>';
  const width = 8.5 / modules;
  for (let m = 0; m < modules; m++) {
    const x = 13.5 + m * width;
    art += `<rect x="${x.toFixed(2)}" y="5" width="${width.toFixed(2)}" height="12.5" rx="0.4" stroke-width="1"/>`;
    for (let lamp = 0; lamp < 3; lamp++) art += `<circle cx="${(x + width / 2).toFixed(2)}" cy="${7.5 + lamp * 2}" r="0.5" fill="currentColor" stroke="none"/>`;
  }
  return standalone(art);
}

export function makerIconFiles() {
  const files = [];
  kMakers.forEach((letter, index) => {
    files.push([`Maker${letter}DDC.svg`, ddcIcon(index, letter)]);
    files.push([`Maker${letter}PLC.svg`, plcIcon(index, letter)]);
  });
  return files;
}
