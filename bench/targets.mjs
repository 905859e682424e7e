// How a bench states a target: the line with its figure, the target, and MISSED when it is not
// met; a miss leaves the exit status kMissed, which the runner tells apart from an abort.
export const kMissed = 3;

// text: the line up to the figure; value: the figure judged; limit: its highest allowed value.
export function target(text, value, limit, unit = 'x', rest = '') {
  const met = Number.isFinite(value) && value <= limit;
  console.log(`${text} (target <= ${limit}${unit})${met ? '' : ' MISSED'}${rest}`);
  if (!met && !process.exitCode) process.exitCode = kMissed;
}
