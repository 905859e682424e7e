// Korean texts drawn by the tank, heat-exchange, valve and chiller symbols.
export const koTanks: Readonly<Record<string, string>> = {
  'tanks.firePumpConnection': '소방 펌프 연결',
  'tanks.septicTitle': '정화조',
  'tanks.septicInflowChamber': '유입조',
  'tanks.septicAerationChamber': '폭기조',
  'tanks.septicDischargeChamber': '방류조',
  'tanks.septicInlet': '유입',
  'tanks.septicOutlet': '방류',
  'tanks.modeAuto': '자동',
  'tanks.modeManual': '수동',
  'tanks.valveOpening': '밸브 개도',
};
