// Where a drag of a sidebar's right edge leaves it, by the pointer's x.
export const kMonitorSidebarWidth = 250;
export const kMonitorSidebarCollapsedWidth = 64;
export const kEditSidebarWidth = 240;
export const kEditSidebarMinShown = 300;

export type MonitorDrag = { collapsed: true } | { collapsed: false; width: number };

export function monitorSidebarDrag(x: number): MonitorDrag {
  if (x < 100) return { collapsed: true };
  return { collapsed: false, width: Math.min(600, Math.max(180, x)) };
}

export type EditDrag = { open: false; width: 300 } | { open: true; width: number };

export function editSidebarDrag(x: number): EditDrag {
  if (x < 50) return { open: false, width: 300 };
  if (x < 200) return { open: true, width: 200 };
  if (x > 600) return { open: true, width: 600 };
  return { open: true, width: x };
}

export function editSidebarShownWidth(width: number): number {
  return Math.max(kEditSidebarMinShown, width);
}
