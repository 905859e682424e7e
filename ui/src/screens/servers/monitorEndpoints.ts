// The monitor's list of GET endpoints, by group (texts are dictionary keys).
export interface MonitorEndpoint {
  path: string;
  key: string;
  params?: string;
  example: string;
}

export const kMonitorGroups: ReadonlyArray<{ id: string; key: string; endpoints: MonitorEndpoint[] }> = [
  {
    id: 'status',
    key: 'servers.ep.g.status',
    endpoints: [
      { path: '/health', key: 'servers.ep.health', example: '/health' },
      { path: '/api/health', key: 'servers.ep.apiHealth', example: '/api/health' },
      { path: '/api/comm-status', key: 'servers.ep.comm', example: '/api/comm-status' },
      { path: '/api/plugins', key: 'servers.ep.plugins', example: '/api/plugins' },
    ],
  },
  {
    id: 'tags',
    key: 'servers.ep.g.tags',
    endpoints: [
      { path: '/api/tags', key: 'servers.ep.tags', params: 'all=true', example: '/api/tags?all=true' },
      { path: '/api/tags/count', key: 'servers.ep.count', example: '/api/tags/count' },
      { path: '/api/tags/by-type/{tag_type}', key: 'servers.ep.byType', params: 'tag_type: AI, AO, BI, BO, AV, DV', example: '/api/tags/by-type/AI' },
      { path: '/api/tag-history', key: 'servers.ep.history', params: 'tag_ids, start, end, limit', example: '/api/tag-history?tag_ids=AI_1&limit=100' },
    ],
  },
  {
    id: 'schedule',
    key: 'servers.ep.g.schedule',
    endpoints: [
      { path: '/api/schedules', key: 'servers.ep.schedules', example: '/api/schedules' },
      { path: '/api/schedule/{schedule_id}', key: 'servers.ep.schedule', params: 'schedule_id', example: '/api/schedule/1' },
    ],
  },
  {
    id: 'logs',
    key: 'servers.ep.g.logs',
    endpoints: [
      { path: '/api/control-logs', key: 'servers.ep.controlLogs', example: '/api/control-logs' },
      { path: '/api/access-logs', key: 'servers.ep.accessLogs', example: '/api/access-logs' },
    ],
  },
  {
    id: 'config',
    key: 'servers.ep.g.config',
    endpoints: [
      { path: '/api/configs', key: 'servers.ep.configs', example: '/api/configs' },
      { path: '/api/users', key: 'servers.ep.users', example: '/api/users' },
      { path: '/api/project-file', key: 'servers.ep.projectFile', example: '/api/project-file' },
      { path: '/api/rtu-blocks', key: 'servers.ep.rtuBlocks', example: '/api/rtu-blocks' },
    ],
  },
];
