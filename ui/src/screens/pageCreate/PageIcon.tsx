// The drawing of a page icon id; unknown ids draw the default icon.
import {
  Activity,
  Box,
  Cpu,
  Droplets,
  Folder,
  Layout,
  LayoutTemplate,
  Leaf,
  MonitorSmartphone,
  Snowflake,
  Thermometer,
  Wind,
  Zap,
  type LucideIcon,
} from 'lucide-react';

const kDrawings: Record<string, LucideIcon> = {
  LayoutTemplate,
  Layout,
  Activity,
  Thermometer,
  Droplets,
  Wind,
  Snowflake,
  Leaf,
  Zap,
  Cpu,
  Box,
  Folder,
  Panel: MonitorSmartphone,
};

export function PageIcon({ icon, size = 18 }: { icon: string; size?: number }) {
  const Drawing = kDrawings[icon] ?? LayoutTemplate;
  return <Drawing size={size} aria-hidden="true" />;
}
