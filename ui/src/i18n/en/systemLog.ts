// English texts of the system log viewer.
export const enSystemLog: Readonly<Record<string, string>> = {
  'systemLog.title': 'System Log',
  'systemLog.refresh': 'Refresh',
  'systemLog.clear': 'Clear logs',
  'systemLog.clearQuestion': 'Delete every system log entry? (This cannot be undone)',
  'systemLog.loading': 'Loading...',
  'systemLog.empty': 'No system log entries. Everything is running normally!',
  'systemLog.unknownError': 'Unknown Error',
  'systemLog.resolved': 'Resolved',
  'systemLog.resolve': 'Mark resolved',
  'systemLog.close': 'Close',
  'systemLog.readFailed': 'Could not read the system log: {error}',
  'systemLog.changeFailed': 'Could not change the system log: {error}',
  'systemLog.noStack': 'No Stack Trace',
};
