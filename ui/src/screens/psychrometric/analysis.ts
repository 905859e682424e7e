// The four air states of the unit, the coil figures and the mode, from the readings.
import type { Readings } from './airValues';
import { airState, coilFigures, coilMode, mixedAir, type AirState, type CoilFigures, type CoilMode } from './psychrometrics';

export type Badge = 'live' | 'sim' | 'simCalc';

export interface Analysis {
  oa: AirState;
  ra: AirState;
  ma: AirState;
  sa: AirState;
  badges: { oa: Badge; ra: Badge; ma: Badge; sa: Badge };
  damper: number;
  airflow: number;
  coil: CoilFigures;
  mode: CoilMode;
}

const num = (v: number | undefined) => v ?? 0;

export function analyse(r: Readings): Analysis {
  const oa = airState(num(r.OA_Temp.value), num(r.OA_Hum.value));
  const ra = airState(num(r.RA_Temp.value), num(r.RA_Hum.value));
  const sa = airState(num(r.SA_Temp.value), num(r.SA_Hum.value));
  const damper = num(r.OA_Damper.value);
  const airflow = num(r.Airflow.value);
  const maTemp = r.MA_Temp.live ? r.MA_Temp.value : undefined;
  const maHum = maTemp !== undefined && r.MA_Hum.live ? r.MA_Hum.value : undefined;
  const ma = mixedAir(oa, ra, damper, maTemp, maHum);
  const coil = coilFigures(ma, sa, airflow);
  const pair = (t: boolean, h: boolean): Badge => (t && h ? 'live' : 'sim');
  return {
    oa,
    ra,
    ma,
    sa,
    badges: {
      oa: pair(r.OA_Temp.live, r.OA_Hum.live),
      ra: pair(r.RA_Temp.live, r.RA_Hum.live),
      ma: maTemp !== undefined ? 'live' : 'simCalc',
      sa: pair(r.SA_Temp.live, r.SA_Hum.live),
    },
    damper,
    airflow,
    coil,
    mode: coilMode(coil.dh, coil.dx),
  };
}
