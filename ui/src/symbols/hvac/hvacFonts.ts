// The buttons' face is not bundled: its name stays first and the bundled Korean face follows, so
// the Korean texts never fall to a system face.
export const kButtonFont = "'Pretendard', 'Malgun Gothic', 'Noto Sans KR', sans-serif";
export const kPanelFont = "'Noto Sans KR', sans-serif";

// Rough width of a text in ems: Hangul is square, the rest about 0.62 em.
export function textEms(text: string): number {
  let ems = 0;
  for (const ch of text) ems += /[\u1100-\u11ff\u3130-\u318f\uac00-\ud7af]/.test(ch) ? 1 : 0.62;
  return Math.max(ems, 1);
}

// A font size that fits `text` into `room` units, at most `max`.
export function fittedSize(text: string, room: number, max: number): number {
  return Math.min(max, room / textEms(text));
}
