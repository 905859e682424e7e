// The hidden entry of the About window: five Shift+clicks, each within 3 s of the one before.
export const kSecretClicks = 5;
export const kSecretGapMs = 3000;

export interface SecretClicks {
  count: number;
  last: number | null;
}

export const kNoSecretClicks: SecretClicks = { count: 0, last: null };

export function afterClick(state: SecretClicks, at: number, shift: boolean): SecretClicks {
  if (!shift) return state;
  const count = state.last !== null && at - state.last > kSecretGapMs ? 1 : state.count + 1;
  return { count, last: at };
}

export const revealed = (state: SecretClicks) => state.count >= kSecretClicks;
