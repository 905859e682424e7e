// The window's alarm sound player on the browser's audio devices.
import { createSoundPlayer, type AudioContextLike, type AudioElementLike } from './rules/alarmSounds';

const player = createSoundPlayer({
  createContext: () => {
    const Ctor = (window.AudioContext ?? (window as unknown as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext) as
      | (new () => AudioContext)
      | undefined;
    return Ctor ? (new Ctor() as unknown as AudioContextLike) : null;
  },
  createAudio: (url) => new Audio(url) as unknown as AudioElementLike,
  setTimeout: (run, ms) => window.setTimeout(run, ms),
  clearTimeout: (h) => window.clearTimeout(h as number),
});

export function playAlarmSound(id: string | null | undefined, data?: string | null, seconds: number | null = 3): void {
  player.play(id, data, seconds);
}

export function stopAlarmSounds(): void {
  player.stop();
}

if (typeof window !== 'undefined') {
  const wake = () => player.resume();
  window.addEventListener('pointerdown', wake, true);
  window.addEventListener('keydown', wake, true);
}
