// English texts of the operator controls, the set-point entry, its keypad and confirmation.
export const enControls: Readonly<Record<string, string>> = {
  'controls.navCaption': 'Page',
  'controls.settingPlaceholder': 'Enter value...',
  'controls.settingButton': 'Set',
  'controls.keypadTitle': 'Enter value',
  'controls.appliedToast': 'Applied',
  'controls.noTarget': 'No target tag is set for the command.\n(Choose a command tag in the component settings)',
  'controls.emptyEntry': 'Please enter a number.',
  'controls.notANumber': 'Please enter a valid number.',
  'controls.confirmTitle': 'Confirm setting',
  'controls.confirmQuestion': 'Change the hardware control value?',
  'controls.currentValue': 'Current value',
  'controls.newValue': 'New value',
  'controls.confirmAgain': 'Are you sure you want to change it?',
  'controls.no': 'No',
  'controls.yes': 'Yes',
};
