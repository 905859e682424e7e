// The window's active alarms as the assistant's summary lists them: severity, tag, message and
// the moment they were raised.
import { useMemo } from 'react';

import { useAlarmView } from '../../screens/alarms/alarmStore';
import { timeOfDayToDate } from '../../screens/alarms/rules/alarmTime';
import type { ActiveAlarm as ChatAlarm } from '../../screens/assistant/rules/chat';

export function useChatAlarms(): readonly ChatAlarm[] {
  const active = useAlarmView((s) => s.active);
  return useMemo(
    () =>
      active.map((a) => ({
        severity: a._severity ?? a.level,
        tag_name: a._originalName || a.tag,
        tag_id: a.tag,
        message: a.msg,
        timestamp: timeOfDayToDate(a.time, new Date())?.getTime() ?? a.time,
      })),
    [active],
  );
}
