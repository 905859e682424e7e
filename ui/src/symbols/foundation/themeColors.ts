// The colour set every symbol family draws with, per theme; any theme but light and cyber is dark.
export interface ThemeColors {
  cardBg: string;
  cardBgAlt: string;
  panelBg: string;
  panelBgAlt: string;
  overlayBg: string;
  border: string;
  borderLight: string;
  borderDark: string;
  textPrimary: string;
  textSecondary: string;
  textMuted: string;
  statusOn: string;
  statusOff: string;
  accent: string;
  accentBg: string;
  tankBody: string;
  tankStroke: string;
  waterFill: string;
  metalLight: string;
  metalDark: string;
  badgeBg: string;
  shadowColor: string;
}

const kLight: ThemeColors = {
  cardBg: '#ffffff',
  cardBgAlt: '#f8fafc',
  panelBg: '#f1f5f9',
  panelBgAlt: '#e2e8f0',
  overlayBg: 'rgba(0,0,0,0.05)',
  border: '#cbd5e1',
  borderLight: '#e2e8f0',
  borderDark: '#94a3b8',
  textPrimary: '#1e293b',
  textSecondary: '#475569',
  textMuted: '#94a3b8',
  statusOn: '#34d399',
  statusOff: '#94a3b8',
  accent: '#0284c7',
  accentBg: 'rgba(2,132,199,0.1)',
  tankBody: '#f1f5f9',
  tankStroke: '#94a3b8',
  waterFill: 'rgba(14, 165, 233, 0.6)',
  metalLight: '#e2e8f0',
  metalDark: '#64748b',
  badgeBg: 'rgba(0,0,0,0.06)',
  shadowColor: 'rgba(0,0,0,0.1)',
};

const kDark: ThemeColors = {
  cardBg: '#1e293b',
  cardBgAlt: '#0f172a',
  panelBg: 'rgba(0,0,0,0.3)',
  panelBgAlt: 'rgba(0,0,0,0.2)',
  overlayBg: 'rgba(255,255,255,0.04)',
  border: '#334155',
  borderLight: '#475569',
  borderDark: '#1e293b',
  textPrimary: '#f1f5f9',
  textSecondary: '#94a3b8',
  textMuted: '#64748b',
  statusOn: '#34d399',
  statusOff: '#475569',
  accent: '#06b6d4',
  accentBg: 'rgba(6,182,212,0.15)',
  tankBody: '#0f172a',
  tankStroke: '#475569',
  waterFill: 'rgba(14, 165, 233, 0.6)',
  metalLight: '#94a3b8',
  metalDark: '#334155',
  badgeBg: 'rgba(0,0,0,0.6)',
  shadowColor: 'rgba(0,0,0,0.3)',
};

const kCyber: ThemeColors = {
  cardBg: '#050B14',
  cardBgAlt: '#0A0F1A',
  panelBg: 'rgba(5, 11, 20, 0.7)',
  panelBgAlt: 'rgba(5, 11, 20, 0.5)',
  overlayBg: 'rgba(0, 243, 255, 0.05)',
  border: '#0f172a',
  borderLight: 'rgba(0, 243, 255, 0.2)',
  borderDark: '#050B14',
  textPrimary: '#00F3FF',
  textSecondary: '#94a3b8',
  textMuted: '#475569',
  statusOn: '#00F3FF',
  statusOff: '#1e293b',
  accent: '#FFB000',
  accentBg: 'rgba(255, 176, 0, 0.15)',
  tankBody: '#0A0F1A',
  tankStroke: 'rgba(0, 243, 255, 0.5)',
  waterFill: 'rgba(0, 243, 255, 0.6)',
  metalLight: '#334155',
  metalDark: '#0f172a',
  badgeBg: 'rgba(0, 0, 0, 0.8)',
  shadowColor: 'rgba(0, 243, 255, 0.4)',
};

export function getThemeColors(theme: unknown): Readonly<ThemeColors> {
  if (theme === 'light') return kLight;
  if (theme === 'cyber') return kCyber;
  return kDark;
}

// Texts drawn straight on the page: black in the light theme, white otherwise.
export function pageTextColour(theme: unknown): string {
  return theme === 'light' ? '#000000' : '#ffffff';
}
