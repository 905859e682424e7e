// The alarm sounds of every alarm view: ten synthesised patterns in one shared audio context,
// and uploaded sounds played from their data URL. Sound data comes from project files, so only
// a data:audio/ URL is ever played.
import { kDefaultSoundSeconds, kLongestSoundSeconds } from './alarmRule';

// The part of the Web Audio interface the patterns use; a test hands in a recording fake.
export interface AudioParamLike {
  value: number;
  setValueAtTime(value: number, time: number): unknown;
  linearRampToValueAtTime(value: number, time: number): unknown;
  exponentialRampToValueAtTime(value: number, time: number): unknown;
}
export interface OscillatorLike {
  type: string;
  frequency: AudioParamLike;
  connect(node: unknown): unknown;
  start(time?: number): void;
  stop(time?: number): void;
}
export interface GainLike {
  gain: AudioParamLike;
  connect(node: unknown): unknown;
}
export interface AudioContextLike {
  currentTime: number;
  state: string;
  destination: unknown;
  createOscillator(): OscillatorLike;
  createGain(): GainLike;
  resume(): Promise<void>;
  close(): Promise<void>;
}
export interface AudioElementLike {
  loop: boolean;
  currentTime: number;
  play(): Promise<void> | void;
  pause(): void;
}

export interface SoundDevices {
  createContext: () => AudioContextLike | null;
  createAudio: (url: string) => AudioElementLike | null;
  setTimeout: (run: () => void, ms: number) => unknown;
  clearTimeout: (handle: unknown) => void;
}

export interface BuiltInSound {
  id: string;
  labelKey: string;
}

export const kBuiltInSounds: readonly BuiltInSound[] = [
  { id: 'none', labelKey: 'alarms.sound.none' },
  { id: 'beep', labelKey: 'alarms.sound.beep' },
  { id: 'siren', labelKey: 'alarms.sound.siren' },
  { id: 'alert', labelKey: 'alarms.sound.alert' },
  { id: 'emergency', labelKey: 'alarms.sound.emergency' },
  { id: 'chime', labelKey: 'alarms.sound.chime' },
  { id: 'buzz', labelKey: 'alarms.sound.buzz' },
  { id: 'pulse', labelKey: 'alarms.sound.pulse' },
  { id: 'electronic', labelKey: 'alarms.sound.electronic' },
  { id: 'sonar', labelKey: 'alarms.sound.sonar' },
];

// 0 and anything past 600 s play for 600 s; null: no sound.
export function playSeconds(seconds: number | null | undefined): number | null {
  const s = seconds === undefined || seconds === null || !Number.isFinite(seconds) ? kDefaultSoundSeconds : seconds;
  if (s < 0) return null;
  return s === 0 || s > kLongestSoundSeconds ? kLongestSoundSeconds : s;
}

export const isAudioDataUrl = (url: unknown): url is string => typeof url === 'string' && /^data:audio\//i.test(url);

type Tone = { type: string; freq: number; at: number; length: number; gain: number; floor: number; fall: 'exp' | 'linear' };

function tone(ctx: AudioContextLike, t0: number, end: number, tn: Tone): void {
  const start = t0 + tn.at;
  if (start >= end) return;
  const osc = ctx.createOscillator();
  const g = ctx.createGain();
  osc.type = tn.type;
  osc.frequency.setValueAtTime(tn.freq, start);
  g.gain.setValueAtTime(tn.gain, start);
  const stop = Math.min(start + tn.length, end);
  if (tn.fall === 'exp') g.gain.exponentialRampToValueAtTime(tn.floor, start + tn.length);
  else g.gain.linearRampToValueAtTime(tn.floor, start + tn.length);
  osc.connect(g);
  g.connect(ctx.destination);
  osc.start(start);
  osc.stop(stop);
}

function periods(t0: number, end: number, period: number, each: (at: number) => void): void {
  for (let at = t0; at < end; at += period) each(at);
}

// One pattern from `t0` for `seconds`; every tone ends by t0 + seconds.
export function synthesise(ctx: AudioContextLike, id: string, seconds: number): boolean {
  const t0 = ctx.currentTime;
  const end = t0 + seconds;
  const held = (type: string, gain: number): { osc: OscillatorLike; g: GainLike } => {
    const osc = ctx.createOscillator();
    const g = ctx.createGain();
    osc.type = type;
    g.gain.setValueAtTime(gain, t0);
    osc.connect(g);
    g.connect(ctx.destination);
    osc.start(t0);
    osc.stop(end);
    return { osc, g };
  };
  switch (id) {
    case 'beep': {
      const { osc, g } = held('sine', 0.5);
      osc.frequency.setValueAtTime(880, t0);
      periods(t0, end, 0.5, (at) => {
        g.gain.setValueAtTime(0.5, at);
        g.gain.exponentialRampToValueAtTime(0.01, at + 0.5);
      });
      return true;
    }
    case 'siren': {
      const { osc } = held('sawtooth', 0.3);
      periods(t0, end, 1.5, (at) => {
        osc.frequency.setValueAtTime(400, at);
        osc.frequency.linearRampToValueAtTime(800, at + 0.5);
        osc.frequency.linearRampToValueAtTime(400, at + 1);
        osc.frequency.linearRampToValueAtTime(800, at + 1.5);
      });
      return true;
    }
    case 'alert':
      periods(t0, end, 1, (at) => {
        for (const off of [0, 0.3, 0.6]) tone(ctx, at, end, { type: 'square', freq: 1000, at: off, length: 0.15, gain: 0.3, floor: 0.01, fall: 'exp' });
      });
      return true;
    case 'emergency': {
      const { osc } = held('sawtooth', 0.4);
      periods(t0, end, 1.2, (at) => {
        for (let step = 0; step < 6; step++) {
          const s = at + step * 0.2;
          if (s >= end) break;
          osc.frequency.setValueAtTime(600, s);
          osc.frequency.setValueAtTime(900, s + 0.1);
        }
      });
      return true;
    }
    case 'chime':
      periods(t0, end, 1.5, (at) => {
        [523, 659, 784].forEach((freq, i) => tone(ctx, at, end, { type: 'sine', freq, at: i * 0.2, length: 0.4, gain: 0.3, floor: 0.01, fall: 'exp' }));
      });
      return true;
    case 'buzz': {
      const { osc, g } = held('sawtooth', 0.4);
      osc.frequency.setValueAtTime(150, t0);
      periods(t0, end, 0.5, (at) => {
        g.gain.setValueAtTime(0.4, at);
        g.gain.linearRampToValueAtTime(0.01, at + 0.3);
      });
      return true;
    }
    case 'pulse':
      periods(t0, end, 0.5, (at) => tone(ctx, at, end, { type: 'sine', freq: 400, at: 0, length: 0.2, gain: 0.5, floor: 0.01, fall: 'exp' }));
      return true;
    case 'electronic':
      periods(t0, end, 0.5, (at) => {
        [800, 1200, 1600].forEach((freq, i) => tone(ctx, at, end, { type: 'square', freq, at: i * 0.1, length: 0.05, gain: 0.15, floor: 0.01, fall: 'linear' }));
      });
      return true;
    case 'sonar':
      periods(t0, end, 2, (at) => tone(ctx, at, end, { type: 'sine', freq: 1000, at: 0, length: 1.5, gain: 0.6, floor: 0.001, fall: 'exp' }));
      return true;
    default:
      return false;
  }
}

// One player per window: its context, the playing uploaded sounds and their stop timers.
export function createSoundPlayer(devices: SoundDevices) {
  let ctx: AudioContextLike | null = null;
  const elements: AudioElementLike[] = [];
  const timers: unknown[] = [];

  const context = (): AudioContextLike | null => {
    if (!ctx || ctx.state === 'closed') ctx = devices.createContext();
    return ctx;
  };

  return {
    play(id: string | null | undefined, data?: string | null, seconds: number | null = kDefaultSoundSeconds): void {
      if (!id || id === 'none') return;
      const length = playSeconds(seconds);
      if (length === null) return;
      if (id.startsWith('custom_')) {
        if (!isAudioDataUrl(data)) return;
        const audio = devices.createAudio(data);
        if (!audio) return;
        audio.loop = true;
        void Promise.resolve(audio.play()).catch(() => undefined);
        elements.push(audio);
        timers.push(
          devices.setTimeout(() => {
            audio.pause();
            audio.currentTime = 0;
          }, length * 1000),
        );
        return;
      }
      if (!kBuiltInSounds.some((s) => s.id === id)) return;
      const c = context();
      if (!c) return;
      if (c.state === 'suspended') void c.resume().catch(() => undefined);
      synthesise(c, id, length);
    },
    stop(): void {
      if (ctx) {
        void ctx.close().catch(() => undefined);
        ctx = null;
      }
      for (const a of elements.splice(0)) {
        a.pause();
        a.currentTime = 0;
      }
      for (const t of timers.splice(0)) devices.clearTimeout(t);
    },
    // Browsers keep a context suspended until a gesture; the first one wakes it.
    resume(): void {
      if (ctx && ctx.state === 'suspended') void ctx.resume().catch(() => undefined);
    },
  };
}
