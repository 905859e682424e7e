// Browser storage keys of the start-up, routes and modes.
export const StorageKey = {
  mode: 'scada_mode', // session: "edit" | "monitoring"; absent means monitoring
  reloadPath: 'scada_reload_path', // session
  silentReload: 'scada_silent_reload', // session: "true" while a silent reload is under way
  monitorProject: 'monitor_project', // session
  preservedPage: 'scada_preserved_page', // session
  openRoute: 'scada_open_route', // session: {user, route} of the logged-in window, for the login after its page ended
  engineMode: 'scada_engine_mode', // local: "native" (default) | "external"
  auth: 'scada_auth', // session
  project: 'scada_project', // session
  user: 'scada_user', // session
  lastSession: 'scada_last_session', // local
  operationMode: 'scada_operation_mode', // local
  theme: 'scada_theme', // local
  managerInfo: 'scada_manager_info', // local
} as const;

export type Mode = 'edit' | 'monitoring';
