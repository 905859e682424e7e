// The mobile settings window's size and the address it shows for the local network.
export const kStartSize = { width: 1500, height: 900 } as const;
export const kMinSize = { width: 900, height: 600 } as const;
export const kViewportMargin = 20;
export const kPlaceholderAddress = '192.168.0.x';

export function clampSize(width: number, height: number, viewport: { width: number; height: number }): { width: number; height: number } {
  const maxW = Math.max(kMinSize.width, viewport.width - kViewportMargin);
  const maxH = Math.max(kMinSize.height, viewport.height - kViewportMargin);
  return { width: Math.min(maxW, Math.max(kMinSize.width, width)), height: Math.min(maxH, Math.max(kMinSize.height, height)) };
}

// The desktop's outgoing address unless it is the loopback, else the page's host; a loopback name
// shows as the placeholder.
export function localAddress(desktopIp: string | null, pageHost: string): string {
  const candidate = desktopIp && desktopIp !== '127.0.0.1' ? desktopIp : pageHost;
  return candidate === 'localhost' || candidate === '127.0.0.1' || candidate === '' ? kPlaceholderAddress : candidate;
}

// The text after "서버 시작 실패: " / "서버 중지 실패: ".
export function failureText(error: unknown, backendUnreachable: string): string {
  const body = (error as { body?: unknown } | null)?.body as { message?: unknown } | undefined;
  if (body && typeof body.message === 'string' && body.message) return body.message;
  if ((error as { code?: unknown } | null)?.code === 'ERR_NETWORK') return backendUnreachable;
  return error instanceof Error ? error.message : String(error);
}
