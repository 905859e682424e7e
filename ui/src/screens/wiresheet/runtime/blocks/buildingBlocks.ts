// Building services: air handling, fume hoods, energy and air quality, fire and limit alarms.
import type { BlockContext } from '../blockContext';
import { fmax, limit, on } from '../numeric';
import type { BlockTable } from './blockTable';

// Moist-air enthalpy in kJ/kg from temperature (°C) and relative humidity (%).
const enthalpy = (t: number, rh: number) => 1.006 * t + (rh / 100) * (1.86 * t + 2501);

// Hand-written sheets may name the detectors without the underscore; those count when the
// editor's pin is not given.
const detector = (b: BlockContext, editorPin: string, plainPin: string) => b.given(editorPin) ?? b.input(plainPin, 0);

export const kBuildingBlocks: BlockTable = [
  [
    'AHU',
    (b) => {
      const supply = b.input('SA_temp', 20);
      const ret = b.input('RA_temp', 25);
      const e = b.input('setpoint', 22) - supply;
      b.out('damper', limit(50 + 5 * e, 0, 100));
      b.out('valve', limit(50 + 3 * e, 0, 100));
      b.out('fan', Math.abs(supply - ret) > 2 ? 100 : 50);
    },
  ],
  [
    'FumeHood',
    (b) => {
      const face = b.input('face_vel', 0.5);
      const exhaust = limit(b.input('sash_pos', 50), 20, 100);
      b.out('exhaust', exhaust);
      b.out('supply', fmax(exhaust * 0.8, 10));
      b.outFlag('alarm', face < 0.3 || face > 0.7);
    },
  ],
  [
    'Enthalpy',
    (b) =>
      b.outFlag('free_cooling', enthalpy(b.input('in_T', 25), b.input('in_RH', 60)) > enthalpy(b.input('out_T', 20), b.input('out_RH', 50))),
  ],
  ['EnthCalc', (b) => b.out('enthalpy', enthalpy(b.input('temp', 25), b.input('humidity', 50)))],
  [
    'Calory',
    (b) => b.out('kcal', (b.configNumber('cp') ?? 1) * b.input('flow', 0) * Math.abs(b.input('tempOut', 0) - b.input('tempIn', 0))),
  ],
  ['CO2Controller', (b) => b.outFlag('vent_cmd', b.input('co2_ppm', 400) > b.input('setpoint', 800))],
  [
    'FineDust',
    (b) => {
      const pm10 = b.input('pm10', 0);
      const pm25 = b.input('pm25', 0);
      b.outFlag('alarm', pm25 > 50 || pm10 > 100);
      b.outFlag('filter_req', pm25 > 75 || pm10 > 150);
    },
  ],
  ['Illuminance', (b) => b.out('out_lx', b.input('sensor_lx', 0))],
  [
    'HighAlarm',
    (b) => {
      const alarm = b.input('PV', 0) > b.input('limit', 100) ? 1 : 0;
      b.setNumber('alarm', alarm);
      b.setNumber('ack', 0);
      b.out('alarm', alarm);
      b.out('ack', 0);
    },
  ],
  [
    'FireAlarm',
    (b) => {
      const d1 = on(detector(b, 'detector_1', 'detector1'));
      const d2 = on(detector(b, 'detector_2', 'detector2'));
      b.outFlag('fire_status', d1 || d2);
      b.outFlag('evacuate', d1 && d2);
    },
  ],
  ['SmokeDetector', (b) => b.outFlag('alarm', b.input('smoke_lvl', 0) > 50)],
  [
    'Sprinkler',
    (b) => {
      const flow = on(b.input('flow_switch', 0));
      b.outFlag('pump_start', flow);
      b.outFlag('alarm', flow);
    },
  ],
  [
    'SmokeExhaust',
    (b) => {
      const fire = on(b.input('fire_signal', 0));
      b.outFlag('window_open', fire);
      b.outFlag('fan_start', fire);
    },
  ],
];
