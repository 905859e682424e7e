import { isNativeType } from './typeGroups';

// The component of a native page: a page whose only component is a native dashboard or a plug-in frame.
export function nativeComponentOf<T extends { type?: unknown }>(components: readonly T[]): T | undefined {
  if (components.length !== 1) return undefined;
  const only = components[0]!;
  return typeof only.type === 'string' && isNativeType(only.type) ? only : undefined;
}
