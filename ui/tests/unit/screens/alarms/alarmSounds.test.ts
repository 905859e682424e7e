import { describe, expect, it } from 'vitest';

import {
  createSoundPlayer,
  playSeconds,
  synthesise,
  type AudioContextLike,
  type AudioElementLike,
} from '../../../../src/screens/alarms/rules/alarmSounds';

// A context that records every scheduled call as text: "<node>.<param>.<call>(value@time)".
function recordingContext() {
  const calls: string[] = [];
  let n = 0;
  const param = (owner: string, name: string) => ({
    value: 0,
    setValueAtTime: (v: number, t: number) => calls.push(`${owner}.${name}.set(${v}@${+t.toFixed(3)})`),
    linearRampToValueAtTime: (v: number, t: number) => calls.push(`${owner}.${name}.lin(${v}@${+t.toFixed(3)})`),
    exponentialRampToValueAtTime: (v: number, t: number) => calls.push(`${owner}.${name}.exp(${v}@${+t.toFixed(3)})`),
  });
  const ctx: AudioContextLike & { closed: number } = {
    currentTime: 0,
    state: 'running',
    destination: 'out',
    closed: 0,
    createOscillator: () => {
      const id = `o${n++}`;
      const osc = {
        type: '',
        frequency: param(id, 'f'),
        connect: () => undefined,
        start: (t?: number) => calls.push(`${id}.start(${osc.type}@${+(t ?? 0).toFixed(3)})`),
        stop: (t?: number) => calls.push(`${id}.stop(@${+(t ?? 0).toFixed(3)})`),
      };
      return osc;
    },
    createGain: () => {
      const id = `g${n++}`;
      return { gain: param(id, 'g'), connect: () => undefined };
    },
    resume: async () => undefined,
    close: async () => {
      ctx.state = 'closed';
      ctx.closed++;
    },
  };
  return { ctx, calls };
}

describe('play time', () => {
  it.each([
    [3, 3],
    [0, 600],
    [700, 600],
    [600, 600],
    [-1, null],
    [undefined, 3],
  ])('%j seconds play %j', (s, want) => expect(playSeconds(s as number | undefined)).toBe(want));
});

describe('patterns: the first period, and the cut at the end of the play time', () => {
  it.each([
    ['beep', 0.5, ['o0.start(sine@0)', 'o0.stop(@0.5)', 'o0.f.set(880@0)', 'g1.g.set(0.5@0)', 'g1.g.exp(0.01@0.5)']],
    ['siren', 1.5, ['o0.start(sawtooth@0)', 'o0.stop(@1.5)', 'o0.f.set(400@0)', 'o0.f.lin(800@0.5)', 'o0.f.lin(400@1)', 'o0.f.lin(800@1.5)']],
    ['alert', 1, ['o0.f.set(1000@0)', 'g1.g.exp(0.01@0.15)', 'o0.start(square@0)', 'o0.stop(@0.15)', 'o2.f.set(1000@0.3)', 'o4.start(square@0.6)', 'o4.stop(@0.75)']],
    ['emergency', 1.2, ['o0.start(sawtooth@0)', 'o0.f.set(600@0)', 'o0.f.set(900@0.1)', 'o0.f.set(600@1)', 'o0.f.set(900@1.1)']],
    ['chime', 1.5, ['o0.f.set(523@0)', 'o2.f.set(659@0.2)', 'o4.f.set(784@0.4)', 'o4.stop(@0.8)', 'g5.g.exp(0.01@0.8)']],
    ['buzz', 0.5, ['o0.f.set(150@0)', 'g1.g.set(0.4@0)', 'g1.g.lin(0.01@0.3)', 'o0.start(sawtooth@0)']],
    ['pulse', 0.5, ['o0.f.set(400@0)', 'g1.g.set(0.5@0)', 'g1.g.exp(0.01@0.2)', 'o0.stop(@0.2)']],
    ['electronic', 0.5, ['o0.f.set(800@0)', 'o2.f.set(1200@0.1)', 'o4.f.set(1600@0.2)', 'g5.g.lin(0.01@0.25)', 'o4.stop(@0.25)', 'g1.g.set(0.15@0)']],
    ['sonar', 2, ['o0.f.set(1000@0)', 'g1.g.set(0.6@0)', 'g1.g.exp(0.001@1.5)', 'o0.stop(@1.5)']],
  ])('%s', (id, period, want) => {
    const { ctx, calls } = recordingContext();
    expect(synthesise(ctx, id, period)).toBe(true);
    for (const call of want) expect(calls).toContain(call);
  });

  it('a tone running past the play time stops at its end; none starts after it', () => {
    const { ctx, calls } = recordingContext();
    synthesise(ctx, 'sonar', 1);
    expect(calls).toContain('o0.stop(@1)');
    const again = recordingContext();
    synthesise(again.ctx, 'alert', 0.5);
    expect(again.calls.filter((c) => c.includes('.start('))).toEqual(['o0.start(square@0)', 'o2.start(square@0.3)']);
  });

  it('an unknown id is silent', () => expect(synthesise(recordingContext().ctx, 'nope', 3)).toBe(false));
});

describe('player', () => {
  function player() {
    const contexts: ReturnType<typeof recordingContext>[] = [];
    const audios: Array<AudioElementLike & { url: string; paused: boolean }> = [];
    const timers: unknown[] = [];
    const cleared: unknown[] = [];
    const p = createSoundPlayer({
      createContext: () => {
        const c = recordingContext();
        contexts.push(c);
        return c.ctx;
      },
      createAudio: (url) => {
        const a = { url, loop: false, currentTime: 5, paused: true, play: () => void (a.paused = false), pause: () => void (a.paused = true) };
        audios.push(a);
        return a;
      },
      setTimeout: (_run, ms) => {
        timers.push(ms);
        return ms;
      },
      clearTimeout: (h) => cleared.push(h),
    });
    return { p, contexts, audios, timers, cleared };
  }

  it('one shared context, made again after a stop', () => {
    const s = player();
    s.p.play('beep', null, 1);
    s.p.play('siren', null, 1);
    expect(s.contexts).toHaveLength(1);
    s.p.stop();
    expect(s.contexts[0]!.ctx.closed).toBe(1);
    s.p.play('beep', null, 1);
    expect(s.contexts).toHaveLength(2);
  });

  it.each([
    ['custom_1', 'data:audio/wav;base64,AAAA', 1],
    ['custom_1', 'https://example.invalid/a.wav', 0],
    ['custom_1', 'javascript:alert(1)', 0],
    ['custom_1', '', 0],
    ['none', 'data:audio/wav;base64,AAAA', 0],
    ['', null, 0],
  ])('%s with %j plays %i uploaded sounds', (id, data, want) => {
    const s = player();
    s.p.play(id, data, 3);
    expect(s.audios).toHaveLength(want);
    if (want) expect(s.timers).toEqual([3000]);
  });

  it('stop pauses and rewinds every uploaded sound and clears its timer', () => {
    const s = player();
    s.p.play('custom_1', 'data:audio/ogg;base64,AA', 0);
    expect(s.timers).toEqual([600000]);
    s.p.stop();
    expect(s.audios[0]).toMatchObject({ paused: true, currentTime: 0 });
    expect(s.cleared).toEqual([600000]);
  });
});
