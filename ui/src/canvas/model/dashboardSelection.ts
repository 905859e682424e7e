// Which themed dashboard stands in for a page: the first type of this order that any of the
// page's components has; none of them leaves the page to the canvas.
export const kDashboardOrder = [
  '_native_cyber',
  '_native_matrix',
  '_native_dystopia_city',
  '_native_smart_building',
  '_native_building_twin',
  '_native_data_core',
  '_native_apartment',
  '_native_smart_factory',
  '_native_tactical_console',
] as const;

export type DashboardType = (typeof kDashboardOrder)[number];

export interface DashboardComponent {
  id?: unknown;
  type: DashboardType;
  options?: unknown;
  [field: string]: unknown;
}

export function dashboardComponentOf(components: readonly unknown[]): DashboardComponent | undefined {
  const typed = components.filter((c): c is { type: string } => !!c && typeof c === 'object' && typeof (c as { type?: unknown }).type === 'string');
  for (const type of kDashboardOrder) {
    const found = typed.find((c) => c.type === type);
    if (found) return found as DashboardComponent;
  }
  return undefined;
}

// An active alarm as the alarm manager keeps it (the fields the hub reads).
export interface HubAlarm {
  id?: unknown;
  time?: unknown;
  tag?: unknown;
  msg?: unknown;
  level?: unknown;
  ack?: unknown;
}

// What the page view hands the dashboard that stands in for its page.
export interface DashboardViewProps {
  component: DashboardComponent;
  theme: string;
  isEditMode: boolean;
  activeAlarms?: readonly HubAlarm[];
  onOpenAlarmHistory?: () => void;
  onChoosePageId?: (pageId: string) => boolean;
  onOpenRoute: (route: string) => void;
  onTitleClick: () => void;
}
