// What a search's outcome tells the user: one toast (kind, title, detail) or nothing.
import { fillText } from '../../../canvas/runtime/controlTexts';
import { failureLines, rangeList } from './points';
import type { RequestRange } from './ranges';
import type { SearchOutcome } from './search';

export interface OutcomeToast {
  type: 'info' | 'warning' | 'error';
  title: string;
  detail?: string;
}

export function outcomeToast(
  outcome: SearchOutcome,
  requested: readonly RequestRange[],
  road: 'serial' | 'network' | 'rest',
  t: (key: string) => string,
): OutcomeToast | null {
  switch (outcome.kind) {
    case 'noRtuConfig':
      return { type: 'error', title: t('pointDiscovery.rtu.title'), detail: t('pointDiscovery.rtu.text') };
    case 'noRestConfig':
      return { type: 'error', title: t('pointDiscovery.rest.title'), detail: t('pointDiscovery.rest.text') };
    case 'restRefused':
      return { type: 'error', title: t('pointDiscovery.failed.title'), detail: outcome.message || t('pointDiscovery.rest.unknown') };
    case 'restError':
      return { type: 'error', title: t('pointDiscovery.rest.error'), detail: outcome.message || undefined };
    case 'failed':
      return {
        type: 'error',
        title: t('pointDiscovery.failed.title'),
        detail: fillText(t('pointDiscovery.failed.text'), { message: outcome.message || t('pointDiscovery.failed.unknownDetail') }),
      };
    case 'done':
      break;
  }
  const lines = failureLines(outcome.failures).join('\n');
  const found = outcome.rows.length > 0;
  const failed = outcome.failures.length > 0;
  if (road === 'rest') return found ? null : { type: 'info', title: t('pointDiscovery.none') };
  if (!found && failed) return { type: 'warning', title: t('pointDiscovery.none'), detail: fillText(t('pointDiscovery.none.failed'), { lines }) };
  if (failed)
    return {
      type: 'warning',
      title: t('pointDiscovery.partial.title'),
      detail: fillText(t(road === 'serial' ? 'pointDiscovery.partial.serial' : 'pointDiscovery.partial.network'), { lines }),
    };
  if (!found) return { type: 'warning', title: t('pointDiscovery.none'), detail: fillText(t('pointDiscovery.none.ranges'), { ranges: rangeList(requested) }) };
  return null;
}
