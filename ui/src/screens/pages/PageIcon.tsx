import { Activity, FileText, Folder, Home, Layout, LayoutDashboard, LayoutTemplate, type LucideIcon } from 'lucide-react';

// The few icon names pages carry; an unknown name shows the default page icon.
export const kPageIcons: Readonly<Record<string, LucideIcon>> = {
  LayoutTemplate,
  Layout,
  LayoutDashboard,
  Activity,
  FileText,
  Folder,
};

export function PageIcon({ icon, isFolder, isStart, size = 14 }: { icon?: unknown; isFolder?: boolean; isStart?: boolean; size?: number }) {
  const Icon = isFolder ? Folder : isStart ? Home : (typeof icon === 'string' && kPageIcons[icon]) || LayoutTemplate;
  return <Icon size={size} aria-hidden="true" />;
}
