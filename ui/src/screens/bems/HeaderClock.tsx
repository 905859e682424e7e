// Date and time in the browser's locale, renewed every minute.
import { useEffect, useState } from 'react';

export const kClockMs = 60_000;

export function HeaderClock() {
  const [now, setNow] = useState(() => new Date());
  useEffect(() => {
    const timer = window.setInterval(() => setNow(new Date()), kClockMs);
    return () => window.clearInterval(timer);
  }, []);
  return (
    <span className="tv-bems-clock" data-testid="bems-clock">
      {now.toLocaleString()}
    </span>
  );
}
