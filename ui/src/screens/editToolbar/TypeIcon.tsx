// The list's icon of a component type.
import {
  ArrowRight,
  Box,
  Circle,
  CornerDownRight,
  Ellipse,
  GitFork,
  Hash,
  Heading1,
  Image,
  Minus,
  MousePointerClick,
  RectangleHorizontal,
  Square,
  SquareRoundCorner,
  Tag,
  TextCursor,
  Type,
  type LucideIcon,
} from 'lucide-react';

import { iconKind, type IconKind } from '../../canvas/tools/componentList/listRules';

const kIcons: Readonly<Record<IconKind, LucideIcon>> = {
  title: Heading1,
  text: Type,
  button: MousePointerClick,
  label: Tag,
  value: Hash,
  symbolText: TextCursor,
  rect: Square,
  roundRect: SquareRoundCorner,
  circle: Circle,
  ellipse: Ellipse,
  pipe: RectangleHorizontal,
  anglePipe: CornerDownRight,
  teePipe: GitFork,
  arrow: ArrowRight,
  line: Minus,
  image: Image,
  generic: Box,
};

export function TypeIcon({ type }: { type: string }) {
  const kind = iconKind(type);
  const Icon = kIcons[kind];
  return <Icon size={14} className="tv-cl-icon" data-icon={kind} aria-hidden />;
}
