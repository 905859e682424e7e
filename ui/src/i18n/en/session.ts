// Texts of a session the server ended while the window was logged in, by the refusal's reason.
export const enSession: Readonly<Record<string, string>> = {
  'session.end.loggedOut': 'This session was logged out. Please log in again.',
  'session.end.expired': 'The session expired after a long idle time. Please log in again.',
  'session.end.accountChanged': 'The account was changed, so its session ended. Please log in again.',
  'session.end.projectSwitched': 'The server opened another project, so the session ended. Please log in again.',
  'session.end.renewed': 'This session was replaced by a new login in another window. Please log in again.',
  'session.end.displaced': 'Too many sessions were open, so this least recently used one ended. Please log in again.',
  'session.end.unknown': 'The session has ended (for example, the server restarted). Please log in again.',
};
