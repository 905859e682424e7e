import { useEffect, useState } from 'react';

import { isDesktop } from '../platform/desktop';
import { loadShell } from '../platform/shell';
import { AlarmPopoutWindow } from '../screens/alarms/AlarmPopoutWindow';
import { MainApp } from './MainApp';
import { BemsView, ThreeDView } from './PopoutViews';
import { viewForLabel } from './windowRole';

// Renders nothing until the shell has told the window's label; a browser is always "main".
export function WindowRoleSwitch() {
  const [label, setLabel] = useState<string | null>(isDesktop ? null : 'main');
  useEffect(() => {
    if (!isDesktop) return;
    loadShell()
      .then((shell) => shell.window.label())
      .then(
        (value) => setLabel(value || 'main'),
        () => setLabel('main'),
      );
  }, []);
  if (label === null) return null;
  switch (viewForLabel(label)) {
    case '3d':
      return <ThreeDView />;
    case 'bems':
      return <BemsView />;
    case 'alarm':
      return <AlarmPopoutWindow />;
    default:
      return <MainApp windowLabel={label} />;
  }
}
