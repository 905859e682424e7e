// The on/off state a schedule's grid gives at a local time: the weekday's row (0 = Sunday) and the
// half-hour slot, inverted when asked. Only for display: the back end's schedule engine alone
// writes the tags, with the validity period, the weekend flag and the two values.
import { normalizeGrid } from './grid';

export function slotAt(now: Date): { day: number; slot: number } {
  return { day: now.getDay(), slot: now.getHours() * 2 + (now.getMinutes() >= 30 ? 1 : 0) };
}

// undefined: the schedule is disabled or has no grid.
export function scheduleOnAt(schedule: { data?: unknown; enabled?: unknown }, now: Date): boolean | undefined {
  if (schedule.enabled === false) return undefined;
  const data = schedule.data as { grid?: unknown; inverted?: unknown } | undefined;
  if (!data || !Array.isArray(data.grid)) return undefined;
  const { day, slot } = slotAt(now);
  const on = normalizeGrid(data.grid)[day]![slot] === true;
  return data.inverted === true ? !on : on;
}
