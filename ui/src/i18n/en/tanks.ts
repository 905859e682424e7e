// English texts drawn by the tank, heat-exchange, valve and chiller symbols.
export const enTanks: Readonly<Record<string, string>> = {
  'tanks.firePumpConnection': 'Fire pump connection',
  'tanks.septicTitle': 'Septic tank',
  'tanks.septicInflowChamber': 'Inflow',
  'tanks.septicAerationChamber': 'Aeration',
  'tanks.septicDischargeChamber': 'Discharge',
  'tanks.septicInlet': 'In',
  'tanks.septicOutlet': 'Out',
  'tanks.modeAuto': 'Auto',
  'tanks.modeManual': 'Manual',
  'tanks.valveOpening': 'Valve opening',
};
