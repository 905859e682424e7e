// The unit configuration: the local copy first, replaced by the configuration store's when it has
// one; a save goes to both (a failed post leaves the local copy, which is what normally remains).
import { useCallback, useEffect, useState } from 'react';

import { configsApi } from '../../api/configs';
import { readLocal, writeLocal } from '../../platform/storage';
import { kPsychrometricConfigField, kPsychrometricConfigKey, parseAhuConfig, readStoredConfig, type AhuConfig } from './ahuConfig';

const api = configsApi();

export function usePsychrometricConfig(): { config: AhuConfig; save: (config: AhuConfig) => void } {
  const [config, setConfig] = useState<AhuConfig>(() => readStoredConfig(readLocal(kPsychrometricConfigKey)));

  useEffect(() => {
    let alive = true;
    api.read().then(
      (reply) => {
        const stored = parseAhuConfig(reply?.data?.[kPsychrometricConfigField]);
        if (!alive || !stored) return;
        writeLocal(kPsychrometricConfigKey, JSON.stringify(stored));
        setConfig(stored);
      },
      () => undefined,
    );
    return () => {
      alive = false;
    };
  }, []);

  const save = useCallback((next: AhuConfig) => {
    writeLocal(kPsychrometricConfigKey, JSON.stringify(next));
    setConfig(next);
    api.write({ [kPsychrometricConfigField]: next }).catch(() => undefined);
  }, []);

  return { config, save };
}
